// The name search dialog: persons of every register whose first name begins with a text.
#pragma once

#include "population/TFrinqnameLogic.h"

#include <QDialog>

class QLineEdit;

namespace velmora {

class LazyRowGrid;
class LazyRowModel;

class TFrinqname : public QDialog {
    Q_OBJECT
public:
    TFrinqname(Tdm& dm, Interaction& ui, QWidget* parent = nullptr);

    TFrinqnameLogic& logic() { return m_logic; }
    LazyRowGrid* grid() const { return m_grid; }
    QLineEdit* nameBox() const { return m_name; }

    // What an opener may do before showing: retitle it, and search a text.
    void setCaption(const QString& caption);
    void searchFor(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showResult();

    TFrinqnameLogic m_logic;
    Interaction& m_ui;
    QLineEdit* m_name;
    LazyRowModel* m_model;
    LazyRowGrid* m_grid;
};

}  // namespace velmora
