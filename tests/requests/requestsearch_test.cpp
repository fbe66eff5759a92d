/*
 * Tests the request search logic and its dialog against a seeded test database, along with the
 * print choice dialog and the registration of screens. A fixture freezes the clock at 10:00 on 15
 * June 2024, so every default date is checked against that day. Each test builds a fresh TestDb
 * and seeds it through addRequest, addResult and plain SQL. It then drives
 * RequestSearchDialogLogic, backed by a ScriptedInteraction, by setting criteria and calling
 * search or sortByColumn, and reads the listed rows. Several tests build their own query over
 * pap_tran, pap_lab and pop_tran from the criteria's SearchCondition, and compare its rows, order
 * and counts with those of the logic.
 */
#include "frozenclock.h"
#include "platform/Clock.h"
#include "platform/SqlQuery.h"
#include "platform/ui/LazyRowGrid.h"
#include "platform/ui/LazyRowModel.h"
#include "platform/ui/ScreenRegistry.h"
#include "platform/ui/ThaiDateEdit.h"
#include "requests/PrintChoiceDialogLogic.h"
#include "requests/RequestSearchDialogLogic.h"
#include "requests/ui/PrintChoiceDialog.h"
#include "requests/ui/RequestSearchDialog.h"
#include "requests/ui/RequestSearchPanel.h"
#include "requests/ui/RequestSearchScreens.h"
#include "scriptedinteraction.h"
#include "testdb.h"
#include "thainames.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <functional>

using namespace velmora;
using velmora::test::FrozenClock;
using velmora::test::ScriptedInteraction;
using velmora::test::TestDb;

namespace {
// Test values for one pap_tran row. An empty manual number or ID is bound through textOrNull, and
// the age defaults to 0.
struct Request {
    QString trNo, manual, id, first, last, obtain, hospital;
    double age = 0;
};

// PAP_NO is the last three characters of the number, so "R-003" gets "003". Every row gets the
// title นาง and AREA_CODE 500101. HOSPITAL_NAME is "รพ.สต. " followed by the code, or NULL when
// the code is empty.
void addRequest(TestDb& t, const Request& r) {
    SqlQuery(t.db(),
             "INSERT INTO pap_tran (TR_NO, MANUAL_NO, PAP_NO, ID_NO, TITLE_NAME, FIRST_NAME, "
             "LAST_NAME, OBTAIN_DATE, HOSPITAL_CODE, HOSPITAL_NAME, AGE, AREA_CODE) "
             "VALUES (?, ?, ?, ?, 'นาง', ?, ?, ?, ?, ?, ?, '500101')")
        .bind(r.trNo)
        .bind(textOrNull(r.manual))
        .bind(r.trNo.right(3))
        .bind(textOrNull(r.id))
        .bind(r.first)
        .bind(r.last)
        .bind(r.obtain)
        .bind(r.hospital)
        .bind(r.hospital.isEmpty() ? QVariant() : QVariant("รพ.สต. " + r.hospital))
        .bind(r.age)
        .exec();
}

// Adds one pap_lab row for a request, with a fixed lab name and CATE_100. The report date is bound
// through textOrNull, as the optional texts are in addRequest.
void addResult(TestDb& t, const QString& trNo, const QString& tranNo, const QString& reportDate) {
    SqlQuery(t.db(),
             "INSERT INTO pap_lab (TR_NO, TRAN_NO, REPORT_DATE, HOSPITAL_LAB_NAME, CATE_100) "
             "VALUES (?, ?, ?, 'แล็บกลาง', 'C-7')")
        .bind(trNo)
        .bind(tranNo)
        .bind(textOrNull(reportDate))
        .exec();
}

// Today is 15 June 2024.
void requests(TestDb& t) {
    // R-001 and R-003 are obtained today and R-002 the day before, with no ID. R-004 is from 2023
    // and carries a time of day. The rows go in out of number order, so each expected list shows
    // the order chosen by the search. O'Neil and 100% test how quotes and percent signs in the
    // name criteria are handled.
    addRequest(t, {"R-003", "", "3500000000019", "สมศรี", "ใจดี", "2024-06-15", "H1", 35});
    addRequest(t, {"R-001", "U-9", "3500000000027", "สมใจ", "O'Neil", "2024-06-15", "H2", 36});
    addRequest(t, {"R-002", "", "", "มาลี", "100%", "2024-06-14", "H1", 40});
    addRequest(t,
               {"R-004", "", "3500000000035", "สมศรี", "ก้าวหน้า", "2023-01-10 09:30:00", "H1", 50});
    // Only R-003 and R-004 have results. The one register row, P1, matches R-003's ID, which makes
    // R-003 the only member.
    addResult(t, "R-003", "C-1", "2024-06-20");
    addResult(t, "R-004", "C-2", "");  // a result without a report date is still a result
    SqlQuery(t.db(), "INSERT INTO pop_tran (POP_NO, ID_NO) VALUES ('P1', '3500000000019')").exec();
}

// Lists each row's TR_NO in the order the logic lists them, so one comparison checks both
// membership and order.
QStringList trNos(RequestSearchDialogLogic& s) {
    QStringList out;
    for (qsizetype i = 0; i < s.rowCount(); ++i)
        out << s.row(i).text("TR_NO");
    return out;
}

// The clock stays frozen for the whole of each test, so Clock::today() is 15 June 2024 in every
// test of this fixture.
class RequestSearch : public ::testing::Test {
protected:
    FrozenClock clock{QDateTime(QDate(2024, 6, 15), QTime(10, 0))};
};
}  // namespace

// With the default criteria, from and to are both today and allDates is off. Only R-001 and R-003
// are listed, in number order.
TEST_F(RequestSearch, DefaultsListTodaysRequestsWithTheirTexts) {
    TestDb t;
    requests(t);
    ScriptedInteraction ui;
    RequestSearchDialogLogic s(t.dm(), ui);
    s.open();
    EXPECT_EQ(s.criteria.from, QDate(2024, 6, 15));
    EXPECT_EQ(s.criteria.to, QDate(2024, 6, 15));
    EXPECT_FALSE(s.criteria.allDates);
    ASSERT_TRUE(s.search());
    EXPECT_EQ(trNos(s), QStringList({"R-001", "R-003"}));
    EXPECT_EQ(s.rowCount(), 2);

    const SearchRow& first = s.row(0);
    // The manual number is appended in angle brackets only when there is one: "R-001 <U-9>", but
    // plain "R-003".
    EXPECT_EQ(first.text("full_pap"), "R-001 <U-9>");
    EXPECT_EQ(first.text("full_name"), "นางสมใจ O'Neil");
    EXPECT_EQ(first.text("is_pop"), "");
    // changwat is derived from AREA_CODE 500101.
    EXPECT_EQ(first.text("changwat"), "เชียงใหม่");
    const SearchRow& second = s.row(1);
    EXPECT_EQ(second.text("full_pap"), "R-003");
    EXPECT_EQ(second.text("is_pop"), "Pop");
    EXPECT_EQ(second.text("TRAN_NO"), "C-1");
    // The flag true formats the value as a Thai date: 2024 + 543 = 2567, giving "20 มิ.ย. 2567".
    EXPECT_EQ(LazyRowModel::cellText(second.value("REPORT_DATE"), true), "20 มิ.ย. 2567");
    EXPECT_EQ(LazyRowModel::cellText(second.value("AGE"), false), "35");
    // A search that succeeds shows no message.
    EXPECT_TRUE(ui.shown.isEmpty());
}

TEST_F(RequestSearch, CriteriaNarrowTheList) {
    TestDb t;
    requests(t);
    // Removes the age band that starts at 40. By the expected target-group list, ages 35 (R-003)
    // and 50 (R-004) then open a band, while 36 (R-001) and 40 (R-002) do not.
    SqlQuery(t.db(), "DELETE FROM pap_age WHERE TR_TYPE = 'PAP' AND FROM_AGE = 40").exec();
    ScriptedInteraction ui;
    RequestSearchDialogLogic s(t.dm(), ui);
    using C = RequestSearchCriteria;
    // Each case has a name for failure messages, a setter that changes the criteria, and the
    // TR_NOs expected in listed order.
    const struct {
        const char* what;
        std::function<void(C&)> set;
        QStringList found;
    } cases[] = {
        {"all dates", [](C& c) { c.allDates = true; }, {"R-001", "R-002", "R-003", "R-004"}},
        {"a range takes its last day whole",
         [](C& c) {
             // R-004 was obtained at 09:30 on 10 January, yet a range ending on 10 January still
             // finds it. The upper bound therefore covers the whole last day.
             c.from = QDate(2023, 1, 1);
             c.to = QDate(2023, 1, 10);
         },
         {"R-004"}},
        {"number",
         [](C& c) {
             c.allDates = true;
             c.trNo = "R-002";
         },
         {"R-002"}},
        {"number not found",
         [](C& c) {
             c.allDates = true;
             // "R-00" matches no request, so the number criterion is an exact match, not a prefix
             // like the names.
             c.trNo = "R-00";
         },
         {}},
        {"first-name prefix",
         [](C& c) {
             c.allDates = true;
             // The prefix สมศ finds สมศรี in R-003 and R-004 but not สมใจ in R-001.
             c.firstName = "สมศ";
         },
         {"R-003", "R-004"}},
        {"apostrophe",
         [](C& c) {
             c.allDates = true;
             // The apostrophe in the prefix must reach the query as a literal character and match
             // O'Neil.
             c.lastName = "O'N";
         },
         {"R-001"}},
        {"percent",
         [](C& c) {
             c.allDates = true;
             // "100%" finds R-002 literally. The next case shows that "%" alone finds nothing, so
             // the percent sign is not treated as a wildcard.
             c.lastName = "100%";
         },
         {"R-002"}},
        {"percent as a wildcard finds nothing",
         [](C& c) {
             c.allDates = true;
             c.lastName = "%";
         },
         {}},
        {"unit",
         [](C& c) {
             c.allDates = true;
             // All three requests with hospital code H1 are listed, whatever their date, because
             // allDates is on.
             c.hospitalCode = "H1";
         },
         {"R-002", "R-003", "R-004"}},
        {"with a result",
         [](C& c) {
             c.allDates = true;
             // R-004's result has no report date but still counts as a result. Only R-001 and
             // R-002 have no pap_lab row.
             c.resultStatus = C::WithResult;
         },
         {"R-003", "R-004"}},
        {"without a result",
         [](C& c) {
             c.allDates = true;
             c.resultStatus = C::WithoutResult;
         },
         {"R-001", "R-002"}},
        // 35 opens a band; 36 does not; 40 no longer does.
        {"target group",
         [](C& c) {
             c.allDates = true;
             c.targetOnly = true;
         },
         {"R-003", "R-004"}},
    };
    for (const auto& c : cases) {
        // Each case starts from default criteria with both dates set to today, so a case that
        // leaves allDates off is narrowed to today.
        s.criteria = C{};
        s.criteria.from = s.criteria.to = Clock::today();
        c.set(s.criteria);
        ASSERT_TRUE(s.search()) << c.what;
        EXPECT_EQ(trNos(s), c.found) << c.what;
    }
    s.criteria.trNo = "x";
    // clear() empties the text criteria but leaves allDates as the last case set it, which is
    // true.
    s.clear();
    EXPECT_TRUE(s.criteria.trNo.isEmpty());
    EXPECT_TRUE(s.criteria.allDates);  // F2 clears only the texts
}

TEST_F(RequestSearch, RegisterJoinAndTitleClicks) {
    TestDb t;
    requests(t);
    // A woman listed twice in the register lists her request twice; requests without an ID
    // are nobody's, however many register rows lack one.
    SqlQuery(t.db(), "INSERT INTO pop_tran (POP_NO, ID_NO) VALUES ('P2', '3500000000019')").exec();
    // Register rows with an empty ID, and R-002's ID changed from NULL to ''. The join requires
    // pop_tran.ID_NO <> '', so neither side matches on empty IDs.
    SqlQuery(t.db(), "INSERT INTO pop_tran (POP_NO, ID_NO) VALUES ('P3', ''), ('P4', '')").exec();
    SqlQuery(t.db(), "UPDATE pap_tran SET ID_NO = '' WHERE TR_NO = 'R-002'").exec();
    ScriptedInteraction ui;
    RequestSearchDialogLogic s(t.dm(), ui);
    s.criteria.allDates = true;
    ASSERT_TRUE(s.search());
    // R-003 is listed once for each of its two register rows, P1 and P2, so five rows come from
    // four requests.
    EXPECT_EQ(trNos(s), QStringList({"R-001", "R-002", "R-003", "R-003", "R-004"}));
    EXPECT_EQ(s.rowCount(), 5);

    // Each sortByColumn call searches again in that column's order. For ColPop, the two R-003 rows
    // of the member come first.
    ASSERT_TRUE(s.sortByColumn(RequestSearchDialogLogic::ColPop));
    EXPECT_EQ(trNos(s).mid(0, 2), QStringList({"R-003", "R-003"}));  // members first
    ASSERT_TRUE(s.sortByColumn(RequestSearchDialogLogic::ColAge));
    // The age order is 35, 35, 36, 40, 50.
    EXPECT_EQ(trNos(s), QStringList({"R-003", "R-003", "R-001", "R-002", "R-004"}));
    ASSERT_TRUE(s.sortByColumn(RequestSearchDialogLogic::ColName));
    EXPECT_EQ(trNos(s).first(), "R-002");  // มาลี
    ASSERT_TRUE(s.sortByColumn(RequestSearchDialogLogic::ColObtainDate));
    EXPECT_EQ(trNos(s).first(), "R-004");
    ASSERT_TRUE(s.sortByColumn(RequestSearchDialogLogic::ColReportDate));
    ASSERT_TRUE(s.sortByColumn(RequestSearchDialogLogic::ColFullPap));
    // ColReportDate is sorted but not checked. sortOrder() then reports the ORDER BY text of the
    // last column chosen: number, then manual number.
    EXPECT_EQ(s.sortOrder(), "pap_tran.TR_NO, pap_tran.MANUAL_NO");

    // After the full-pap sort, row 1 is R-002. chosen() returns that row's fields as a map.
    s.setCurrent(1);
    const QVariantMap chosen = s.chosen();
    EXPECT_EQ(chosen.value("TR_NO").toString(), "R-002");  // the request's number
    EXPECT_EQ(chosen.value("FIRST_NAME").toString(), "มาลี");
}

// Every order and criterion lists the rows of the plain three-table join, in its order.
TEST_F(RequestSearch, EveryOrderListsTheRowsOfThePlainJoin) {
    TestDb t;
    requests(t);
    // P2 lists R-003's woman a second time, and P5 adds R-004's woman, so some rows repeat and pop
    // columns differ.
    SqlQuery(t.db(), "INSERT INTO pop_tran (POP_NO, ID_NO) VALUES ('P2', '3500000000019')").exec();
    SqlQuery(t.db(), "INSERT INTO pop_tran (POP_NO, ID_NO) VALUES ('P5', '3500000000035')").exec();
    ScriptedInteraction ui;
    RequestSearchDialogLogic s(t.dm(), ui);
    using C = RequestSearchCriteria;
    // The row fields and the columns of the join that each order sorts on.
    const QStringList keys[][2] = {
        {{"TR_NO", "MANUAL_NO"}, {"pap_tran.TR_NO", "pap_tran.MANUAL_NO"}},
        {{"PAP_NO"}, {"pap_tran.PAP_NO"}},
        {{"FIRST_NAME", "LAST_NAME"}, {"pap_tran.FIRST_NAME", "pap_tran.LAST_NAME"}},
        {{"POP_ID_NO"}, {"pop_tran.ID_NO"}},
        {{"AGE"}, {"pap_tran.AGE"}},
        {{"OBTAIN_DATE"}, {"pap_tran.OBTAIN_DATE"}},
        {{"AREA_CODE"}, {"pap_tran.AREA_CODE"}},
        {{"HOSPITAL_NAME"}, {"pap_tran.HOSPITAL_NAME"}},
        {{"REPORT_DATE"}, {"pap_lab.REPORT_DATE"}},
        {{"HOSPITAL_LAB_NAME"}, {"pap_lab.HOSPITAL_LAB_NAME"}},
    };
    // The criteria sets to run with every order: none, with a result, without a result, and a
    // first-name prefix. allDates is on for all of them.
    const std::function<void(C&)> criteria[] = {
        [](C&) {},
        [](C& c) { c.resultStatus = C::WithResult; },
        [](C& c) { c.resultStatus = C::WithoutResult; },
        [](C& c) { c.firstName = "สม"; },
    };
    // The loop index is passed to sortByColumn as the column and also picks that column's keys.
    // The rows of keys must therefore follow the logic's column numbering.
    for (int column = 0; column < int(std::size(keys)); ++column) {
        for (int k = 0; k < int(std::size(criteria)); ++k) {
            const QString what = QString("column %1, criteria %2").arg(column).arg(k);
            s.criteria = C{};
            s.criteria.allDates = true;
            criteria[k](s.criteria);
            ASSERT_TRUE(s.sortByColumn(column)) << qPrintable(what);
            QStringList order, rows;
            // For each listed row, builds its sort key text and an identity of TR_NO, register ID
            // and lab number.
            for (qsizetype i = 0; i < s.rowCount(); ++i) {
                const SearchRow& r = s.row(i);
                QStringList key;
                for (const QString& f : keys[column][0])
                    key << LazyRowModel::cellText(r.value(f), false);
                order << key.join('|');
                rows << r.text("TR_NO") + "/" + r.text("POP_ID_NO") + "/" + r.text("TRAN_NO");
            }
            // The expected side applies the same criteria to a SearchCondition and sorts with the
            // logic's sortOrder through the dialect. It runs over the plain three-table join.
            const SqlDialect dialect = SqlDialect::forDatabase(t.db());
            SearchCondition where(dialect);
            s.criteria.apply(where);
            SqlQuery q(t.db(),
                       "SELECT pap_tran.TR_NO, pop_tran.ID_NO, pap_lab.TRAN_NO, " +
                           keys[column][1].join(", ") +
                           " FROM pap_tran LEFT JOIN pap_lab ON pap_tran.TR_NO = pap_lab.TR_NO "
                           "LEFT JOIN pop_tran ON pap_tran.ID_NO = pop_tran.ID_NO "
                           "AND pop_tran.ID_NO <> '' WHERE " +
                           where.sql() + " ORDER BY " + dialect.orderBy(s.sortOrder()));
            // Values are bound in the order SearchCondition produced them, matching its
            // placeholders in where.sql().
            for (const QVariant& v : where.values())
                q.bind(v);
            q.exec();
            QStringList expectedOrder, expectedRows;
            while (q.next()) {
                QStringList key;
                for (int i = 0; i < keys[column][1].size(); ++i) {
                    // The sort columns follow the three identity columns, so they start at index
                    // 3.
                    key << LazyRowModel::cellText(q.value(3 + i), false);
                }
                expectedOrder << key.join('|');
                expectedRows << q.value(0).toString() + "/" + q.value(1).toString() + "/" +
                                    q.value(2).toString();
            }
            // Makes sure every combination selects something, so the comparisons below are not met
            // by two empty lists.
            EXPECT_FALSE(expectedRows.isEmpty()) << qPrintable(what);
            // Keys must match in order. Rows are sorted before they are compared, because rows
            // tied on the sort key may come in any order.
            EXPECT_EQ(order, expectedOrder) << qPrintable(what);
            rows.sort();
            expectedRows.sort();
            EXPECT_EQ(rows, expectedRows) << qPrintable(what);
        }
    }
}

// A list longer than its first rows is counted by statements of its own, in the foreground
// and on a connection of its own: the count is that of the three-table join, with the register
// listing one woman three times, requests without an ID and register rows without one.
TEST_F(RequestSearch, CountOfALongListIsThatOfTheJoin) {
    TestDb t;
    requests(t);
    // Adds S-000 to S-299. By i % 3, the ID is …043, none, or …050. Odd i get สมใจ and even i get
    // มาลี. Every fifth, such as i = 0, 5 and 10, is obtained on 1 May. For example, S-000 has ID
    // …043, มาลี and 1 May.
    for (int i = 0; i < 300; ++i)
        addRequest(
            t, {QString("S-%1").arg(i, 3, 10, QLatin1Char('0')), "",
                i % 3 == 0 ? "3500000000043" : (i % 3 == 1 ? QString() : "3500000000050"),
                i % 2 ? "สมใจ" : "มาลี", "ทดสอบ", i % 5 ? "2024-06-15" : "2024-05-01", "H1", 40});
    // …043 is listed three times, so each of its 100 requests makes three rows. The two empty-ID
    // register rows must match no request.
    SqlQuery(t.db(),
             "INSERT INTO pop_tran (POP_NO, ID_NO) VALUES ('P7', '3500000000043'), "
             "('P8', '3500000000043'), ('P6', '3500000000043'), ('P3', ''), ('P4', ''), "
             "('P9', '3500000000050')")
        .exec();
    ScriptedInteraction ui;
    RequestSearchDialogLogic s(t.dm(), ui);
    using C = RequestSearchCriteria;
    // Three criteria sets: all dates, all dates with the prefix สม, and the range 1 to 30 June.
    const std::function<void(C&)> criteria[] = {
        [](C& c) { c.allDates = true; },
        [](C& c) { c.allDates = true, c.firstName = "สม"; },
        [](C& c) { c.from = QDate(2024, 6, 1), c.to = QDate(2024, 6, 30); },
    };
    for (int k = 0; k < int(std::size(criteria)); ++k) {
        s.criteria = C{};
        criteria[k](s.criteria);
        ASSERT_TRUE(s.search());
        // The list is longer than what was fetched first, so the count cannot be read from the
        // rows.
        ASSERT_TRUE(s.result().canFetchMore()) << k;  // the count is not known from the rows
        SearchCondition where(SqlDialect::forDatabase(t.db()));
        s.criteria.apply(where);
        // This count leaves out pap_lab. Every seeded request has at most one result row, so
        // leaving it out changes nothing here.
        const qsizetype joined =
            scalar(t.db(),
                   "SELECT COUNT(*) FROM pap_tran LEFT JOIN pop_tran ON pap_tran.ID_NO = "
                   "pop_tran.ID_NO AND pop_tran.ID_NO <> '' WHERE " +
                       where.sql(),
                   where.values())
                .toLongLong();
        const std::optional<qsizetype> background = s.result().countInBackground().result();
        ASSERT_TRUE(background.has_value()) << k;
        EXPECT_EQ(*background, joined) << k;
        // rowCount already reports the full count before all rows are fetched. fetchAll then
        // brings in exactly that many.
        EXPECT_EQ(s.rowCount(), joined) << k;
        s.result().fetchAll();
        EXPECT_EQ(s.result().fetched(), joined) << k;
    }
}

// The print choice starts with the programme header and the filled form. Header item 1 is the
// facility-name choice.
TEST(PrintChoice, DefaultsAndItems) {
    PrintChoiceDialogLogic p;
    EXPECT_EQ(p.caption, "พิมพ์ฟอร์มใบ Request");
    EXPECT_EQ(p.choice().header, PrintHeader::Programme);
    EXPECT_FALSE(p.choice().blank);
    EXPECT_EQ(PrintChoiceDialogLogic::headerItems().at(1), "แสดงชื่อสถานพยาบาลของท่าน");
    EXPECT_EQ(PrintChoiceDialogLogic::contentItems(),
              QStringList({"พิมพ์แบบฟอร์มพร้อมผลบันทึก", "พิมพ์แบบฟอร์ม"}));
}

namespace {
// Sends one key press straight to the widget, with no key release.
void press(QWidget* w, int key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}
}  // namespace

TEST_F(RequestSearch, DialogSearchesChoosesAndCancels) {
    TestDb t;
    // Site set-up, then H1 registered as a local unit, so the hospital drop-down lists it with
    // data "H1".
    t.setUpSite();
    requests(t);
    SqlQuery(t.db(),
             "INSERT INTO id_hospital_local (CODE, NAME, TITLE, AREA) "
             "VALUES ('H1', 'บ้านสวน', 'รพ.สต.', '500101')")
        .exec();
    ScriptedInteraction ui;
    RequestSearchDialog dialog(t.dm(), ui);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "ค้นหารายการ");
    RequestSearchPanel* panel = dialog.panel();
    // The from date shows today as 15/06/2567.
    EXPECT_EQ(panel->from->text(), "15/06/2567");
    EXPECT_EQ(panel->hospital->itemText(0), "<ทั้งหมด>");
    panel->allDates->setChecked(true);
    panel->firstName->setText("สม");
    panel->hospital->setCurrentIndex(panel->hospital->findData("H1"));
    // F6 pressed on a panel field runs the search. All dates, the prefix สม and H1 leave R-003 and
    // R-004, since R-002 is มาลี.
    press(panel->hospital, Qt::Key_F6);
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.grid()->view()->model()->rowCount(), 2);
    EXPECT_EQ(dialog.grid()->footerText(), "2");
    EXPECT_EQ(dialog.grid()->frozenColumns(), 3);  // up to the name
    // Row 1 is R-004. F4 on the drop-down accepts the dialog rather than opening the list.
    dialog.grid()->setCurrentRow(1);
    press(panel->hospital, Qt::Key_F4);  // not the drop-down's F4
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.chosen().value("TR_NO").toString(), "R-004");

    RequestSearchDialog opened(t.dm(), ui);
    // prepare with a number and true turns on all dates and lists only R-001. F5 then rejects the
    // dialog.
    opened.prepare("R-001", true);  // what the activity form does before showing it
    EXPECT_EQ(opened.logic().rowCount(), 1);
    EXPECT_TRUE(opened.panel()->allDates->isChecked());
    press(opened.panel()->trNo, Qt::Key_F5);
    EXPECT_EQ(opened.result(), QDialog::Rejected);
}

TEST(PrintChoiceDialog, ReturnsTheHeaderChoice) {
    PrintChoiceDialog dialog;
    dialog.setCaption("พิมพ์ Cytologic Report");
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "พิมพ์ Cytologic Report");
    // Header button 1 maps to PrintHeader::Facility, and accept() passes the choice to the logic.
    dialog.headerGroup()->button(1)->setChecked(true);
    dialog.accept();
    EXPECT_EQ(dialog.logic().choice().header, PrintHeader::Facility);
    EXPECT_FALSE(dialog.logic().choice().blank);
}

TEST(RequestSearchScreens, RegisteredByName) {
    // Registration makes both dialogs findable by their class names.
    registerRequestSearchScreens();
    EXPECT_TRUE(ScreenRegistry::contains("RequestSearchDialog"));
    EXPECT_TRUE(ScreenRegistry::contains("PrintChoiceDialog"));
}

// Names and unit names sort as a Thai dictionary does; Latin name prefixes match in either case.
TEST_F(RequestSearch, ThaiDictionaryOrderAndPrefixesInEitherCase) {
    TestDb t;
    // Each request's first name is a shuffled Thai name and its last name is the next name.
    // Copying the first name into HOSPITAL_NAME lets the name order and the unit order be checked
    // against the same list.
    const QStringList names = test::thaiNamesShuffled();
    for (int i = 0; i < names.size(); ++i)
        addRequest(t, {QStringLiteral("R-%1").arg(i, 3, 10, QLatin1Char('0')), "", "", names[i],
                       names[(i + 1) % names.size()], "2024-06-15", "H" + QString::number(i), 40});
    SqlQuery(t.db(), "UPDATE pap_tran SET HOSPITAL_NAME = FIRST_NAME").exec();
    ScriptedInteraction ui;
    RequestSearchDialogLogic s(t.dm(), ui);
    s.criteria.allDates = true;
    const auto listed = [&s](const char* field) {
        QStringList out;
        for (qsizetype i = 0; i < s.rowCount(); ++i)
            out << s.row(i).text(field);
        return out;
    };
    ASSERT_TRUE(s.sortByColumn(RequestSearchDialogLogic::ColName));
    EXPECT_EQ(listed("FIRST_NAME"), test::thaiNamesInOrder());
    ASSERT_TRUE(s.sortByColumn(RequestSearchDialogLogic::ColHospital));
    EXPECT_EQ(listed("HOSPITAL_NAME"), test::thaiNamesInOrder());

    ASSERT_TRUE(s.sortByColumn(RequestSearchDialogLogic::ColName));
    // The upper-case prefix MARIA finds both maria and Maria, so Latin prefixes ignore case. The
    // two are listed in that order.
    s.criteria.firstName = "MARIA";
    ASSERT_TRUE(s.search());
    EXPECT_EQ(listed("FIRST_NAME"), QStringList({"maria", "Maria"}));
    EXPECT_EQ(s.rowCount(), 2);
    s.criteria.firstName.clear();
    // The prefix แก้ matches only แก้ว, with its tone mark.
    s.criteria.lastName = "แก้";
    ASSERT_TRUE(s.search());
    EXPECT_EQ(listed("LAST_NAME"), QStringList({"แก้ว"}));
}
