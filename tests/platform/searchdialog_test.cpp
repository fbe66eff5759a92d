// The frame every search dialog is built on, with a small logic over a test table: the commands
// of each kind in their focus order, the keys that do or do not reach the logic, sorting by a
// column title, and what an opener receives.
#include "platform/ui/SearchDialog.h"
#include "platform/SearchLogic.h"
#include "platform/SqlQuery.h"
#include "platform/ui/LazyRowGrid.h"
#include "scriptedinteraction.h"
#include "testdb.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

using namespace velmora;
using velmora::test::ScriptedInteraction;
using velmora::test::TestDb;

namespace {

// Logic over table t that lists column N above the threshold in `above`, in the order held by
// `order`, and counts its clears. A title click flips it to descending.
class NumberSearch : public SearchLogic {
public:
    NumberSearch(TestDb& t, Interaction& ui) : SearchLogic(t.db(), ui) {}
    // The list is a function-local static, so the reference that build receives stays valid for as
    // long as the dialog lives.
    static const QVector<SearchColumn>& columns() {
        static const QVector<SearchColumn> list = {{QStringLiteral("N"), QStringLiteral("N")}};
        return list;
    }
    // Threshold bound into the search's condition; at 0 every row of the test table (1 to 4) is
    // listed.
    int above = 0;
    QString order = QStringLiteral("N");
    // Counts calls to clear(), so a test can tell whether F2 reached the logic and not only the
    // criteria box.
    int clears = 0;

    // The threshold is bound as a parameter of the condition. With above at 2, only rows 3 and 4
    // pass, which gives the row count of 2 that the first test expects.
    bool search() override {
        SearchStatement s = newStatement();
        s.select = QStringLiteral("N");
        s.from = QStringLiteral("t");
        s.orderBy = order;
        s.where.add(QStringLiteral("N > ?"), {above});
        return openResult(s, {}, {});
    }
    void clear() override { ++clears; }
    // The column index is ignored. The search runs again with whatever `above` holds at the time,
    // so it keeps any criteria that were read into it.
    bool sortByColumn(int) override {
        order = QStringLiteral("N DESC");
        return search();
    }
};

class NumberDialog : public SearchDialog {
public:
    using SearchDialog::Commands;
    // Builds a criteria widget holding only the line edit and hands it, with the logic, the single
    // column and the chosen commands, to build. `logic` is constructed before this body runs, so
    // build receives a live object.
    NumberDialog(TestDb& t, Interaction& ui, Commands commands)
        : SearchDialog(ui, nullptr), logic(t, ui) {
        auto* criteria = new QWidget(this);
        box = new QLineEdit(criteria);
        (new QHBoxLayout(criteria))->addWidget(box);
        build(criteria, logic, NumberSearch::columns(), {}, commands);
    }
    NumberSearch logic;
    QLineEdit* box;

    // The texts of the controls that take focus, in the order Tab and Enter visit them.
    QStringList focusOrder() const {
        QStringList out;
        // Walks the focus chain from the dialog until it comes back to it. Only the box and push
        // buttons are named; every other focusable widget, such as the grid's view, is skipped.
        for (QWidget* w = nextInFocusChain(); w != this; w = w->nextInFocusChain()) {
            if (w == box)
                out << QStringLiteral("box");
            else if (auto* b = qobject_cast<QPushButton*>(w))
                out << b->text();
        }
        return out;
    }

protected:
    // toInt gives 0 for empty or non-numeric text, so a blank box lists every row.
    void readCriteria() override { logic.above = box->text().toInt(); }
    void clearCriteria() override { box->clear(); }
};

// sendEvent delivers the key synchronously, so it has been handled by the time press returns.
void press(QWidget* w, int key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}

// Four rows, N from 1 to 4.
void fillNumbers(TestDb& t) {
    SqlQuery(t.db(), "CREATE TABLE t (N INTEGER)").exec();
    SqlQuery(t.db(), "INSERT INTO t VALUES (1), (2), (3), (4)").exec();
}

}  // namespace

TEST(SearchDialogFrame, CommandsAndKeysOfEachKind) {
    using Commands = NumberDialog::Commands;
    struct Case {
        const char* kind;
        Commands commands;
        QStringList order;
        bool keysSearchAndClear;
    };
    // With the search bar, F6 and F2 reach the logic. With OK and Cancel they do not, so the grid
    // stays empty and the box keeps its text.
    const Case cases[] = {
        {"search bar",
         Commands::SearchBar,
         {"box", "F6:ค้นหา        ", "F2:ล้างข้อความ", "F4:OK", "F5:กลับหน้าจอหลัก"},
         true},
        {"ok and cancel", Commands::OkCancel, {"box", "OK", "Cancel"}, false},
    };
    for (const Case& c : cases) {
        TestDb t;
        fillNumbers(t);
        ScriptedInteraction ui;
        NumberDialog dialog(t, ui, c.commands);
        EXPECT_EQ(dialog.focusOrder(), c.order) << c.kind;

        // Threshold 2 leaves 3 and 4, that is 2 rows, when F6 searches; otherwise no search runs
        // and the model has 0 rows.
        dialog.box->setText("2");
        press(dialog.box, Qt::Key_F6);
        EXPECT_EQ(dialog.grid()->view()->model()->rowCount(), c.keysSearchAndClear ? 2 : 0)
            << c.kind;
        press(dialog.box, Qt::Key_F2);
        EXPECT_EQ(dialog.box->text().isEmpty(), c.keysSearchAndClear) << c.kind;
        EXPECT_EQ(dialog.logic.clears, c.keysSearchAndClear ? 1 : 0) << c.kind;
    }
}

TEST(SearchDialogFrame, TitleSortsWithTheCriteriaOnScreenAndOpenerGetsTheChosenRow) {
    TestDb t;
    fillNumbers(t);
    ScriptedInteraction ui;
    NumberDialog dialog(t, ui, NumberDialog::Commands::SearchBar);
    // The box is empty, so above is 0 and all 4 rows are listed.
    dialog.search();
    QCoreApplication::processEvents();  // the count follows the rows
    EXPECT_EQ(dialog.grid()->footerText(), "4");

    // The criteria typed since the last search count for the sort.
    dialog.box->setText("1");
    // The box now reads 1. The sort reruns with above 1 and N DESC, which gives 4, 3, 2: three
    // rows headed by 4.
    emit dialog.grid()->titleClicked(0);
    QCoreApplication::processEvents();
    const QAbstractItemModel* model = dialog.grid()->view()->model();
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->index(0, 0).data().toInt(), 4);
    EXPECT_EQ(dialog.grid()->footerText(), "3");

    // Row 1 of 4, 3, 2 holds 3, so F4 ends the dialog handing the opener {N: 3}.
    dialog.grid()->setCurrentRow(1);
    // The key is queued with a zero timer because execForOpener blocks in its own event loop; the
    // press fires once that loop is running.
    QTimer::singleShot(0, &dialog, [&dialog] { press(dialog.grid()->view(), Qt::Key_F4); });
    EXPECT_EQ(dialog.execForOpener(), std::optional<QVariantMap>(QVariantMap{{"N", 3}}));

    // F5 leaves without choosing a row, so the opener gets no value.
    QTimer::singleShot(0, &dialog, [&dialog] { press(dialog.box, Qt::Key_F5); });
    EXPECT_EQ(dialog.execForOpener(), std::nullopt);
}
