// The name search dialog: persons of every register whose first name begins with a text.
#pragma once

#include "platform/ui/SearchDialog.h"
#include "population/NameSearchDialogLogic.h"

class QLineEdit;

namespace velmora {

class NameSearchDialog : public SearchDialog {
    Q_OBJECT
public:
    NameSearchDialog(DataModule& dm, Interaction& ui, QWidget* parent = nullptr);

    NameSearchDialogLogic& logic() { return m_logic; }
    QLineEdit* nameBox() const { return m_name; }

    // What an opener may do before showing: retitle it, and search a text.
    void setCaption(const QString& caption);
    void searchFor(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    NameSearchDialogLogic m_logic;
    QLineEdit* m_name;
};

}  // namespace velmora
