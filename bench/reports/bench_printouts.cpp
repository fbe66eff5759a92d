// Times the printouts of the Pap smear analyses on the default demo database with all dates and
// no other criterion: from the report's figures (the analysis run, as the form runs it) to the
// first page laid out and painted, as the print preview shows it first; for a summary also its
// first drill-down. Report 1 prints every request of the database. The part of the printout alone
// (from the figures to the page) is shown apart. Medians of a few rounds on the
// SQLite file.
//   bench_printouts [DB] [ROUNDS] [--all-pages]
// DB defaults to bench-demo.db in the working folder (only read), made with the default demo
// size when missing. --all-pages also writes every page of report 1 to a PDF file once, page by
// page as the paged preview prints.
#include "benchserver.h"
#include "formbench.h"
#include "platform/Clock.h"
#include "platform/ui/ReportLayout.h"
#include "records/DataModule.h"
#include "records/Database.h"
#include "reports/PapAnalysisFormLogic.h"
#include "reports/PapReportPrintouts.h"

#include <sys/resource.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>

using namespace velmora;

namespace {

const char* const kReports[] = {"pap_list1", "pap_list2", "pap_list2_2", "pap_list4", "pap_list5",
                                "pap_list6", "pap_list7", "pap_list8",   "pap_list9", "pap_list10",
                                "pap_spec",  "pap_refer", "pap_fu"};

// The page as a preview shows it: painted at a screen's resolution.
void paintAsPreview(const ReportLayout& layout) {
    constexpr double dpi = 96;
    const PageSetup& ps = layout.pageSetup();
    QImage image(int(ps.paperWidth() / 25.4 * dpi), int(ps.paperHeight() / 25.4 * dpi),
                 QImage::Format_RGB32);
    image.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
    image.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
    image.fill(Qt::white);
    QPainter painter(&image);
    layout.paintPage(painter, 0);
}

// The printout of a level of what the form shows (its rows read again, as the print button
// does), laid out up to its first page and that page painted.
ReportLayout firstPage(PapAnalysisFormLogic& form, PrintLevel level) {
    ReportLayout first = ReportLayout::firstPages(form.printout(level), 1);
    paintAsPreview(first);
    return first;
}

bool measure(const QString& path, int rounds, bool allPages) {
    bench::BenchDatabase opened(path);
    const QSqlDatabase& db = opened.db();
    DataModule& dm = opened.dm();
    dm.areas();
    bench::BenchInteraction ui;
    for (const char* report : kReports) {
        bench::Timing first, printOnly, drill;
        qsizetype rows = 0;
        for (int i = 0; i < rounds; ++i) {
            PapAnalysisFormLogic form(dm, ui);
            PapReportRun run;
            run.reportName = QString::fromLatin1(report);
            run.reportTitle = QStringLiteral("รายงาน");
            run.reportYear = Clock::today().year() + 543 - 3;  // a year the demo fills
            QElapsedTimer t;
            t.start();
            if (!form.runReport(run))
                return false;
            QElapsedTimer p;
            p.start();
            if (firstPage(form, PrintLevel::Report).pageCount() != 1)
                return false;
            printOnly.add(p.nsecsElapsed() / 1e6);
            first.add(t.nsecsElapsed() / 1e6);
            rows = form.isList() ? form.rowCount() : form.summary().rows.size();
            if (!form.isList() && run.reportName != QLatin1String("pap_spec") &&
                !form.summary().rows.isEmpty()) {
                t.start();
                const PrintLevel level =
                    form.hasBreakdown() ? PrintLevel::Breakdown : PrintLevel::Requests;
                if (!form.showRequestsOf(0) || firstPage(form, level).pageCount() != 1)
                    return false;
                drill.add(t.nsecsElapsed() / 1e6);
            }
        }
        std::printf("%-12s %7lld rows  ", report, qlonglong(rows));
        first.print("figures to first printed page");
        std::printf("%-12s %7s       ", "", "");
        printOnly.print("of which the printout");
        if (!drill.ms.empty()) {
            std::printf("%-12s %7s       ", "", "");
            drill.print("drill-down to first printed page");
        }
    }
    if (allPages) {
        PapAnalysisFormLogic form(dm, ui);
        PapReportRun run;
        run.reportName = QStringLiteral("pap_list1");
        QElapsedTimer t;
        t.start();
        if (!form.runReport(run))
            return false;
        const PapPrintCall call = form.printCall(PrintLevel::Report);
        const Report list = papListPrintout(
            call, analysisPrintHeading(dm, call.heading, call.criteriaLine), form.result());
        QTemporaryDir dir;
        ReportPager pager(list);
        pager.writePdf(dir.filePath(QStringLiteral("list.pdf")));
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf(
            "pap_list1 every page to PDF: %d pages in %.0f ms, %.0f MB of PDF, "
            "peak memory %ld MB\n",
            pager.layout().pageCount(), t.nsecsElapsed() / 1e6,
            QFileInfo(dir.filePath(QStringLiteral("list.pdf"))).size() / 1e6,
            usage.ru_maxrss / 1024);
    }
    return ui.messages == 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    Clock::keepTimeZoneLoaded();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);  // the charts are drawn by widgets
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    bool allPages = false;
    QStringList args;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--all-pages") == 0)
            allPages = true;
        else if (argv[i][0] == '-')
            args << QStringLiteral("-");
        else
            args << QString::fromLocal8Bit(argv[i]);
    }
    if (args.size() > 2 || args.contains(QStringLiteral("-"))) {
        std::fprintf(stderr, "usage: bench_printouts [DATABASE] [ROUNDS] [--all-pages]\n");
        return 2;
    }
    const QString path = bench::prepareDemoFile(args.value(0, QStringLiteral("bench-demo.db")));
    const int rounds = args.size() > 1 ? args[1].toInt() : 5;
    return measure(path, std::max(1, rounds), allPages) ? 0 : 1;
}
