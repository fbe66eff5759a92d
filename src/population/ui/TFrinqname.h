// The name search dialog: persons of every register whose first name begins with a text.
#pragma once

#include "core/ui/SearchDialog.h"
#include "population/TFrinqnameLogic.h"

class QLineEdit;

namespace velmora {

class TFrinqname : public SearchDialog {
    Q_OBJECT
public:
    TFrinqname(Tdm& dm, Interaction& ui, QWidget* parent = nullptr);

    TFrinqnameLogic& logic() { return m_logic; }
    QLineEdit* nameBox() const { return m_name; }

    // What an opener may do before showing: retitle it, and search a text.
    void setCaption(const QString& caption);
    void searchFor(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TFrinqnameLogic m_logic;
    QLineEdit* m_name;
};

}  // namespace velmora
