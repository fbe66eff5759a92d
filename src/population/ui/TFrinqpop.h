// The population search dialog: ID, first name and surname, the women found, OK or cancel.
#pragma once

#include "population/TFrinqpopLogic.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace velmora {

class LazyRowGrid;
class LazyRowModel;

class TFrinqpop : public QDialog {
    Q_OBJECT
public:
    TFrinqpop(Tdm& dm, Interaction& ui, QWidget* parent = nullptr);

    TFrinqpopLogic& logic() { return m_logic; }
    LazyRowGrid* grid() const { return m_grid; }
    QLineEdit* idBox() const { return m_id; }
    QLineEdit* firstNameBox() const { return m_first; }
    QLineEdit* lastNameBox() const { return m_last; }

    void search();      // F6
    void clearTexts();  // F2

protected:

private:
    void showResult();

    TFrinqpopLogic m_logic;
    Interaction& m_ui;
    QLineEdit *m_id, *m_first, *m_last;
    LazyRowModel* m_model;
    LazyRowGrid* m_grid;
};

}  // namespace velmora
