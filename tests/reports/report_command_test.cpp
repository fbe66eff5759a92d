// velmora-admin report reads the options of the report asked for and refuses every other: an
// option the report would pass over must not give the whole report as if it were filtered.
#include "testdb.h"

#include <gtest/gtest.h>
#include <QProcess>

using namespace velmora::test;

namespace {

// Result of one run of the admin tool; exitCode stays -1 and both texts stay empty when the
// process does not finish in time, so such a run fails every exit-code check below.
struct Outcome {
    int exitCode = -1;
    QString out, err;
};

// Starts the admin tool with "report" put before the given arguments and waits for it to end, then
// collects its exit code and both output streams.
Outcome admin(const QStringList& args) {
    QProcess p;
    p.start(VELMORA_ADMIN_TOOL, QStringList{"report"} + args);
    Outcome r;
    // After 60000 ms (one minute) without an end, the default Outcome is returned rather than
    // reading a half-written stream.
    if (!p.waitForFinished(60000))
        return r;
    r.exitCode = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    // Standard error is trimmed so that a trailing newline does not break the exact message
    // comparisons, while standard output is kept as written.
    r.err = QString::fromUtf8(p.readAllStandardError()).trimmed();
    return r;
}

TEST(ReportCommand, RefusesTheOptionsAReportDoesNotRead) {
    // The options every Pap smear list report reads, in the order the refusal message prints them.
    const QString pap =
        "--from, --to, --read-from, --read-to, --unit, --perform, --lab, --screener, --cyto, "
        "--patho";
    // Each case holds the arguments after the database path and the expected standard error
    // without its "velmora-admin: " prefix.
    const struct {
        QStringList args;
        QString message;
    } cases[] = {
        {{"via_list1", "--perform", "P1", "--lab", "L1"},
         "via_list1 does not read --perform, --lab; its options are --from, --to, --provider"},
        {{"via_month", "--interval", "3"},
         "via_month does not read --interval; its options are --from, --to, --provider"},
        {{"pap_list4", "--provider", "P1"},
         "pap_list4 does not read --provider; its options are " + pap},
        // Only the yearly summary has a report year.
        {{"pap_list1", "--year", "2567", "--year", "2568"},
         "pap_list1 does not read --year; its options are " + pap},
        {{"pap_refer", "--from", "01/01/2567", "--to", "31/01/2567", "--perform", "P9"},
         "pap_refer does not read --perform; its options are --from, --to, --unit"},
        {{"recall", "--from", "01/01/2569", "--to", "31/12/2569"},
         "recall does not read --from, --to; its options are --year, --unit, --interval"},
        {{"indicators", "--days", "30"},
         "indicators does not read --days; its options are --from, --to, --unit, --year, "
         "--interval"},
        {{"safety_net", "--lab", "L1"},
         "safety_net does not read --lab; its options are --days, --from, --to, --unit"},
        {{"lab_quality_patho", "--unit", "H1"},
         "lab_quality_patho does not read --unit; its options are --from, --to, --lab"},
        {{"hpv_list3", "--provider", "P1", "--read-from", "01/01/2567"},
         "hpv_list3 does not read --provider, --read-from; its options are --from, --to, "
         "--report-from, --report-to, --unit, --lab, --method"},
        {{"hpv_tests", "--method", "S"},
         "hpv_tests does not read --method; its options are --from, --to, --unit, --lab"},
        {{"pap_list3"}, "unknown report pap_list3"},
    };
    // Refused before the database is looked at.
    const QString db = "/nonexistent/velmora.db";
    // A refusal must exit with 2, print only the one message on standard error and print nothing
    // on standard output.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        // The database path comes first and the report name second, the order the tool takes them
        // in.
        const Outcome r = admin(QStringList{db} + c.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.err, "velmora-admin: " + c.message);
        EXPECT_TRUE(r.out.isEmpty());
    }
    // An option that no report reads is checked only for exit code 2 and for naming the option,
    // not for an exact message.
    const Outcome unknown = admin({db, "pap_list2", "--bogus", "1"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(unknown.err.contains("bogus")) << unknown.err.toStdString();
}

// Against a real site database, every option a report reads is accepted, the run succeeds and it
// prints something.
TEST(ReportCommand, TakesEveryOptionAReportReads) {
    TestDb t;
    t.setUpSite();
    // The smear date pair is added to each report that reads --from and --to.
    const QStringList dates = {"--from", "01/01/2567", "--to", "31/12/2567"};
    const QStringList cases[] = {
        QStringList{"pap_spec", "--read-from", "01/01/2567", "--read-to", "31/12/2567", "--unit",
                    "H1", "--perform", "P1", "--lab", "L1", "--screener", "S1", "--cyto", "C1",
                    "--patho", "P1", "--year", "2567"} +
            dates,
        QStringList{"pap_fu", "--unit", "H1"} + dates,
        QStringList{"via_list1", "--provider", "P1"} + dates,
        QStringList{"recall", "--year", "2567", "--unit", "H1", "--interval", "4"},
        QStringList{"indicators", "--year", "2567", "--unit", "H1", "--interval", "4"} + dates,
        QStringList{"safety_net", "--days", "30", "--unit", "H1"} + dates,
        QStringList{"lab_quality_cyto", "--lab", "L1"} + dates,
        QStringList{"hpv_list1", "--report-from", "01/01/2567", "--report-to", "31/12/2567",
                    "--unit", "H1", "--lab", "L1", "--method", "H"} +
            dates,
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        // t.path() points the tool at the database that setUpSite filled.
        const Outcome r = admin(QStringList{t.path()} + args);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_FALSE(r.out.isEmpty());
    }
}

}  // namespace
