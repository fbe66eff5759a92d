/*
 * Tests the two person searches against a fresh TestDb, which runs on SQLite or, when onServer()
 * is true, on a PostgreSQL server. The first search looks up the register by ID, first name and
 * last name; the second looks up names across the register (pop_tran) and the requests (pap_tran).
 * Each test fills the tables through addPop and addRequest and drives a logic object or its
 * dialog. A ScriptedInteraction records every message the code shows. The fixture freezes the
 * clock at 15 June 2024, so the computed ages are fixed, and queryPlan asks either engine how a
 * SELECT runs, so tests can check that indexes give both the lookup and the order.
 */
#include "faults.h"
#include "frozenclock.h"
#include "peerprogram.h"
#include "platform/Clock.h"
#include "platform/SqlQuery.h"
#include "platform/StatementLog.h"
#include "platform/ui/LazyRowGrid.h"
#include "platform/ui/ScreenRegistry.h"
#include "population/NameSearchDialogLogic.h"
#include "population/PopulationSearchDialogLogic.h"
#include "population/ui/NameSearchDialog.h"
#include "population/ui/PopulationSearchDialog.h"
#include "population/ui/PopulationSearchScreens.h"
#include "scriptedinteraction.h"
#include "testdb.h"
#include "thainames.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QTableView>

using namespace velmora;
using velmora::test::dropTable;
using velmora::test::FrozenClock;
using velmora::test::onServer;
using velmora::test::ScriptedInteraction;
using velmora::test::TestDb;

namespace {
// The fields follow the column order of addPop's INSERT; empty strings mark the parts a test
// leaves without a value.
struct Person {
    QString popNo, id, title, first, last, day, month, year, address, moo, area;
};

// Binds twelve values to twelve placeholders in column order, each passed through textOrNull.
// BIRTH_STRING is built from the parts, e.g. P1 gives "5 11 2510", and becomes a null QString when
// the year is empty.
void addPop(TestDb& t, const Person& p) {
    SqlQuery q(t.db(),
               "INSERT INTO pop_tran (POP_NO, ID_NO, TITLE_NAME, FIRST_NAME, LAST_NAME, BIRTH_DAY, "
               "BIRTH_MONTH, BIRTH_YEAR, BIRTH_STRING, ADDRESS, MOO_NO, AREA_CODE) "
               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const QString& v : {p.popNo, p.id, p.title, p.first, p.last, p.day, p.month, p.year,
                             p.year.isEmpty() ? QString() : p.day + " " + p.month + " " + p.year,
                             p.address, p.moo, p.area})
        q.bind(textOrNull(v));
    q.exec();
}

// Adds one request row; the title is fixed to 'นาง' in the SQL, and only the birth year goes
// through textOrNull, so R4 can have no year.
void addRequest(TestDb& t, const QString& trNo, const QString& id, const QString& first,
                const QString& last, const QString& year, const QString& obtain) {
    SqlQuery(t.db(),
             "INSERT INTO pap_tran (TR_NO, ID_NO, TITLE_NAME, FIRST_NAME, LAST_NAME, BIRTH_YEAR, "
             "OBTAIN_DATE) VALUES (?, ?, 'นาง', ?, ?, ?, ?)")
        .bind(trNo)
        .bind(id)
        .bind(first)
        .bind(last)
        .bind(textOrNull(year))
        .bind(obtain)
        .exec();
}

// Collects one field from every row in list order, so the comparisons check the order as well as
// which rows were found.
QStringList column(PopulationSearchDialogLogic& s, const char* field) {
    QStringList out;
    for (qsizetype i = 0; i < s.rowCount(); ++i)
        out << s.row(i).text(field);
    return out;
}

// Five women: two named สมศรี, one without a birth year, one with an apostrophe, one whose
// name holds a percent sign.
void fivePeople(TestDb& t) {
    addPop(t,
           {"P1", "3500000000019", "นาง", "สมศรี", "ใจดี", "5", "11", "2510", "12/3", "4", "500101"});
    addPop(t,
           {"P2", "3500000000027", "น.ส.", "สมศรี", "กล้าหาญ", "20", "9", "2510", "7", "", "500102"});
    // P3 has neither a birth date nor an area code; it covers the age of 0 and the empty address
    // below.
    addPop(t, {"P3", "3500000000035", "นาง", "มาลี", "บุญมา", "", "", "", "", "", ""});
    addPop(t, {"P4", "3500000000043", "Mrs.", "O'Neil", "Smith", "1", "1", "2530", "", "", ""});
    addPop(t, {"P5", "3500000000051", "นาง", "100%", "Sure", "1", "2", "2520", "", "", ""});
}

// With the clock frozen in 2024, a birth year of 2510 in the Buddhist era (1967) always gives an
// age of 57.
class SearchTest : public ::testing::Test {
protected:
    FrozenClock clock{QDateTime(QDate(2024, 6, 15), QTime(10, 0))};
};

// The plan of `select` with `values`, a line for each step: SQLite's EXPLAIN QUERY PLAN, or
// PostgreSQL's EXPLAIN with reading a table whole and sorting priced out (it reads a table this
// small whole whatever its indexes), so that the plan shows what the indexes can serve.
QString queryPlan(const QSqlDatabase& db, const QString& select, const QVariantList& values) {
    QSqlQuery q(db);
    // SQLite's EXPLAIN QUERY PLAN puts the step's text in its fourth column; PostgreSQL's EXPLAIN
    // returns a single text column, hence 0 below.
    int column = 3;
    if (onServer()) {
        // These session settings make PostgreSQL prefer any usable index over a table read and a
        // sort, so a missing index still shows as a sequential scan or a Sort node.
        SqlQuery(db, "SET enable_seqscan = off").exec();
        SqlQuery(db, "SET enable_sort = off").exec();
        // PostgreSQL prepares no EXPLAIN: the values go into its text as the driver writes them.
        QString text = "EXPLAIN " + select;
        for (const QVariant& v : values) {
            QSqlField field(QString(), v.metaType());
            field.setValue(v);
            // Each pass replaces the first '?' still in the text, so the values must be given in
            // placeholder order.
            text.replace(text.indexOf('?'), 1, db.driver()->formatValue(field));
        }
        EXPECT_TRUE(q.exec(text)) << q.lastError().text().toStdString();
        column = 0;
    } else {
        EXPECT_TRUE(q.prepare("EXPLAIN QUERY PLAN " + select));
        for (const QVariant& v : values)
            q.addBindValue(v);
        EXPECT_TRUE(q.exec());
    }
    QString plan;
    while (q.next())
        plan += q.value(column).toString() + "\n";
    return plan;
}

using PopulationSearch = SearchTest;
using NameSearch = SearchTest;
}  // namespace

TEST_F(PopulationSearch, EmptyCriteriaListTheRegisterByNameAndComputeTheRowTexts) {
    TestDb t;
    fivePeople(t);
    ScriptedInteraction ui;
    PopulationSearchDialogLogic s(t.dm(), ui);
    EXPECT_EQ(s.rowCount(), 0);  // nothing until the first search
    ASSERT_TRUE(s.search());
    // Digits, then Thai names, then Latin ones.
    EXPECT_EQ(column(s, "POP_NO"), QStringList({"P5", "P3", "P2", "P1", "P4"}));
    EXPECT_EQ(s.rowCount(), 5);

    // Index 3 is P1 in the order checked above.
    const SearchRow& r = s.row(3);  // P1
    EXPECT_EQ(r.text("full_name"), "นางสมศรี ใจดี");
    EXPECT_EQ(r.text("full_addr"), "12/3 หมู่ที่ 4 ศรีภูมิ เมืองเชียงใหม่ เชียงใหม่");
    EXPECT_EQ(r.text("changwat"), "เชียงใหม่");
    // 2510 − 543 = 1967, and 2024 − 1967 = 57.
    EXPECT_EQ(r.value("cal_age").toInt(), 2024 - 2510 + 543);
    EXPECT_EQ(s.row(2).text("full_addr"), "7 พระสิงห์ เมืองเชียงใหม่ เชียงใหม่");  // no village
    EXPECT_EQ(s.row(1).text("full_addr"), "");                              // no area code
    EXPECT_EQ(s.row(1).value("cal_age").toInt(), 0);                        // no birth year
    // A successful search shows no message.
    EXPECT_TRUE(ui.shown.isEmpty());
}

TEST_F(PopulationSearch, CriteriaAreExactIdsAndLiteralPrefixes) {
    TestDb t;
    fivePeople(t);
    // P6 repeats P1's ID and name, so an exact ID match returns two rows, and the name prefix "สม"
    // returns three.
    addPop(t, {"P6", "3500000000019", "นาง", "สมศรี", "ใจดี", "", "", "", "", "", ""});  // twice
    ScriptedInteraction ui;
    PopulationSearchDialogLogic s(t.dm(), ui);
    const struct {
        QString id, first, last;
        QStringList popNos;
    } cases[] = {
        {"3-5000-00000-01-9", "", "", {"P1", "P6"}},  // the mask's dashes do not count
        {"3500000000019", "", "", {"P1", "P6"}},
        {"350000000001", "", "", {}},  // the whole ID, not a prefix
        {"", "สม", "", {"P2", "P1", "P6"}},
        {"", "สมศรี", "ก", {"P2"}},
        {"", "O'N", "", {"P4"}},
        {"", "100%", "", {"P5"}},
        {"", "1%", "", {}},
        {"", "%", "", {}},
        {"_-____-_____-__-_", "", "บุญ", {"P3"}},  // an empty mask is no criterion
    };
    // The same logic object is reused; each case overwrites all three criteria before it searches.
    for (const auto& c : cases) {
        s.idNo = c.id;
        s.firstName = c.first;
        s.lastName = c.last;
        ASSERT_TRUE(s.search());
        QStringList found = column(s, "POP_NO");
        EXPECT_EQ(found, c.popNos) << c.id.toStdString() << c.first.toStdString();
    }
    // clear() empties every criterion, ready for a new search.
    s.clear();
    EXPECT_TRUE(s.idNo.isEmpty() && s.firstName.isEmpty() && s.lastName.isEmpty());
}

TEST_F(PopulationSearch, TitleClicksSortAndSearchAgain) {
    TestDb t;
    fivePeople(t);
    ScriptedInteraction ui;
    PopulationSearchDialogLogic s(t.dm(), ui);
    s.firstName = "ส";  // the criteria stay
    // Sorting runs a new search with the criteria as they stand, here the first name "ส".
    ASSERT_TRUE(s.sortByColumn(PopulationSearchDialogLogic::ColAge));
    // Born 20 Sep 2510 is older than 5 Nov 2510: months compare as numbers.
    EXPECT_EQ(column(s, "POP_NO"), QStringList({"P2", "P1"}));
    s.firstName.clear();
    ASSERT_TRUE(s.sortByColumn(PopulationSearchDialogLogic::ColAge));
    // Oldest first: P3 has no year, then the 2510 pair in birth order, then 2520 and 2530.
    EXPECT_EQ(column(s, "POP_NO"), QStringList({"P3", "P2", "P1", "P5", "P4"}));  // no year first
    ASSERT_TRUE(s.sortByColumn(PopulationSearchDialogLogic::ColAddress));
    // Only P1 and P2 have addresses; the order of the three empty addresses before them is left
    // unchecked.
    EXPECT_EQ(column(s, "POP_NO").mid(3), QStringList({"P1", "P2"}));
    ASSERT_TRUE(s.sortByColumn(PopulationSearchDialogLogic::ColId));
    EXPECT_EQ(column(s, "POP_NO"), QStringList({"P1", "P2", "P3", "P4", "P5"}));
    ASSERT_TRUE(s.sortByColumn(PopulationSearchDialogLogic::ColName));
    EXPECT_EQ(s.sortOrder(), "FIRST_NAME_SORT, LAST_NAME_SORT");
    // A year in Thai digits (or any text not a number) does not stop the list; it sorts as 0.
    addPop(t, {"P6", "3500000000051", "นาง", "ทองคำ", "ดีงาม", "1", "1", "๒๕๑๐", "", "", ""});
    ASSERT_TRUE(s.sortByColumn(PopulationSearchDialogLogic::ColAge));
    // The unreadable year counts as 0 and sorts right after P3, whose year is missing.
    EXPECT_EQ(column(s, "POP_NO"), QStringList({"P3", "P6", "P2", "P1", "P5", "P4"}));
}

// The list by age walks the index of the birth parts as whole numbers on either engine (a
// province's register is not sorted whole for its first rows), and women born the same day
// follow their register numbers, whatever order they were written in.
TEST_F(PopulationSearch, AgeOrderReadsTheBirthIndexAndBreaksTiesByRegisterNumber) {
    TestDb t;
    fivePeople(t);
    addPop(t, {"P9", "3500000000094", "นาง", "ก", "ข", "20", "9", "2510", "", "", ""});
    addPop(t, {"P7", "3500000000078", "นาง", "ค", "ง", "20", "9", "2510", "", "", ""});
    // The month "09" counts as the number 9, so P8 was born on the same day as P2, P7 and P9.
    addPop(t, {"P8", "3500000000086", "นาง", "จ", "ฉ", "20", "09", "2510", "", "", ""});
    ScriptedInteraction ui;
    PopulationSearchDialogLogic s(t.dm(), ui);
    QStringList statements;
    {
        // The log records statements only while it exists; closing the scope keeps queryPlan's own
        // statements out of it.
        const StatementLog log;
        ASSERT_TRUE(s.sortByColumn(PopulationSearchDialogLogic::ColAge));
        // Keeps only the statement that lists the rows, which must be a single SELECT.
        statements = log.statements().filter(QRegularExpression("^SELECT pop_tran\\.\\*"));
    }
    // The four women born on 20 Sep 2510 come in register order P2, P7, P8, P9, although they were
    // added in the order P9, P7, P8.
    EXPECT_EQ(column(s, "POP_NO"), QStringList({"P3", "P2", "P7", "P8", "P9", "P1", "P5", "P4"}));
    ASSERT_EQ(statements.size(), 1);
    const QString plan = queryPlan(t.db(), statements[0], {});
    if (onServer()) {
        EXPECT_TRUE(plan.contains("Index Scan using pop_tran_birth")) << plan.toStdString();
        // Matches a Sort node at the start of a plan line or after a "->" child marker.
        EXPECT_FALSE(plan.contains(
            QRegularExpression("(^|->)\\s*Sort\\b", QRegularExpression::MultilineOption)))
            << plan.toStdString();
    } else {
        EXPECT_TRUE(plan.contains("INDEX pop_tran_birth")) << plan.toStdString();
        EXPECT_FALSE(plan.contains("TEMP B-TREE")) << plan.toStdString();
    }
}

TEST_F(PopulationSearch, ChosenRowAndDatabaseErrors) {
    TestDb t;
    fivePeople(t);
    ScriptedInteraction ui;
    PopulationSearchDialogLogic s(t.dm(), ui);
    EXPECT_TRUE(s.chosen().isEmpty());
    s.idNo = "3500000000027";
    ASSERT_TRUE(s.search());
    // With one match, that row becomes the current row.
    EXPECT_EQ(s.current(), 0);
    const QVariantMap chosen = s.chosen();
    EXPECT_EQ(chosen.value("POP_NO").toString(), "P2");
    EXPECT_EQ(chosen.value("ID_NO").toString(), "3500000000027");

    // Dropping the table makes the next search fail: one error message, an emptied list and
    // nothing chosen.
    dropTable(t.db(), "pop_tran");
    EXPECT_FALSE(s.search());
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.last().kind, "error");
    EXPECT_EQ(s.rowCount(), 0);
    EXPECT_TRUE(s.chosen().isEmpty());
}

TEST_F(PopulationSearch, NamePrefixUsesTheIndex) {
    TestDb t;
    const SqlDialect dialect = SqlDialect::forDatabase(t.db());
    // Builds the same prefix condition the dialog uses; values() returns the bound values in
    // placeholder order.
    SearchCondition where(dialect);
    where.addNamePrefix("FIRST_NAME", "สม");
    const QString plan = queryPlan(t.db(),
                                   "SELECT * FROM pop_tran WHERE " + where.sql() + " ORDER BY " +
                                       dialect.orderBy("FIRST_NAME_SORT, LAST_NAME_SORT"),
                                   where.values());
    if (onServer()) {
        // The index scan line must be followed by an Index Cond on first_name_sort, so the prefix
        // is a range on the sort key, not a filter applied after reading.
        EXPECT_TRUE(
            plan.contains(QRegularExpression("Index Scan using pop_tran_name_sort .*\n"
                                             ".*Index Cond: .*first_name_sort")))
            << plan.toStdString();
        // The index gives the order, NULLs included.
        EXPECT_FALSE(plan.contains(
            QRegularExpression("(^|->)\\s*Sort\\b", QRegularExpression::MultilineOption)))
            << plan.toStdString();
    } else {
        EXPECT_TRUE(plan.contains("INDEX pop_tran_name_sort")) << plan.toStdString();
        // The index gives the order.
        EXPECT_FALSE(plan.contains("TEMP B-TREE")) << plan.toStdString();
    }
}

TEST_F(NameSearch, FindsPersonsOfEveryRegisterOncePerId) {
    TestDb t;
    fivePeople(t);
    // R1 shares P1's ID, so P1's register row (ใจดี) is listed and the request's old last name is
    // not.
    addRequest(t, "R1", "3500000000019", "สมศรี", "ชื่อเก่า", "2510", "2024-01-01");  // in pop_tran
    addRequest(t, "R2", "1100000000011", "สมใจ", "ชื่อเก่า", "2520", "2023-01-01");
    // R2 and R3 share an ID; R3 has the later OBTAIN_DATE, so only "สมใจ ใหม่" is listed.
    addRequest(t, "R3", "1100000000011", "สมใจ", "ใหม่", "2520", "2024-02-01");  // newest
    addRequest(t, "R4", "1100000000029", "สมหญิง", "ไม่มีปี", "", "2024-02-01");
    ScriptedInteraction ui;
    NameSearchDialogLogic s(t.dm(), ui);
    EXPECT_EQ(s.caption, "ค้นหารายการ");
    ASSERT_TRUE(s.setCriterion("สม"));
    // The register's row wins over a request of the same woman; otherwise her newest request.
    // The registers' rows come together in Thai order of first, then last name.
    ASSERT_EQ(s.rowCount(), 4);
    QStringList found;
    for (int i = 0; i < 4; ++i)
        found << s.row(i).text("full_name");
    EXPECT_EQ(found,
              QStringList({"นางสมใจ ใหม่", "น.ส.สมศรี กล้าหาญ", "นางสมศรี ใจดี", "นางสมหญิง ไม่มีปี"}));
    // 2520 − 543 = 1977, and the frozen year gives 2024 − 1977 = 47.
    EXPECT_EQ(s.row(0).value("age").toInt(), Clock::today().year() - (2520 - 543));
    // The register search gives 0 for a missing year; this search leaves the age null.
    EXPECT_TRUE(s.row(3).value("age").isNull());  // no birth year: empty age
    s.setCurrent(0);
    const QVariantMap chosen = s.chosen();
    // Keys the chosen row must carry to whoever opened the dialog.
    for (const char* key : {"FIRST_NAME", "LAST_NAME", "ID_NO", "TITLE_CODE", "BIRTH_DAY",
                            "BIRTH_MONTH", "BIRTH_YEAR", "age"})
        EXPECT_TRUE(chosen.contains(key)) << key;
}

TEST_F(NameSearch, LeavingTheBoxSearchesOnlyWhenTheTextChanged) {
    TestDb t;
    fivePeople(t);
    ScriptedInteraction ui;
    NameSearchDialogLogic s(t.dm(), ui);
    // enterCriterion records the text on entry; leaveCriterion searches and returns true only when
    // the text on leaving differs from it.
    s.enterCriterion("");
    EXPECT_FALSE(s.leaveCriterion(""));  // unchanged: no search, the list stays empty
    EXPECT_EQ(s.rowCount(), 0);
    s.enterCriterion("");
    EXPECT_TRUE(s.leaveCriterion("O'"));
    EXPECT_EQ(s.rowCount(), 1);
    // Added after the last search, so P7 can appear only once a new search runs.
    addPop(t, {"P7", "3500000000078", "Ms.", "O'Hara", "Kim", "", "", "", "", "", ""});
    s.enterCriterion("O'");
    EXPECT_FALSE(s.leaveCriterion("O'"));
    EXPECT_EQ(s.rowCount(), 1);  // not searched again
    s.enterCriterion("O'");
    // "O'H" matches O'Hara but no longer O'Neil, so the one row is P7.
    EXPECT_TRUE(s.leaveCriterion("O'H"));
    EXPECT_EQ(s.rowCount(), 1);
    EXPECT_EQ(s.row(0).text("FIRST_NAME"), "O'Hara");
}

namespace {
// Delivers a key press straight to the widget and returns once it is handled; no release event is
// sent.
void press(QWidget* w, int key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}
}  // namespace

TEST_F(PopulationSearch, DialogSearchesWithF6AndClosesWithF4) {
    TestDb t;
    fivePeople(t);
    ScriptedInteraction ui;
    PopulationSearchDialog dialog(t.dm(), ui);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "ค้นหารายการข้อมูลประชากรในพื้นที่");
    EXPECT_EQ(dialog.grid()->view()->model()->rowCount(), 0);
    dialog.firstNameBox()->setText("สม");
    // F6 runs the search from the text in the boxes.
    press(dialog.firstNameBox(), Qt::Key_F6);
    EXPECT_EQ(dialog.grid()->view()->model()->rowCount(), 2);
    // The footer count follows the rows only after pending events are processed.
    QCoreApplication::processEvents();  // the count follows the rows
    EXPECT_EQ(dialog.grid()->footerText(), "2");
    // Row 1 is P1, since กล้าหาญ (P2) sorts first.
    dialog.grid()->setCurrentRow(1);
    // F4 accepts the dialog with the current row chosen.
    press(dialog.grid()->view(), Qt::Key_F4);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.logic().chosen().value("POP_NO").toString(), "P1");

    PopulationSearchDialog second(t.dm(), ui);
    second.firstNameBox()->setText("x");
    // F2 clears the criteria boxes, and F5 below closes the dialog as rejected.
    press(second.firstNameBox(), Qt::Key_F2);
    EXPECT_TRUE(second.firstNameBox()->text().isEmpty());
    press(second.firstNameBox(), Qt::Key_F5);
    EXPECT_EQ(second.result(), QDialog::Rejected);
}

TEST_F(NameSearch, DialogOpenedWithATextAlreadySearched) {
    TestDb t;
    fivePeople(t);
    ScriptedInteraction ui;
    NameSearchDialog dialog(t.dm(), ui);
    dialog.setCaption("ค้นหาชื่อ");
    // Searching before show() fills the grid, so the dialog opens already listing the matches.
    dialog.searchFor("สมศรี");
    dialog.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.windowTitle(), "ค้นหาชื่อ");
    EXPECT_EQ(dialog.grid()->view()->model()->rowCount(), 2);
    EXPECT_EQ(dialog.grid()->footerText(), "2");
    const QModelIndex second = dialog.grid()->view()->model()->index(1, 0);
    // Emitting the signal stands for the user's double click on row 1.
    emit dialog.grid()->view()->doubleClicked(second);  // a double click closes with OK
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.logic().current(), 1);
}

TEST(PopulationScreens, RegisteredByName) {
    // Registration makes both dialogs available by their class names.
    registerPopulationSearchScreens();
    EXPECT_TRUE(ScreenRegistry::contains("PopulationSearchDialog"));
    EXPECT_TRUE(ScreenRegistry::contains("NameSearchDialog"));
}

// Both person searches list names as a Thai dictionary does, from the register and from the
// requests alike, and take Latin name prefixes in either case.
TEST_F(PopulationSearch, NamesInThaiDictionaryOrderInBothSearches) {
    TestDb t;
    const QStringList names = test::thaiNamesShuffled();
    QStringList inRegister;
    for (int i = 0; i < names.size(); ++i) {
        // Pads the index to five digits after the eight-digit prefix, giving a 13-character ID.
        const QString id = QStringLiteral("35000000%1").arg(i, 5, 10, QLatin1Char('0'));
        // Even indices go to the register and odd ones to the requests, so each table holds half
        // of the names.
        if (i % 2 == 0) {
            addPop(t, {"P" + QString::number(i), id, "นาง", names[i], "ทดสอบ", "", "", "", "", "",
                       ""});
            inRegister << names[i];
        } else {
            addRequest(t, "R" + QString::number(i), id, names[i], "ทดสอบ", "", "2024-01-01");
        }
    }
    QStringList registerOrder = test::thaiNamesInOrder();
    // The expected register order is the full dictionary order kept to the names in the register.
    registerOrder.removeIf([&](const QString& n) { return !inRegister.contains(n); });

    ScriptedInteraction ui;
    PopulationSearchDialogLogic pop(t.dm(), ui);
    ASSERT_TRUE(pop.search());
    EXPECT_EQ(column(pop, "FIRST_NAME"), registerOrder);
    ASSERT_TRUE(pop.sortByColumn(PopulationSearchDialogLogic::ColName));
    EXPECT_EQ(column(pop, "FIRST_NAME"), registerOrder);

    NameSearchDialogLogic all(t.dm(), ui);
    // An empty criterion lists every name from both tables, which together must follow the whole
    // dictionary order.
    ASSERT_TRUE(all.setCriterion(""));
    QStringList listed;
    for (qsizetype i = 0; i < all.rowCount(); ++i)
        listed << all.row(i).text("FIRST_NAME");
    EXPECT_EQ(listed, test::thaiNamesInOrder());

    const struct {
        const char* prefix;
        QStringList expected;
    } prefixes[] = {{"MARIA", {"maria", "Maria"}}, {"mar", {"maria", "Maria"}}, {"เก", {"เกศินี"}}};
    for (const auto& c : prefixes) {
        ASSERT_TRUE(all.setCriterion(c.prefix));
        listed.clear();
        for (qsizetype i = 0; i < all.rowCount(); ++i)
            listed << all.row(i).text("FIRST_NAME");
        EXPECT_EQ(listed, c.expected) << c.prefix;
    }
    pop.firstName = "ANN";
    ASSERT_TRUE(pop.search());
    EXPECT_EQ(column(pop, "FIRST_NAME"), QStringList({"Anna"}));
    pop.firstName.clear();
    pop.lastName = "ทด";
    ASSERT_TRUE(pop.search());
    // Every register row has the last name ทดสอบ, so the prefix ทด finds them all.
    EXPECT_EQ(pop.rowCount(), inRegister.size());
}

// Another program adds a woman while the searches are open (a script, a database tool, the
// office's other client): she has no name keys, yet the next search finds her in her Thai
// place, by prefix and in the whole list.
TEST_F(PopulationSearch, AWomanAnotherProgramAddsIsFoundByTheNextSearch) {
    TestDb t;
    fivePeople(t);
    ScriptedInteraction ui;
    PopulationSearchDialogLogic pop(t.dm(), ui);
    NameSearchDialogLogic all(t.dm(), ui);
    pop.firstName = "สม";
    ASSERT_TRUE(pop.search());
    ASSERT_TRUE(all.setCriterion("สม"));
    EXPECT_EQ(pop.rowCount(), 2);

    // The row is written straight into the table, without going through the application, so no
    // name sort keys are filled.
    const QString insert = QStringLiteral(
        "INSERT INTO pop_tran (POP_NO, ID_NO, TITLE_NAME, FIRST_NAME, LAST_NAME) "
        "VALUES ('P9', '3500000000094', 'นาง', 'สมพร', 'อ่อนหวาน')");
    if (onServer()) {
        {
            // A second connection with the same settings; the inner scope ends the query and the
            // handle before removeDatabase drops the name.
            QSqlDatabase other = QSqlDatabase::cloneDatabase(t.db(), "other");
            ASSERT_TRUE(other.open());
            QSqlQuery q(other);
            EXPECT_TRUE(q.exec(insert)) << q.lastError().text().toStdString();
            other.close();
        }
        QSqlDatabase::removeDatabase("other");
    } else {
        // The peer program runs the insert on the database file; an empty string means it ran
        // without error.
        ASSERT_EQ(test::PeerProgram::exec(t.path(), insert), QString());
    }

    ASSERT_TRUE(pop.search());
    // สมพร sorts before both สมศรี rows, so P9 leads the prefix search.
    EXPECT_EQ(column(pop, "POP_NO"), QStringList({"P9", "P2", "P1"}));
    ASSERT_TRUE(all.setCriterion("สมพ"));
    ASSERT_EQ(all.rowCount(), 1);
    EXPECT_EQ(all.row(0).text("full_name"), "นางสมพร อ่อนหวาน");
    pop.firstName.clear();
    ASSERT_TRUE(pop.search());
    // In the whole list P9 takes its Thai place, between มาลี (P3) and สมศรี (P2).
    EXPECT_EQ(column(pop, "POP_NO"), QStringList({"P5", "P3", "P9", "P2", "P1", "P4"}));
}
