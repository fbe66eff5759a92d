// The export window: the column of set buttons, one page per set with its conditions, the list
// of records with a tick box each, and the page's commands; shows ExportFormLogic.
#pragma once

#include "exchange/ExportFormLogic.h"

#include <QDialog>
#include <QHash>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QPushButton;
class QStackedWidget;

namespace velmora {
class LazyRowGrid;
class ThaiDateEdit;
}  // namespace velmora

namespace velmora::exchange {

class ExportTickModel;

class ExportForm : public QDialog {
public:
    ExportForm(DataModule& dm, Interaction& ui, QWidget* parent = nullptr);
    ~ExportForm() override;

    ExportFormLogic& logic() { return m_logic; }

    // What a set's page is made of (tests drive the window through them).
    struct Page {
        ExportSet set;
        QWidget* widget = nullptr;
        QButtonGroup* mode = nullptr;  // 0: never exported or changed; 1: date range or all
        ThaiDateEdit* from = nullptr;
        ThaiDateEdit* to = nullptr;
        QComboBox* unit = nullptr;
        QCheckBox* targetOnly = nullptr;
        LazyRowGrid* grid = nullptr;
        ExportTickModel* model = nullptr;
        QHash<QString, QPushButton*> buttons;  // by caption
    };
    Page& page(ExportSet set) { return m_pages[int(set)]; }
    QPushButton* setButton(ExportSet set) const { return m_setButtons.value(int(set)); }
    QWidget* shownPage() const;

    // The page's commands.
    void choose(ExportSet set);
    void search(ExportSet set);
    void tick(ExportSet set, int how);  // 0 none, 1 all, 2 target group
    void exportTicked(ExportSet set);

private:
    QWidget* buildPage(Page& p, ExportPage& logic);
    QWidget* conditions(Page& p, ExportPage& logic);
    void fillUnits();
    void readConditions(const Page& p, ExportPage& logic);
    void showList(Page& p, ExportPage& logic);

    DataModule& m_dm;
    Interaction& m_ui;
    ExportFormLogic m_logic;
    QStackedWidget* m_stack = nullptr;
    QWidget* m_blank = nullptr;
    QHash<int, Page> m_pages;
    QHash<int, QPushButton*> m_setButtons;
};

}  // namespace velmora::exchange
