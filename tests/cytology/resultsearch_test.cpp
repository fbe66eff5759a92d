/*
 * Exercises the result search: ResultSearchDialogLogic turns RequestSearchCriteria, a result
 * number and a report-date range into rows of requests with their results, and ResultSearchDialog
 * wraps it in a criteria panel, a grid and key shortcuts. Each test seeds pap_tran and pap_lab
 * through addRequest and addResult, sets criteria fields directly, calls search() or
 * sortByColumn() and reads back TR_NO in row order. The fixture's FrozenClock fixes today at 10:00
 * on 15 June 2024, which the default dates and the reset lambda depend on. The expected lists pin
 * the default order: requests without a result first, then ascending result number.
 */
#include "cytology/ResultSearchDialogLogic.h"
#include "cytology/ui/CytologySearchScreens.h"
#include "cytology/ui/ResultSearchDialog.h"
#include "frozenclock.h"
#include "platform/Clock.h"
#include "platform/SqlQuery.h"
#include "platform/ui/LazyRowGrid.h"
#include "platform/ui/ScreenRegistry.h"
#include "requests/ui/RequestSearchPanel.h"
#include "scriptedinteraction.h"
#include "testdb.h"
#include "thainames.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

using namespace velmora;
using velmora::test::FrozenClock;
using velmora::test::ScriptedInteraction;
using velmora::test::TestDb;

namespace {
// Every request shares hospital code H1 and last name, so rows differ only by TR_NO, first name,
// obtain date and age; the optional manual number is what full_pap shows in angle brackets.
void addRequest(TestDb& t, const QString& trNo, const QString& first, const QString& obtain,
                double age, const QString& manual = {}) {
    SqlQuery(t.db(),
             "INSERT INTO pap_tran (TR_NO, MANUAL_NO, TITLE_NAME, FIRST_NAME, LAST_NAME, "
             "OBTAIN_DATE, AGE, HOSPITAL_CODE, HOSPITAL_NAME) "
             "VALUES (?, ?, 'นาง', ?, 'ทดสอบ', ?, ?, 'H1', 'รพ.สต.บ้านสวน')")
        .bind(trNo)
        .bind(textOrNull(manual))
        .bind(first)
        .bind(obtain)
        .bind(age)
        .exec();
}

// TRAN_NO is the result number that the default order and the cytoNo search use, REPORT_DATE feeds
// the report-date range, and CATE_100 is what full_cyto shows in angle brackets.
void addResult(TestDb& t, const QString& trNo, const QString& tranNo, const QString& report,
               const QString& cate100 = {}) {
    SqlQuery(t.db(),
             "INSERT INTO pap_lab (TR_NO, TRAN_NO, REPORT_DATE, CATE_100, HOSPITAL_LAB_NAME) "
             "VALUES (?, ?, ?, ?, 'ห้องปฏิบัติการเซลล์วิทยา')")
        .bind(trNo)
        .bind(tranNo)
        .bind(textOrNull(report))
        .bind(textOrNull(cate100))
        .exec();
}

// Today is 15 June 2024.
void requests(TestDb& t) {
    // R-1 and R-2 were obtained today and R-3 and R-4 in May; ages 35 and 36 fall on either side
    // of the target-age check, and R-4's apostrophe exercises quoting in the name filter.
    addRequest(t, "R-1", "สมศรี", "2024-06-15", 35, "U-1");
    addRequest(t, "R-2", "สมใจ", "2024-06-15", 36);
    addRequest(t, "R-3", "มาลี", "2024-05-01", 40);
    addRequest(t, "R-4", "O'Hara", "2024-05-02", 45);
    // R-1 is reported today and R-3 yesterday, R-4 has a result with an empty report date, and R-2
    // has none.
    addResult(t, "R-1", "C-9", "2024-06-15", "L/77");
    addResult(t, "R-3", "C-5", "2024-06-14");
    addResult(t, "R-4", "C-6", "");
}

QStringList trNos(ResultSearchDialogLogic& s) {
    QStringList out;
    for (qsizetype i = 0; i < s.rowCount(); ++i)
        out << s.row(i).text("TR_NO");
    return out;
}

class ResultSearch : public ::testing::Test {
protected:
    FrozenClock clock{QDateTime(QDate(2024, 6, 15), QTime(10, 0))};
};
}  // namespace

TEST_F(ResultSearch, DefaultsListTodaysSmearsWhateverTheirResult) {
    TestDb t;
    requests(t);
    ScriptedInteraction ui;
    ResultSearchDialogLogic s(t.dm(), ui);
    // open() restricts obtain dates to today and leaves report dates unrestricted, so only R-1 and
    // R-2 match, whatever their result.
    s.open();
    EXPECT_FALSE(s.criteria.allDates);
    EXPECT_TRUE(s.allReportDates);
    EXPECT_EQ(s.reportFrom, QDate(2024, 6, 15));
    ASSERT_TRUE(s.search());
    EXPECT_EQ(trNos(s), QStringList({"R-2", "R-1"}));  // by result number, none first
    EXPECT_EQ(s.rowCount(), 2);
    // full_cyto joins TRAN_NO with CATE_100 and full_pap joins TR_NO with MANUAL_NO; R-2, which
    // has no result, gets an empty full_cyto.
    EXPECT_EQ(s.row(1).text("full_cyto"), "C-9 <L/77>");
    EXPECT_EQ(s.row(1).text("full_pap"), "R-1 <U-1>");
    EXPECT_EQ(s.row(0).text("full_cyto"), "");
    EXPECT_EQ(s.row(0).text("full_name"), "นางสมใจ ทดสอบ");
}

TEST_F(ResultSearch, CriteriaAndSilentRuns) {
    TestDb t;
    requests(t);
    ScriptedInteraction ui;
    ResultSearchDialogLogic s(t.dm(), ui);
    // Returns every criterion to all dates with today's bounds and no result number, so each case
    // below changes a single thing from the same start.
    const auto reset = [&s] {
        s.criteria = RequestSearchCriteria{};
        s.criteria.from = s.criteria.to = s.reportFrom = s.reportTo = Clock::today();
        s.criteria.allDates = s.allReportDates = true;
        s.cytoNo.clear();
    };
    const struct {
        const char* what;
        std::function<void()> set;
        QStringList found;
    } cases[] = {
        {"number, with a result", [&s] { s.criteria.trNo = "R-1"; }, {"R-1"}},
        {"number, without a result", [&s] { s.criteria.trNo = "R-2"; }, {"R-2"}},
        {"result number", [&s] { s.cytoNo = "C-5"; }, {"R-3"}},
        {"result dates",
         [&s] {
             // Report dates from 14 to 15 June keep R-3 and R-1; R-4, whose report date is empty,
             // and R-2, which has no result, drop out.
             s.allReportDates = false;
             s.reportFrom = QDate(2024, 6, 14);
         },
         {"R-3", "R-1"}},
        {"first-name prefix", [&s] { s.criteria.firstName = "สม"; }, {"R-2", "R-1"}},
        {"apostrophe", [&s] { s.criteria.firstName = "O'"; }, {"R-4"}},
        {"without a result",
         [&s] { s.criteria.resultStatus = RequestSearchCriteria::WithoutResult; },
         {"R-2"}},
        {"with a result (a missing report date counts)",
         [&s] { s.criteria.resultStatus = RequestSearchCriteria::WithResult; },
         {"R-3", "R-4", "R-1"}},
        {"target ages", [&s] { s.criteria.targetOnly = true; }, {"R-3", "R-4", "R-1"}},
    };
    for (const auto& c : cases) {
        reset();
        c.set();
        ASSERT_TRUE(s.search()) << c.what;
        EXPECT_EQ(trNos(s), c.found) << c.what;
    }
    // 36 is no PAP target age; 35 stops being one when its band goes.
    SqlQuery(t.db(), "DELETE FROM pap_age WHERE TR_TYPE = 'PAP' AND FROM_AGE = 35").exec();
    // With the band from 35 gone, R-1 (age 35) leaves the target list, while R-3 and R-4 at 40 and
    // 45 stay.
    reset();
    s.criteria.targetOnly = true;
    ASSERT_TRUE(s.search());
    EXPECT_EQ(trNos(s), QStringList({"R-3", "R-4"}));

    s.cytoNo = "C-5";
    s.criteria.trNo = "R-3";
    // clear() empties the criteria but keeps the result number, the same split the F2 key shows in
    // the dialog test.
    s.clear();
    EXPECT_EQ(s.cytoNo, "C-5");  // F2 leaves Ref.Cyto No
    EXPECT_TRUE(s.criteria.trNo.isEmpty());
}

TEST_F(ResultSearch, ByResultNumberRequestsWithoutOneComeFirstNewestFirst) {
    TestDb t;
    requests(t);
    addRequest(t, "R-0", "เก่า", "2024-01-01", 50);
    addRequest(t, "R-5", "ใหม่", "2024-06-15", 50);
    addResult(t, "R-0", "C-7", "2024-02-01");
    ScriptedInteraction ui;
    ResultSearchDialogLogic s(t.dm(), ui);
    s.criteria.allDates = true;
    ASSERT_TRUE(s.search());
    // Rows without a result (R-5, R-2) come first, and the rest follow by result number: C-5, C-6,
    // C-7, C-9.
    EXPECT_EQ(trNos(s), QStringList({"R-5", "R-2", "R-3", "R-4", "R-0", "R-1"}));
    EXPECT_EQ(s.rowCount(), 6);
    s.criteria.hospitalCode = "H1";
    s.criteria.firstName = "ใ";
    ASSERT_TRUE(s.search());
    // Every request has hospital H1, so the first-name prefix alone narrows the list to R-5.
    EXPECT_EQ(trNos(s), QStringList({"R-5"}));
    s.criteria.firstName.clear();
    s.criteria.resultStatus = RequestSearchCriteria::WithResult;
    ASSERT_TRUE(s.search());
    EXPECT_EQ(trNos(s), QStringList({"R-3", "R-4", "R-0", "R-1"}));
    EXPECT_EQ(s.rowCount(), 4);

    // A name's beginning, found another way, keeps that order among the names it keeps.
    addRequest(t, "R-7", "สมหญิง", "2024-03-01", 30);
    addRequest(t, "R-8", "สมทรง", "2024-03-01", 30);
    addResult(t, "R-8", "C-1", "2024-03-05");
    s.criteria = RequestSearchCriteria{};
    s.criteria.allDates = true;
    ASSERT_TRUE(s.search());
    const QStringList all = trNos(s);
    // R-7, obtained in March without a result, still precedes R-5 and R-2, and R-8, with the
    // lowest result number C-1, leads the rest.
    EXPECT_EQ(all, QStringList({"R-7", "R-5", "R-2", "R-8", "R-3", "R-4", "R-0", "R-1"}));
    // For each prefix, the rows kept from the full list, in their order, must equal what a fresh
    // search by that first name returns.
    for (const QString& prefix : {"สม", "ใ", "ม"}) {
        QStringList kept;
        for (qsizetype i = 0; i < s.rowCount(); ++i)
            if (s.row(i).text("FIRST_NAME").startsWith(prefix))
                kept << s.row(i).text("TR_NO");
        ResultSearchDialogLogic named(t.dm(), ui);
        named.criteria.allDates = true;
        named.criteria.firstName = prefix;
        ASSERT_TRUE(named.search());
        EXPECT_EQ(trNos(named), kept) << prefix.toStdString();
    }
}

TEST_F(ResultSearch, TitleClicksSort) {
    TestDb t;
    requests(t);
    ScriptedInteraction ui;
    ResultSearchDialogLogic s(t.dm(), ui);
    s.criteria.allDates = true;
    // By full request number the order is TR_NO order; by age, 35, 36, 40 and 45 happen to give
    // the same order.
    ASSERT_TRUE(s.sortByColumn(ResultSearchDialogLogic::ColFullPap));
    EXPECT_EQ(trNos(s), QStringList({"R-1", "R-2", "R-3", "R-4"}));
    ASSERT_TRUE(s.sortByColumn(ResultSearchDialogLogic::ColAge));
    EXPECT_EQ(trNos(s), QStringList({"R-1", "R-2", "R-3", "R-4"}));
    ASSERT_TRUE(s.sortByColumn(ResultSearchDialogLogic::ColName));
    EXPECT_EQ(trNos(s), QStringList({"R-3", "R-2", "R-1", "R-4"}));  // Latin after Thai
    ASSERT_TRUE(s.sortByColumn(ResultSearchDialogLogic::ColFullCyto));
    // By full result number the row without a result sorts first, then C-5, C-6, C-9.
    EXPECT_EQ(trNos(s), QStringList({"R-2", "R-3", "R-4", "R-1"}));
    ASSERT_TRUE(s.sortByColumn(ResultSearchDialogLogic::ColReportDate));
    EXPECT_FALSE(s.sortByColumn(99));
}

TEST_F(ResultSearch, DialogPreparedByTheResultFormAndChosen) {
    TestDb t;
    requests(t);
    ScriptedInteraction ui;
    ResultSearchDialog dialog(t.dm(), ui);
    EXPECT_EQ(dialog.windowTitle(), "ค้นหารายการผล Lab");
    // prepare gets an empty first argument and a first-name prefix; it ticks all dates and
    // searches at once, matching R-1 and R-2.
    dialog.prepare({}, "สม");
    EXPECT_TRUE(dialog.panel()->allDates->isChecked());
    EXPECT_EQ(dialog.logic().rowCount(), 2);
    dialog.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.grid()->footerText(), "2");
    EXPECT_EQ(dialog.grid()->frozenColumns(), 4);  // up to the age
    dialog.cytoNoBox()->setText("C-9");
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    // F2 in the first-name box clears the panel but leaves the result-number box as typed.
    QCoreApplication::sendEvent(dialog.panel()->firstName, &f2);
    EXPECT_TRUE(dialog.panel()->firstName->text().isEmpty());
    EXPECT_EQ(dialog.cytoNoBox()->text(), "C-9");
    QKeyEvent f6(QEvent::KeyPress, Qt::Key_F6, Qt::NoModifier);
    // F6 in the result-number box searches with C-9, leaving only R-1 in the view's model.
    QCoreApplication::sendEvent(dialog.cytoNoBox(), &f6);
    EXPECT_EQ(dialog.grid()->view()->model()->rowCount(), 1);
    // Double-clicking any cell of row 0 accepts the dialog and makes that row the chosen one.
    emit dialog.grid()->view()->doubleClicked(dialog.grid()->view()->model()->index(0, 2));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.chosen().value("TR_NO").toString(), "R-1");
    EXPECT_EQ(dialog.chosen().value("LAB_TR_NO").toString(), "R-1");

    registerCytologySearchScreens();
    EXPECT_TRUE(ScreenRegistry::contains("ResultSearchDialog"));
}

// Names, units and laboratories sort as a Thai dictionary does.
TEST_F(ResultSearch, ThaiDictionaryOrder) {
    TestDb t;
    const QStringList names = test::thaiNamesShuffled();
    for (int i = 0; i < names.size(); ++i) {
        // Numbers are zero-padded to two digits, so i = 7 gives R-07.
        const QString trNo = QStringLiteral("R-%1").arg(i, 2, 10, QLatin1Char('0'));
        addRequest(t, trNo, names[i], "2024-06-15", 40);
        addResult(t, trNo, "C-" + trNo, "2024-06-15");
    }
    // Hospital and laboratory names are copied from first names, so all three sorted columns must
    // yield the same dictionary order.
    SqlQuery(t.db(), "UPDATE pap_tran SET HOSPITAL_NAME = FIRST_NAME").exec();
    SqlQuery(t.db(),
             "UPDATE pap_lab SET HOSPITAL_LAB_NAME = "
             "(SELECT FIRST_NAME FROM pap_tran WHERE pap_tran.TR_NO = pap_lab.TR_NO)")
        .exec();
    ScriptedInteraction ui;
    ResultSearchDialogLogic s(t.dm(), ui);
    s.criteria.allDates = true;
    const auto listed = [&s](const char* field) {
        QStringList out;
        for (qsizetype i = 0; i < s.rowCount(); ++i)
            out << s.row(i).text(field);
        return out;
    };
    // Each title click sorts on its column, and the values read back in row order must match
    // thaiNamesInOrder.
    for (const auto& [column, field] :
         {std::pair{ResultSearchDialogLogic::ColName, "FIRST_NAME"},
          std::pair{ResultSearchDialogLogic::ColHospital, "HOSPITAL_NAME"},
          std::pair{ResultSearchDialogLogic::ColLab, "HOSPITAL_LAB_NAME"}}) {
        ASSERT_TRUE(s.sortByColumn(column));
        EXPECT_EQ(listed(field), test::thaiNamesInOrder()) << field;
    }
}
