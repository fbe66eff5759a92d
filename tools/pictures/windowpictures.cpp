// velmora-pictures: pictures of every window for a person to look at (is any Thai text cut
// off, does a grid fit), taken offscreen from a small demo database. Not a test: it asserts
// nothing; tools/window-pictures builds and runs it.
//
//   velmora-pictures OUT_FOLDER [--db PATH]
#include "DemoData.h"
#include "app/ui/MainMenu.h"
#include "app/ui/Screens.h"
#include "cytology/CytologyPrintouts.h"
#include "cytology/Screens.h"
#include "cytology/ui/ResultForm.h"
#include "exchange/DisplayColumns.h"
#include "exchange/ExportSummary.h"
#include "exchange/RecordExport.h"
#include "exchange/ui/ExportForm.h"
#include "exchange/ui/ImportVerifyDialog.h"
#include "followup/ui/FollowUpForm.h"
#include "hpv/HpvResultLetter.h"
#include "hpv/Screens.h"
#include "hpv/ui/HpvTestForm.h"
#include "platform/Clock.h"
#include "platform/Errors.h"
#include "platform/Progress.h"
#include "platform/SqlQuery.h"
#include "platform/Transaction.h"
#include "platform/ui/AppInteraction.h"
#include "platform/ui/ChartView.h"
#include "platform/ui/PagedReportPreview.h"
#include "platform/ui/ReportLayout.h"
#include "platform/ui/ScreenRegistry.h"
#include "population/Screens.h"
#include "population/ui/PopulationLoadDialog.h"
#include "records/DataModule.h"
#include "records/Database.h"
#include "records/Screens.h"
#include "reports/PapReportPrintouts.h"
#include "reports/ReportCatalogue.h"
#include "reports/Screens.h"
#include "reports/ui/HpvAnalysisForm.h"
#include "reports/ui/LabQualityForm.h"
#include "reports/ui/PapAnalysisForm.h"
#include "reports/ui/ProgrammeIndicatorsForm.h"
#include "reports/ui/RecallListForm.h"
#include "reports/ui/SafetyNetForm.h"
#include "reports/ui/ViaAnalysisForm.h"
#include "requests/Screens.h"
#include "requests/ui/RequestForm.h"
#include "setup/Screens.h"
#include "validrequest.h"
#include "via/Screens.h"
#include "via/ViaFormPrintout.h"
#include "via/ui/ViaForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <functional>

using namespace velmora;

namespace {

// Folder that receives every picture and PDF; set from the first argument before anything is
// saved.
QString g_out;
// Pictures that could not be written plus screens that never opened; any non-zero count makes main
// return 1.
int g_failed = 0;
// Compared with the registry at the end of main; names go in before a shot is tried, so a screen
// that failed to open is not listed as still missing.
QStringList g_shot;  // screens with a picture

void save(QWidget& window, const QString& name) {
    // Pending events are handled first so that layouts and repaints queued by the caller's last
    // changes show in the grabbed image.
    QApplication::processEvents();
    const QString file = QDir(g_out).filePath(name + QStringLiteral(".png"));
    // grab() renders the widget into a pixmap; the saved file's name is printed on stdout so the
    // caller can collect it.
    if (window.grab().save(file)) {
        std::printf("%s\n", qPrintable(file));
    } else {
        std::fprintf(stderr, "velmora-pictures: could not write %s\n", qPrintable(file));
        ++g_failed;
    }
}

// Events handled until `busy` is over (a window reading in the background), a minute at most.
void settle(const std::function<bool()>& busy) {
    QElapsedTimer waited;
    waited.start();
    // Each pass waits up to 100 ms for an event instead of spinning; after 60000 ms the loop gives
    // up without an error and the window is pictured as it stands.
    while (busy() && waited.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
}

void pressKey(QWidget* target, int key) {
    // A single press with no modifiers and no matching release, delivered synchronously to
    // `target`.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
}

// Opens a registered screen as the program does (modally); once it shows, `prepare` runs on
// it, the picture is taken and the window closed.
template <class Screen>
void shootScreen(const ScreenContext& context, const QString& name,
                 const typename Screen::Args& args = {},
                 std::function<void(QWidget&)> prepare = {}) {
    // The screen's registered name, used both for the coverage list and in the error message.
    const QString screen = screenName<Screen>();
    g_shot << screen;
    bool taken = false;
    // Because the screen opens modally, open() only returns after the window closes, so this 50 ms
    // timer is started beforehand and ticks inside the window's own event loop.
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* window = QApplication::activeModalWidget();
        // `taken` stops a later tick from picturing the same window twice or some other modal
        // window that shows afterwards.
        if (!window || taken)
            return;
        taken = true;
        if (prepare)
            prepare(*window);
        save(*window, name);
        // Rejecting a dialog ends its modal loop, so open() returns; any other window is closed
        // instead.
        if (auto* dialog = qobject_cast<QDialog*>(window))
            dialog->reject();
        else
            window->close();
    });
    poll.start();
    ScreenRegistry::open<Screen>(context, args);
    // If no modal window appeared while open() ran, no picture exists, so the screen counts as a
    // failure.
    if (!taken) {
        std::fprintf(stderr, "velmora-pictures: %s did not open\n", qPrintable(screen));
        ++g_failed;
    }
}

// Runs the search over every date (the demo's requests are older than today), as F6 does.
void runSearch(QWidget& window) {
    // The all-dates box is found by its Thai label, so any checkbox with that text on the window
    // is ticked.
    for (QCheckBox* box : window.findChildren<QCheckBox*>())
        if (box->text() == QStringLiteral("ทุกวันที่"))
            box->setChecked(true);
    // F6 goes to the widget with focus, as a user's key press would, or to the window itself when
    // nothing has focus.
    QWidget* focus = window.focusWidget() ? window.focusWidget() : &window;
    pressKey(focus, Qt::Key_F6);
    QApplication::processEvents();
}

// The request form filled with long Thai texts on each of its pages, at two screen sizes.
void shootRequestForm(DataModule& dm, Interaction& ui) {
    g_shot << screenName<screens::RequestForm>();
    // The first performer code in the set-up table, used to complete the request's required
    // fields.
    const QString performer =
        scalar(dm.db(), "SELECT ID_CODE FROM id_setup WHERE ID_TYPE = 'PER_CODE' LIMIT 1")
            .toString();
    RequestForm form(dm, ui);
    RequestFormLogic& l = form.logic();
    // A new request filled by the shared valid-request helper first; the lines below then
    // overwrite chosen fields with long texts.
    l.add();
    test::fillValidRequest(l, performer);
    // Long Thai texts in every box that has room for them.
    l.setText("PAP_NO", "P2567/0012");
    l.setText("TITLE_CODE", "02");
    // Run after the title code, as when the user leaves the title box.
    l.identity().leaveTitle();
    l.setText("FIRST_NAME", "พรรณิภาภรณ์");
    l.setText("LAST_NAME", "ศรีสุวรรณวงศ์ไพบูลย์");
    l.setText("HN_NO", "HN-6612345");
    l.setText("ADDRESS", "123/45 ถนนเชียงใหม่-ลำปาง");
    l.setText("MOO_NO", "12");
    l.setText("TEL_NO", "053-123456, 081-2345678");
    l.setText("LAB_SHORT", "ศูนย์วิทยาศาสตร์การแพทย์ที่ 1 เชียงใหม่");
    // The integer arguments are row numbers within each item list of the request.
    l.setItemNote(RequestItems::Specimen, 1, "ปากมดลูกอักเสบเล็กน้อย");
    l.setItemTicked(RequestItems::CtrlCh, 2, true);
    l.setItemNote(RequestItems::CtrlCh, 2, "5 ปี");
    l.setItemTicked(RequestItems::Treat, 3, true);
    l.setText("CLINICAL_DX", "Checkup Screening ตกขาวมีกลิ่น ปวดท้องน้อยเป็นบางครั้ง");
    l.choices().choosePrevPap("C");
    l.setDateText("PREV_PAP_DATE", "12/03/2565");
    l.setText("PREV_PAP_NO", "12345-1-00000007 (P/65)");
    l.setText("PREV_RESULT",
              "Epithelial cell abnormalities : Trichomonas spp. and Bacterial vaginosis");
    // Two sizes times pages 0 to 4 make ten pictures, named for example
    // RequestForm-1920x1080-page4.
    for (const QSize size : {QSize(1280, 800), QSize(1920, 1080)}) {
        form.resize(size);
        form.show();
        for (int page = 0; page < 5; ++page) {
            l.setPage(page);
            // Redrawn from the logic after each page change so the picture shows that page's
            // values.
            form.refresh();
            save(form, QStringLiteral("RequestForm-%1x%2-page%3")
                           .arg(size.width())
                           .arg(size.height())
                           .arg(page));
        }
    }
}

// The result form with a request of the demo: a new result, category 200 with ticked items and
// long Thai texts; then the same in self-read mode with the laboratory list.
void shootResultForm(DataModule& dm, Interaction& ui) {
    g_shot << screenName<screens::ResultForm>();
    // The first request that has no pap_lab row, so the form starts with no result yet.
    const QString request =
        scalar(dm.db(),
               "SELECT t.TR_NO FROM pap_tran t WHERE NOT EXISTS (SELECT 1 FROM pap_lab l "
               "WHERE l.TR_NO = t.TR_NO) LIMIT 1")
            .toString();
    const QString staff =
        scalar(dm.db(), "SELECT ID_CODE FROM id_setup WHERE ID_TYPE = 'LAB_CODE' LIMIT 1")
            .toString();
    // A fresh form for each mode so that nothing entered in one mode carries into the other.
    for (const bool selfRead : {false, true}) {
        ResultForm form(dm, ui);
        ResultFormLogic& l = form.logic();
        if (selfRead)
            l.openSelfRead(request, "C/2567-0012");
        else
            l.loadRequest(request);
        l.setText("CYTO_NO", "L67-01234");
        l.setAdequacy("010");
        l.setText("ADEQUACY_PRESENCE", "012");
        l.setCategory("200");
        // Rows 0, 2 and 5 of the sub-items are ticked; row 2 then also gets a free text.
        for (const qsizetype row : {0, 2, 5})
            l.toggleItem(BethesdaSelections::SubItems, row);
        l.setItemOther(BethesdaSelections::SubItems, 2, "เซลล์ผิดปกติบริเวณปากมดลูกด้านซ้าย");
        l.toggleItem(BethesdaSelections::Limits, 1);
        l.setItemOther(BethesdaSelections::Limits, 1, "มีเลือดปนมาก");
        // Run after the category and items are set, before the comment box is filled by hand.
        l.suggestRecommendation();
        l.setText("COMMENT_DESC", "ควรส่งตรวจ Colposcopy ภายใน 4 สัปดาห์ และนัดติดตามผลที่โรงพยาบาลชุมชน");
        l.setStaff(ResultFormLogic::Staff::Screener, staff);
        l.setDateText("REPORT_DATE", "14/06/2567");
        for (const QSize size : {QSize(1280, 800), QSize(1920, 1080)}) {
            form.resize(size);
            form.show();
            form.refresh();
            // Names such as ResultForm-1280x800 and ResultForm-selfread-1920x1080; the empty
            // QString leaves no gap.
            save(form, QStringLiteral("ResultForm%1-%2x%3")
                           .arg(selfRead ? QStringLiteral("-selfread") : QString())
                           .arg(size.width())
                           .arg(size.height()));
        }
    }
}

// The VIA form with a screening filled with Thai texts and the abnormal example drawn, each page.
void shootViaForm(DataModule& dm, Interaction& ui) {
    g_shot << screenName<screens::ViaForm>();
    ViaForm form(dm, ui);
    ViaFormLogic& l = form.logic();
    l.add();
    l.setText("VIA_NO", "V2567/0042");
    l.setText("FIRST_NAME", "พรรณิภาภรณ์");
    l.setText("LAST_NAME", "ศรีสุวรรณวงศ์ไพบูลย์");
    l.setText("ID_NO", "1101700203450");
    l.setText("BIRTH_YEAR", "2520");
    // Called after the birth year is typed, as when the user leaves that box.
    l.leaveBirthYear();
    l.setText("ADDRESS", "123/45 ถนนเชียงใหม่-ลำปาง");
    l.setText("TEL_NO", "053-123456");
    l.setText("PV_RESULT", "2");
    l.setText("VIA_RESULT", "2");
    l.setText("CRYO_STATE", "2");
    l.setText("REMARK", "รอยโรคสีขาวขุ่นบริเวณ 2 นาฬิกา ขนาดประมาณ 5 มม.");
    // Draws the form's abnormal example on the diagram before any page is pictured.
    l.abnormalExample();
    for (const QSize size : {QSize(1280, 800), QSize(1920, 1080)}) {
        form.resize(size);
        form.show();
        // Three pages at each of two sizes: ViaForm-1280x800-page0 up to ViaForm-1920x1080-page2.
        for (int page = 0; page < 3; ++page) {
            form.pages()->setCurrentIndex(page);
            form.refresh();
            save(form, QStringLiteral("ViaForm-%1x%2-page%3")
                           .arg(size.width())
                           .arg(size.height())
                           .arg(page));
        }
    }
}

// The follow-up window for a woman of the demo, and its two dialogs as they open.
void shootFollowUp(DataModule& dm, Interaction& ui, const QString& request) {
    g_shot << screenName<screens::FollowUpForm>();
    FollowUpForm form(dm, ui);
    form.resize(1280, 800);
    form.show();
    // The request is loaded after show(), then refresh() brings the widgets up to date before the
    // first picture.
    form.logic().takeRequest(request);
    form.refresh();
    save(form, QStringLiteral("FollowUpForm-1280x800"));
    // Replaces running the dialog: it sizes the dialog to 900 pixels wide at its preferred height,
    // shows and pictures it, names the file from the title passed in at the call, and returns
    // false.
    form.runDialog = [](QDialog& d) {
        d.resize(900, d.sizeHint().height());
        d.show();
        save(d, d.windowTitle() == QStringLiteral("เพิ่มรายการส่งต่อ")
                    ? QStringLiteral("ReferralDialog")
                    : QStringLiteral("TreatmentDialog"));
        return false;
    };
    // The referral dialog opens only if the logic agrees to start a new referral; the started
    // referral is cancelled once it is pictured.
    if (form.logic().startAddReferral()) {
        form.showReferral(QStringLiteral("เพิ่มรายการส่งต่อ"));
        form.logic().cancelReferral();
    }
    if (form.logic().startAddActivity())
        form.showTreatment(QStringLiteral("เพิ่มรายการติดตาม"));
}

// A printout as a PDF file and as pictures of its pages (the first `pages` at most).
void shootLayout(const ReportLayout& layout, const QString& name, int pages = 100) {
    // The PDF holds every page; only the pictures are limited by `pages`.
    layout.writePdf(QDir(g_out).filePath(name + QStringLiteral(".pdf")));
    constexpr double dpi = 110;
    const PageSetup& ps = layout.pageSetup();
    for (int p = 0; p < qMin(pages, layout.pageCount()); ++p) {
        // Paper sizes are in millimetres: divided by 25.4 for inches, times 110 dpi; a 210 mm wide
        // page gives 909 pixels.
        QImage image(int(ps.paperWidth() / 25.4 * dpi), int(ps.paperHeight() / 25.4 * dpi),
                     QImage::Format_RGB32);
        // 110 dots per inch over 0.0254 metres per inch is 4330.7, rounded to 4331 dots per metre,
        // so viewers show the picture at its paper size.
        image.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
        image.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
        image.fill(Qt::white);
        QPainter painter(&image);
        layout.paintPage(painter, p);
        painter.end();
        const QString file =
            QDir(g_out).filePath(QStringLiteral("%1-page%2.png").arg(name).arg(p + 1));
        image.save(file);
        std::printf("%s\n", qPrintable(file));
    }
}

// The export window with the requests of the unit with the most, the target group ticked, and
// the summary of an export of the first of them and of their results.
void shootExport(DataModule& dm, Interaction& ui) {
    using namespace velmora::exchange;
    g_shot << screenName<screens::ExportForm>();
    // The hospital code with the most requests in pap_tran; the same query picks the unit of the
    // Pap analyses.
    const QString unit = scalar(dm.db(),
                                "SELECT HOSPITAL_CODE FROM pap_tran GROUP BY HOSPITAL_CODE "
                                "ORDER BY count(*) DESC LIMIT 1")
                             .toString();
    ExportForm form(dm, ui);
    form.resize(1280, 800);
    form.show();
    form.choose(ExportSet::Requests);
    ExportForm::Page& page = form.page(ExportSet::Requests);
    // If the unit list lacks that code, it is added with the code as both text and data so
    // findData finds it next line.
    if (page.unit->findData(unit) < 0)
        page.unit->addItem(unit, unit);
    page.unit->setCurrentIndex(page.unit->findData(unit));
    form.search(ExportSet::Requests);
    // The search is run for the chosen unit before an entry of the result is ticked.
    form.tick(ExportSet::Requests, 2);
    save(form, QStringLiteral("ExportForm-1280x800"));

    for (const ExchangeKind kind : {ExchangeKind::Pap, ExchangeKind::Cyto}) {
        const bool pap = kind == ExchangeKind::Pap;
        // At most 40 records of each kind, in key order, fill the summary; their display columns
        // are added before it counts them.
        MemData records(pap ? LayoutId::PapTran : LayoutId::PapLab);
        SqlQuery q(dm.db(),
                   pap ? QStringLiteral("SELECT * FROM pap_tran ORDER BY TR_NO LIMIT 40")
                       : QStringLiteral("SELECT * FROM pap_lab ORDER BY TRAN_NO LIMIT 40"));
        q.exec();
        while (q.next())
            records.appendRecord(q.record());
        fillDisplayColumns(records, dm);
        ExportSummary summary(kind);
        summary.addRecords(records, dm);
        const ExportSet set = pap ? ExportSet::Requests : ExportSet::Cytology;
        // The unit is set on the logic's selection so the heading built next names that unit.
        form.logic().page(set).selection().unit = unit;
        const Report report = summary.report(form.logic().heading(set, records.rowCount()),
                                             ExportSummary::siteLine(kind, dm), Clock::now());
        // Only the first two pages are pictured; the PDF has the whole summary.
        shootLayout(
            ReportLayout::of(report),
            pap ? QStringLiteral("RequestExportSummary") : QStringLiteral("ResultExportSummary"),
            2);
    }
}

// The verification screen of each verified kind, for a file of the demo's first records of the
// kind read back; the first with conflicts to show the warning.
void shootImportVerification(DataModule& dm) {
    using namespace velmora::exchange;
    g_shot << screenName<screens::ImportFile>();
    QTemporaryDir folder;
    SilentProgress quiet;
    bool first = true;
    for (const ExchangeKindDefinition& kind : exchangeKinds()) {
        // Kinds with no verification screen are passed over and get no picture.
        if (!kind.import.verification)
            continue;
        const QString& screen = kind.import.verification->screen;
        g_shot << screen;
        const ExportTable& table = kind.exportTable;
        QStringList keys;
        // The key, table and order come from the kind's export table, so each kind exports its own
        // first 40 keys.
        SqlQuery q(dm.db(), QStringLiteral("SELECT %1 FROM %2 ORDER BY %3 LIMIT 40")
                                .arg(table.key, table.table, table.orderBy));
        q.exec();
        while (q.next())
            keys << q.value(0).toString();
        // The export marks them; the picture's database is thrown away afterwards.
        const QString file = RecordExport(dm, kind.kind)
                                 .run(keys, dm.site().orgCode(), {}, quiet, folder.path())
                                 ->mainFile;
        const ImportFiles files = readImportFiles(dm, file, kind.kind);
        // The read-back records are compared with the database; since they came from it, they
        // would normally all count as the same.
        ImportCounts counts = classify(dm, files);
        if (first) {
            // Only the first kind's counts are changed: two records move from same to conflict so
            // its picture shows the warning.
            counts.same -= 2;
            counts.conflict += 2;
            first = false;
        }
        ImportVerifyDialog dialog(kind.kind, counts, *files.records);
        dialog.show();
        save(dialog, screen);
    }
}

// Each Pap smear analysis on the demo with all dates, a summary with the requests of its first
// row (the adequacy and category reports: the breakdown of their first row and its first row's
// requests).
// The load from the 43-file export over fictitious files: women of the register moved house,
// new women, and a person skipped for each reason.
void shootPopulationLoad(const ScreenContext& context) {
    QTemporaryDir dir;
    // Builds a 13-digit number from `n`: "49" and `n` padded to ten digits, then a check digit.
    // For n = 1, "490000000001" weighs 4×13 + 9×12 + 1×2 = 162; 162 mod 11 is 8, and (11 − 8) mod
    // 10 gives the digit 3.
    const auto cid = [](int n) {
        const QString first = QStringLiteral("49%1").arg(n, 10, 10, QLatin1Char('0'));
        int sum = 0;
        for (int i = 0; i < 12; ++i)
            sum += first[i].digitValue() * (13 - i);
        return first + QString::number((11 - sum % 11) % 10);
    };
    // Every line carries the same update time, taken from the program's clock.
    const QString updated = Clock::now().toString(QStringLiteral("yyyyMMddHHmmss"));
    QString person = QStringLiteral(
        "HOSPCODE|CID|PID|HID|PRENAME|NAME|LNAME|HN|SEX|BIRTH|TYPEAREA|"
        "DISCHARGE|TELEPHONE|MOBILE|D_UPDATE\n");
    const auto line = [&](const QString& id, const QString& hid, const QString& prename,
                          const QString& name, const QString& last, const QString& sex,
                          const QString& birth, const QString& area, const QString& discharge) {
        // Fields follow the header's order; PID is the last four digits of the ID, HN and
        // TELEPHONE stay empty and MOBILE is the same number on every line.
        person += QStringList{"10999", id,   id.right(4), hid, prename,      name,   last, "", sex,
                              birth,   area, discharge,   "",  "0812345678", updated}
                      .join('|') +
                  '\n';
    };
    // Three women already in the register, with birth dates, become lines under house 2 with their
    // stored names and birth dates.
    SqlQuery stored(context.dm.db(),
                    QStringLiteral("SELECT ID_NO, FIRST_NAME, LAST_NAME, BIRTH_DATE "
                                   "FROM pop_tran WHERE BIRTH_DATE IS NOT NULL "
                                   "ORDER BY POP_NO LIMIT 3"));
    stored.exec();
    while (stored.next())
        line(stored.text("ID_NO"), "2", "005", stored.text("FIRST_NAME"), stored.text("LAST_NAME"),
             "2", dateFromDb(stored.value("BIRTH_DATE")).toString("yyyyMMdd"), "1", "9");
    const QStringList names{"กาญจนา", "จันทร์เพ็ญ", "ดวงใจ", "ทองพูน", "นวลจันทร์", "บุญมี"};
    // Six people not in the register: houses and title codes alternate, birth years run 1970, 1973
    // up to 1985, and the sixth gets type area 3 instead of 1.
    for (int i = 0; i < names.size(); ++i)
        line(cid(i + 1), QString::number(1 + i % 2), i % 2 ? "004" : "005", names[i],
             QStringLiteral("ทดลองใจ"), "2",
             QStringLiteral("19%1").arg(70 + i * 3) + QStringLiteral("0315"), i == 5 ? "3" : "1",
             "9");
    // Each of these five lines differs from a regular line in one field: sex, discharge, type
    // area, the check digit or the birth year.
    line(cid(20), "1", "003", "สมชาย", "ทดลองใจ", "1", "19750101", "1", "9");
    line(cid(21), "1", "005", "สมศรี", "ย้ายไป", "2", "19750101", "1", "2");
    line(cid(22), "1", "005", "มาลัย", "นอกเขต", "2", "19750101", "4", "9");
    // The check digit of cid(23) is 4; replacing it with 0 gives a number whose check digit no
    // longer matches.
    line(cid(23).left(12) + "0", "1", "005", "บุษบา", "เลขผิด", "2", "19750101", "1", "9");
    line(cid(24), "1", "005", "ลำดวน", "สูงวัย", "2", "19400101", "1", "9");
    // Two houses, HID 1 and 2, the only house numbers used on the person lines.
    const QString home = QStringLiteral(
        "HOSPCODE|HID|HOUSE|VILLAGE|TAMBON|AMPUR|CHANGWAT\n"
        "10999|1|12/1|03|01|01|50\n10999|2|45|12|01|01|50\n");
    // Writes the text as UTF-8 and returns the full path for the dialog to read.
    const auto write = [&](const QString& name, const QString& text) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(text.toUtf8());
        return f.fileName();
    };
    const QString personPath = write("PERSON.txt", person), homePath = write("HOME.txt", home);
    // Each call makes a prepare step that loads both files, runs the check and selects row `kind`
    // of the counts table, so one dialog shows each group of people in turn.
    const auto show = [&](int kind) {
        return [=](QWidget& window) {
            auto* dialog = dynamic_cast<PopulationLoadDialog*>(&window);
            // The prepare step does nothing if the modal window is not the load dialog.
            if (!dialog)
                return;
            dialog->logic().setPersonPath(personPath);
            dialog->logic().setHomePath(homePath);
            dialog->logic().check();
            dialog->refresh();
            dialog->counts()->setCurrentCell(kind, 0);
        };
    };
    shootScreen<screens::PopulationLoadDialog>(context, "PopulationLoadDialog-new", {}, show(0));
    shootScreen<screens::PopulationLoadDialog>(context, "PopulationLoadDialog-updated", {},
                                               show(1));
    shootScreen<screens::PopulationLoadDialog>(
        context, "PopulationLoadDialog-skipped", {},
        show(PopulationLoadDialogLogic::FirstSkip + int(PersonSkip::OutsideAges)));
}

void shootPapAnalyses(DataModule& dm, Interaction& ui) {
    g_shot << screenName<screens::PapAnalysisForm>();
    const QString unit = scalar(dm.db(),
                                "SELECT HOSPITAL_CODE FROM pap_tran GROUP BY HOSPITAL_CODE "
                                "ORDER BY count(*) DESC LIMIT 1")
                             .toString();
    // Each report runs on a new form; a report whose run() returns false gets no picture.
    for (const char* report :
         {"pap_list1", "pap_list2", "pap_list2_2", "pap_list4", "pap_list5", "pap_list6",
          "pap_list7", "pap_list8", "pap_list9", "pap_list10", "pap_spec", "pap_refer", "pap_fu"}) {
        PapAnalysisForm form(dm, ui);
        PapReportRun run;
        run.reportName = QString::fromLatin1(report);
        run.reportTitle = QStringLiteral("รายงาน ") + run.reportName;
        run.reportYear = 2565;
        // Only pap_spec is limited to the unit with the most requests; the others cover every
        // unit.
        if (run.reportName == QLatin1String("pap_spec"))
            run.criteria.hospital = unit;
        form.resize(1280, 800);
        if (!form.run(run))
            continue;
        form.show();
        settle([&form] { return form.busy(); });
        if (form.summary()->rowCount() > 1)
            form.summary()->setCurrentCell(0, 0);
        // Waited for again because selecting a summary row may start another background read
        // before the breakdown can be chosen.
        settle([&form] { return form.busy(); });
        // The breakdown row is chosen only when that table is visible and holds more than one row.
        if (form.breakdown()->isVisible() && form.breakdown()->rowCount() > 1)
            form.breakdown()->setCurrentCell(0, 0);
        save(form, QStringLiteral("PapAnalysisForm-") + run.reportName);
    }
}

// The report selector on each tab, and on the summary with its year in place of the dates.
void shootReportSelector(const ScreenContext& context) {
    // Returns a prepare step that sizes the selector, switches to tab `tab` and selects row `row`
    // of the list on that tab.
    const auto choose = [](int tab, int row) {
        return [tab, row](QWidget& window) {
            window.resize(1280, 800);
            auto* tabs = window.findChild<QTabWidget*>();
            tabs->setCurrentIndex(tab);
            tabs->currentWidget()->findChild<QListWidget*>()->setCurrentRow(row);
        };
    };
    shootScreen<screens::ReportSelector>(context, "ReportSelector-pap", {}, choose(0, 0));
    // Rows 10 and 11 of the first tab give the summary picture and the referrals picture.
    shootScreen<screens::ReportSelector>(context, "ReportSelector-pap-summary", {}, choose(0, 10));
    shootScreen<screens::ReportSelector>(context, "ReportSelector-pap-referrals", {},
                                         choose(0, 11));
    shootScreen<screens::ReportSelector>(context, "ReportSelector-via", {}, choose(1, 5));
    shootScreen<screens::ReportSelector>(context, "ReportSelector-hpv", {}, choose(3, 5));
}

// Charts with long Thai labels and with short ones: on screen beside nothing, and printed on a
// page under a summary line.
void shootCharts() {
    ChartData categories;
    categories.title = QStringLiteral("ผลทางเซลล์วิทยา แยกตาม General Categorization");
    categories.labels = {QStringLiteral("Negative for intraepithelial lesion or malignancy"),
                         QStringLiteral("Epithelial cell abnormality"),
                         QStringLiteral("Other : endometrial cells"), QStringLiteral("ไม่ระบุ")};
    // These four values add up to 1,626, as do the three of the pie chart; the printed summary
    // line below uses that total.
    categories.values = {1523, 87, 12, 4};
    ChartData months;
    months.title = QStringLiteral("จำนวนผู้รับบริการตรวจ VIA แยกรายเดือน");
    months.labels = {QStringLiteral("ม.ค. 67"), QStringLiteral("ก.พ. 67"),
                     QStringLiteral("มี.ค. 67"), QStringLiteral("เม.ย. 67"),
                     QStringLiteral("พ.ค. 67"), QStringLiteral("มิ.ย. 67")};
    // The zero month shows how an empty bar is drawn.
    months.values = {42, 38, 51, 12, 0, 27};
    ChartData adequacy;
    adequacy.kind = ChartData::Kind::Pie;
    adequacy.title = QStringLiteral("Specimen Adequacy");
    adequacy.labels = {QStringLiteral("Satisfactory for evaluation"),
                       QStringLiteral("Unsatisfactory for evaluation"), QStringLiteral("ไม่ระบุ")};
    adequacy.values = {1580, 40, 6};
    // Gives the on-screen pictures the names ChartView-1 to ChartView-3, in the order of the list.
    int n = 0;
    for (const ChartData& data : {categories, months, adequacy}) {
        ChartView view;
        view.resize(640, 420);
        view.setChart(data);
        view.show();
        save(view, QStringLiteral("ChartView-%1").arg(++n));
    }
    Report report;
    report.title = QStringLiteral("แผนภูมิ");
    report.pageHeader.height = 12;
    // The header text is 190 wide, the same width as each band's summary line.
    report.pageHeader.text(0, 0, 190, 8, QStringLiteral("แผนภูมิของรายงาน"),
                           ReportFont::of(18, true));
    for (const ChartData& data : {categories, months, adequacy}) {
        // A 95-high band per chart: the summary line takes 0 to 7 and the chart starts at 8 and is
        // 85 high, so it ends at 93, inside the band.
        ReportBand& band = report.addDetail(95);
        band.text(0, 0, 190, 7, QStringLiteral("รวม 1,626 ราย"));
        band.chart(10, 8, 170, 85, data);
    }
    shootLayout(ReportLayout::of(report), QStringLiteral("ReportChart"));
}

// Each VIA analysis on the demo with all dates, a summary with the screenings of its first row;
// the printouts of the list, of a count report with its chart and of an empty report.
void shootViaAnalyses(DataModule& dm, Interaction& ui) {
    g_shot << screenName<screens::ViaAnalysisForm>();
    for (const QString& report : ViaAnalysis::reportNames()) {
        ViaAnalysisForm form(dm, ui);
        ViaReportRun run;
        run.reportName = report;
        run.reportTitle = QStringLiteral("รายงาน ") + report;
        form.resize(1280, 800);
        if (!form.run(run))
            continue;
        form.show();
        settle([&form] { return form.busy(); });
        if (form.summary()->rowCount() > 1)
            form.summary()->setCurrentCell(0, 0);
        save(form, QStringLiteral("ViaAnalysisForm-") + report);
        // Only these three reports are also printed, two pages at most each.
        if (report == QLatin1String("via_list1") || report == QLatin1String("via_result") ||
            report == QLatin1String("via_month"))
            shootLayout(ReportLayout::of(form.logic().printout(false)),
                        QStringLiteral("ViaAnalysisForm-print-") + report, 2);
    }
    // This form is never shown; only its printout is pictured, with no page limit.
    ViaAnalysisForm empty(dm, ui);
    ViaReportRun none;
    none.reportName = QStringLiteral("via_result");
    none.reportTitle = QStringLiteral("รายงานผู้รับบริการ แยกตามผลการตรวจ VIA");
    none.allDates = false;
    // Dates limited to the single day 1 January 1990, a period the printout is expected to find
    // empty.
    none.dateFrom = none.dateTo = QDate(1990, 1, 1);
    if (empty.run(none)) {
        settle([&empty] { return empty.busy(); });
        shootLayout(ReportLayout::of(empty.logic().printout(false)),
                    QStringLiteral("ViaAnalysisForm-print-empty"));
    }
}

// The HPV analyses on the demo over every date: the list, the results with their pie and the
// tests of the positive row, the months with their bars, and the printouts of both charts.
void shootHpvAnalyses(DataModule& dm, Interaction& ui) {
    g_shot << screenName<screens::HpvAnalysisForm>();
    // Each report comes with the summary row to select; -1 means no row is selected and no
    // printout is made.
    for (const auto& [report, row] : {std::pair{"hpv_list1", -1}, std::pair{"hpv_list2", 3},
                                      std::pair{"hpv_list3", 0}, std::pair{"hpv_list7", 0}}) {
        HpvAnalysisForm form(dm, ui);
        HpvReportRun run;
        run.reportName = QString::fromLatin1(report);
        run.reportTitle = reportEntry(run.reportName)->title;
        form.resize(1280, 800);
        if (!form.run(run))
            continue;
        form.show();
        settle([&form] { return form.busy(); });
        // The row is selected only if the summary holds it.
        if (row >= 0 && form.summary()->rowCount() > row)
            form.summary()->setCurrentCell(row, 0);
        save(form, QStringLiteral("HpvAnalysisForm-") + run.reportName);
        if (row >= 0)
            shootLayout(ReportLayout::of(form.logic().printout(false)),
                        QStringLiteral("HpvAnalysisForm-print-") + run.reportName, 2);
    }
}

// The recall list of this year with the first pages of its visiting list, and the programme
// indicators of this year with the women behind coverage and the printed summary; the third
// tab of the selector on both.
void shootProgrammeReports(const ScreenContext& context, DataModule& dm, Interaction& ui) {
    g_shot << screenName<screens::RecallListForm>()
           << screenName<screens::ProgrammeIndicatorsForm>();
    // The year in the Thai Buddhist era, 543 years ahead of the Gregorian year, which is what the
    // run takes.
    const int year = Clock::today().year() + 543;
    RecallListForm recall(dm, ui);
    recall.resize(1280, 800);
    if (recall.run(RecallRun{year, QString(), 5, {}})) {
        recall.show();
        settle([&recall] { return recall.busy(); });
        save(recall, QStringLiteral("RecallListForm"));
        shootLayout(ReportLayout::firstPages(recall.logic().printout(), 2),
                    QStringLiteral("RecallList-print"), 2);
    }
    ProgrammeIndicatorsForm indicators(dm, ui);
    indicators.resize(1280, 800);
    if (indicators.run(
            IndicatorRun{QDate(year - 543, 1, 1), QDate(year - 543, 12, 31), QString(), year, 5})) {
        indicators.show();
        settle([&indicators] { return indicators.busy(); });
        indicators.summary()->setCurrentCell(0, 0);
        save(indicators, QStringLiteral("ProgrammeIndicatorsForm"));
        // Selecting row 2 brings up the women behind that indicator for the referred picture.
        indicators.summary()->setCurrentCell(2, 0);
        save(indicators, QStringLiteral("ProgrammeIndicators-referred"));
        shootLayout(ReportLayout::of(indicators.logic().printout(false)),
                    QStringLiteral("ProgrammeIndicators-print"));
        // Only the first page of the printout with its detail is pictured and written.
        shootLayout(ReportLayout::firstPages(indicators.logic().printout(true), 1),
                    QStringLiteral("ProgrammeIndicators-print-referred"));
    }
    const auto choose = [](int row) {
        return [row](QWidget& window) {
            window.resize(1280, 800);
            auto* tabs = window.findChild<QTabWidget*>();
            tabs->setCurrentIndex(2);
            tabs->currentWidget()->findChild<QListWidget*>()->setCurrentRow(row);
        };
    };
    // Rows 0 to 3 of the third tab give ReportSelector-followup-1 to ReportSelector-followup-4.
    for (int row = 0; row < 4; ++row)
        shootScreen<screens::ReportSelector>(
            context, QStringLiteral("ReportSelector-followup-%1").arg(row + 1), {}, choose(row));
}

// The safety net of abnormal results with its defaults, and its printout's first pages.
void shootSafetyNet(DataModule& dm, Interaction& ui) {
    g_shot << screenName<screens::SafetyNetForm>();
    SafetyNetForm form(dm, ui);
    // 1320 pixels wide, unlike the 1280 of the other report windows.
    form.resize(1320, 800);
    // Run with default arguments; if run() returns false, neither this nor the recent printout is
    // made.
    if (!form.run({}))
        return;
    form.show();
    settle([&form] { return form.busy(); });
    save(form, QStringLiteral("SafetyNetForm"));
    shootLayout(ReportLayout::of(form.logic().printout()), QStringLiteral("SafetyNet-print"), 2);
    // The results of the last months of the demo: a short list whole, with its chart.
    const QDate last = dateFromDb(scalar(dm.db(), "SELECT MAX(REPORT_DATE) FROM pap_lab"));
    SafetyNetForm recent(dm, ui);
    screens::SafetyNetForm::Args recentArgs;
    // From four months before that date; this form is never shown, only printed.
    recentArgs.from = last.addMonths(-4);
    if (recent.run(recentArgs)) {
        settle([&recent] { return recent.busy(); });
        shootLayout(ReportLayout::of(recent.logic().printout()),
                    QStringLiteral("SafetyNet-print-recent"));
    }
}

// Laboratory quality on the demo over all dates: each level with the results of its first row,
// the printed table with its chart and the printed results of a row.
void shootLabQuality(DataModule& dm, Interaction& ui) {
    g_shot << screenName<screens::LabQualityForm>();
    LabQualityForm form(dm, ui);
    form.resize(1280, 800);
    if (!form.run(labQualityRunOf({})))
        return;
    form.show();
    settle([&form] { return form.busy(); });
    for (QualityLevel level : kQualityLevels) {
        // The level's enum value is used as the combo index, so the combo's order must follow
        // kQualityLevels.
        form.levels()->setCurrentIndex(int(level));
        // The first row is selected only when the table holds more than two rows.
        if (form.table()->rowCount() > 2)
            form.table()->setCurrentCell(0, 0);
        const QString key = LabQualityFormLogic::reportKey(level);
        save(form, QStringLiteral("LabQuality-") + key);
        // Only the screener and laboratory levels are printed.
        if (level == QualityLevel::Screener || level == QualityLevel::Laboratory)
            shootLayout(ReportLayout::of(form.logic().printout(false)),
                        QStringLiteral("LabQuality-print-") + key);
    }
    // The second chart choice is pictured once, after the last level has been set.
    form.chartChoice()->setCurrentIndex(1);
    save(form, QStringLiteral("LabQuality-unsatisfactory-chart"));
    shootLayout(ReportLayout::of(form.logic().printout(true)),
                QStringLiteral("LabQuality-print-results"), 2);
}

// The printouts of the Pap smear analyses: each summary and a drill-down as pages, and the
// request list of every request in its paged preview with its first two pages.
void shootPapPrintouts(DataModule& dm, Interaction& ui) {
    for (const char* report : {"pap_list1", "pap_list2", "pap_list2_2", "pap_list4", "pap_list6",
                               "pap_list9", "pap_list10", "pap_spec", "pap_refer", "pap_fu"}) {
        // The logic is used without a window: only printouts are made here.
        PapAnalysisFormLogic form(dm, ui);
        PapReportRun run;
        run.reportName = QString::fromLatin1(report);
        run.reportTitle = QStringLiteral("รายงาน ") + run.reportName;
        run.reportYear = 2565;
        if (!form.runReport(run))
            continue;
        // The staff report prints the requests of its first row, the category report the
        // breakdown of its first row as well as itself.
        QVector<PrintLevel> levels{PrintLevel::Report};
        // showRequestsOf(0) is only called for these two reports; if it fails, the report itself
        // is printed as usual.
        if (run.reportName == QLatin1String("pap_list6") && form.showRequestsOf(0))
            levels = {PrintLevel::Requests};
        // The category report keeps its own printout and adds the breakdown after it.
        if (run.reportName == QLatin1String("pap_list10") && form.showRequestsOf(0))
            levels << PrintLevel::Breakdown;
        for (const PrintLevel level : levels) {
            // Names such as Print-pap_list1, Print-pap_list6-requests and
            // Print-pap_list10-breakdown.
            const QString name = QStringLiteral("Print-") + run.reportName +
                                 (level == PrintLevel::Requests    ? QStringLiteral("-requests")
                                  : level == PrintLevel::Breakdown ? QStringLiteral("-breakdown")
                                                                   : QString());
            const Report printout = form.printout(level);
            shootLayout(ReportLayout::firstPages(printout, 2), name);
            // The paged preview is pictured once, for the request list only.
            if (run.reportName == QLatin1String("pap_list1")) {
                PagedReportPreview preview(printout, ui);
                preview.resize(1000, 800);
                preview.show();
                save(preview, QStringLiteral("PagedReportPreview"));
            }
        }
    }
}

// The HPV test form on a demo test whose triage is open, its letter, the HPV search, and the
// client history of a woman with HPV tests.
void shootHpv(const ScreenContext& context, DataModule& dm, Interaction& ui) {
    g_shot << screenName<screens::HpvTestForm>() << screenName<screens::HpvResultLetter>();
    // The first test with result PHR in TR_NO order; the letter and the client history use the
    // same test.
    const QString test =
        scalar(dm.db(), "SELECT TR_NO FROM hpv_tran WHERE RESULT = 'PHR' ORDER BY TR_NO LIMIT 1")
            .toString();
    HpvTestForm form(dm, ui);
    form.logic().load(test);
    for (const QSize size : {QSize(1280, 800), QSize(1920, 1080)}) {
        form.resize(size);
        form.show();
        form.refresh();
        save(form, QStringLiteral("HpvTestForm-%1x%2").arg(size.width()).arg(size.height()));
    }
    shootLayout(ReportLayout::of(HpvResultLetter::build(dm, test)),
                QStringLiteral("HpvResultLetter"));
    // The woman's ID number from that test, passed as the client history dialog's argument.
    const QString woman =
        scalar(dm.db(), "SELECT ID_NO FROM hpv_tran WHERE TR_NO = ?", {test}).toString();
    shootScreen<screens::ClientHistoryDialog>(context, "ClientHistoryDialog-hpv", {woman});
    shootScreen<screens::HpvSearchDialog>(context, "HpvSearchDialog", {}, runSearch);
}

// The printed forms as PDF files and as pictures of their pages.
void shootPrintouts(DataModule& dm, const QString& request) {
    // Every printed form is written as a PDF with all its pages pictured.
    const auto shoot = [](const PrintedForm& form, const QString& name) {
        shootLayout(ReportLayout::of(form), name);
    };
    g_shot << screenName<screens::PrintBlankRequestForm>()
           << screenName<screens::PrintRequestForm>() << screenName<screens::PrintCytologyReport>();
    shoot(RequestFormPrintout::blank(PrintHeader::Programme, dm.site().titleAndName()),
          QStringLiteral("RequestFormPrintout-blank"));
    shoot(RequestFormPrintout::blank(PrintHeader::Facility, dm.site().titleAndName()),
          QStringLiteral("RequestFormPrintout-blank-facility"));
    shoot(RequestFormPrintout::filled(dm, request, PrintHeader::Programme),
          QStringLiteral("RequestFormPrintout-filled"));
    shoot(CytologyReportPrintout::build(dm, request, PrintHeader::Programme),
          QStringLiteral("CytologyReportPrintout"));
    shoot(CytologyReportPrintout::build(dm, request, PrintHeader::Facility),
          QStringLiteral("CytologyReportPrintout-facility"));

    // The VIA form of a demo screening, and of one with long Thai texts in every box and the
    // entry form's abnormal example on the diagram, written only for the picture.
    g_shot << screenName<screens::PrintViaForm>();
    // Whichever screening the database returns first, with no order given.
    const QString screening = scalar(dm.db(), "SELECT TR_NO FROM via_tran LIMIT 1").toString();
    shoot(ViaFormPrintout::build(dm, screening), QStringLiteral("ViaFormPrintout"));
    // The extra row below is written inside this transaction on the database.
    Transaction picture(dm.db());
    // The three placeholders are bound in order to HOSPITAL_NAME, REMARK and REFER_TO_HOS_NAME;
    // every other value is written into the statement.
    SqlQuery(dm.db(),
             "INSERT INTO via_tran (TR_NO, VIA_NO, TR_DATE, HOSPITAL_NAME, TITLE_NAME, "
             "FIRST_NAME, LAST_NAME, ID_NO, BIRTH_STRING, AGE, ADDRESS, MOO_NO, AREA_CODE, "
             "TEL_NO, VIA_STATUS, PV_RESULT, DBT_CANCER, SCJ_SEEN, PAP_DATE, IMG_L_SCJ, "
             "IMG_W_SCJ, IMG_T_SCJ, IMG_L_WHITE, IMG_W_WHITE, IMG_T_WHITE, IMG_L_HOLE, "
             "IMG_W_HOLE, IMG_T_HOLE, IMG_L_CANCER, IMG_W_CANCER, IMG_T_CANCER, VIA_RESULT, "
             "CRYO_STATE, REMARK, VIA_SUM, REFER_TO_HOS_NAME, REFER_REASON_A, REFER_OTH_GYN, "
             "REFER_REASON_B, REFER_OTH_NON_GYN, PERFORM_NAME, PAP_REPORT_DATE, PAP_OF_VIA) "
             "VALUES ('PICTURE-VIA', 'V2567/00123', '2024-06-03', ?, 'นางสาว', "
             "'พรรณิภาภรณ์วิไลลักษณ์', 'ศรีสุวรรณวงศ์ไพบูลย์ชัยมงคล', '3500000000019', "
             "'5 มี.ค. 2520', 47, '123/45 ถนนเชียงใหม่-ลำปาง', '12', '500101', "
             "'053-123456, 081-2345678', "
             "'2', '2', '2', '2', '2024-06-04', 3, 0, 8, 2, 5, 5, 9, 1, 3, 6, 3, 5, '2', '4', "
             "?, '3', ?, '4', 'มีก้อนที่ปีกมดลูกด้านขวา ขนาดประมาณ 5 เซนติเมตร กดเจ็บเล็กน้อย', "
             "'1', 'ความดันโลหิตสูง เบาหวาน', 'นางสมใจ รักงานดีเยี่ยม', '2024-06-20', '2')")
        .bind(QStringLiteral("โรงพยาบาลส่งเสริมสุขภาพตำบลบ้านหนองบัวทองพัฒนา อำเภอเมืองเชียงใหม่"))
        .bind(QStringLiteral("ตกขาวปนเลือดเป็นบางครั้ง ปวดท้องน้อยด้านขวา ให้คำแนะนำเรื่องการจี้เย็น "
                             "และนัดตรวจติดตามหลังหมดประจำเดือน 1 สัปดาห์ ที่คลินิกนรีเวช"))
        .bind(QStringLiteral("โรงพยาบาลมหาราชนครเชียงใหม่ คณะแพทยศาสตร์ มหาวิทยาลัยเชียงใหม่"))
        .exec();
    shoot(ViaFormPrintout::build(dm, QStringLiteral("PICTURE-VIA")),
          QStringLiteral("ViaFormPrintout-long"));
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // arguments() includes the program's name, so two entries mean just the folder and four need
    // "--db" as the third; three entries are rejected as a flag without a path.
    if (args.size() < 2 || args.size() == 3 || (args.size() == 4 && args[2] != "--db")) {
        std::fprintf(stderr, "usage: velmora-pictures OUT_FOLDER [--db PATH]\n");
        return 2;
    }
    g_out = args[1];
    // The folder is created, with any missing parents, if it does not exist yet.
    QDir().mkpath(g_out);

    // Holds the demo database when no --db path is given; it is removed when main returns.
    QTemporaryDir scratch;
    QString path = args.size() == 4 ? args[3] : QString();
    try {
        if (path.isEmpty()) {
            path = scratch.filePath(QStringLiteral("pictures.db"));
            // Opened once under its own connection name and closed again, and that connection is
            // then removed, before makeDemo fills the file.
            Database::open(path, QStringLiteral("create")).close();
            QSqlDatabase::removeDatabase(QStringLiteral("create"));
            // The numbers of each kind of record the demo database is made with.
            DemoSize size;
            size.women = 3000;
            size.requests = 6000;
            size.results = 5000;
            size.via = 600;
            size.hpv = 600;
            size.referrals = 100;
            size.activities = 100;
            makeDemo(path, size, 7);
        }
        // The demo database or the one given with --db; every window below reads from it.
        QSqlDatabase db = Database::open(path);
        DataModule dm(db);
        AppInteraction ui(dm);
        // All screens are registered before any shootScreen call, which opens them through the
        // registry.
        registerAllScreens();

        MainMenu menu(dm, ui);
        ui.setParent(&menu);
        menu.resize(1280, 800);
        menu.show();
        save(menu, QStringLiteral("MainMenu"));
        const ScreenContext context{&menu, dm, ui};

        // A request that has a result, used by the request views, the follow-up window and the
        // printouts.
        const QString request =
            scalar(db, "SELECT t.TR_NO FROM pap_tran t JOIN pap_lab l ON l.TR_NO = t.TR_NO LIMIT 1")
                .toString();
        const QString woman =
            scalar(db, "SELECT ID_NO FROM pap_tran WHERE TR_NO = ?", {request}).toString();

        shootScreen<screens::SetupMenu>(context, "SetupMenu");
        shootScreen<screens::SiteIdentityForm>(context, "SiteIdentityForm");
        shootScreen<screens::LabStaffRegister>(context, "LabStaffRegister",
                                               {screens::LabStaffRegister::Staff::Cyto});
        shootScreen<screens::PerformerRegister>(context, "PerformerRegister");
        shootScreen<screens::CodeListEditor>(
            context, "CodeListEditor",
            {"select * from ID_SETUP WHERE ID_TYPE = 'PER_POS' order by ID_DESC_SORT", "ตำแหน่ง",
             "ตำแหน่ง", "PER_POS", "", 2});
        shootScreen<screens::HospitalRegisterForm>(context, "HospitalRegisterForm");
        shootScreen<screens::LocalHospitalForm>(context, "LocalHospitalForm");
        shootScreen<screens::HospitalPicker>(context, "HospitalPicker");
        shootScreen<screens::AreaPicker>(context, "AreaPicker");
        shootScreen<screens::PopulationForm>(context, "PopulationForm");
        shootPopulationLoad(context);
        shootScreen<screens::PopulationSearchDialog>(context, "PopulationSearchDialog", {},
                                                     runSearch);
        shootScreen<screens::NameSearchDialog>(context, "NameSearchDialog", {std::nullopt, "ส"});
        shootScreen<screens::RequestSearchDialog>(context, "RequestSearchDialog", {}, runSearch);
        shootScreen<screens::PrintChoiceDialog>(context, "PrintChoiceDialog");
        using ViewMode = screens::RequestViewDialog::Mode;
        shootScreen<screens::RequestViewDialog>(context, "RequestViewDialog-result",
                                                {request, ViewMode::ResultOnly});
        shootScreen<screens::RequestViewDialog>(context, "RequestViewDialog-request",
                                                {request, ViewMode::All});
        shootScreen<screens::ClientHistoryDialog>(context, "ClientHistoryDialog", {woman});
        shootScreen<screens::ResultSearchDialog>(context, "ResultSearchDialog", {}, runSearch);
        shootScreen<screens::ViaSearchDialog>(context, "ViaSearchDialog", {}, runSearch);
        shootRequestForm(dm, ui);
        shootResultForm(dm, ui);
        shootPrintouts(dm, request);
        shootViaForm(dm, ui);
        shootHpv(context, dm, ui);
        shootFollowUp(dm, ui, request);
        shootExport(dm, ui);
        shootImportVerification(dm);
        shootPapAnalyses(dm, ui);
        shootReportSelector(context);
        shootCharts();
        shootViaAnalyses(dm, ui);
        shootHpvAnalyses(dm, ui);
        shootProgrammeReports(context, dm, ui);
        shootSafetyNet(dm, ui);
        shootLabQuality(dm, ui);
        shootPapPrintouts(dm, ui);
        // Screens registered but never attempted are only listed on stdout; they do not count as
        // failures.
        for (const QString& screen : ScreenRegistry::names())
            if (!g_shot.contains(screen))
                std::printf("velmora-pictures: no picture of %s yet (add it here)\n",
                            qPrintable(screen));
    } catch (const VelmoraError& e) {
        // Any VelmoraError stops the run at once with exit code 1, leaving the pictures taken up
        // to that point.
        std::fprintf(stderr, "velmora-pictures: %s\n", qPrintable(e.message()));
        return 1;
    }
    // Exit code 0 only if every picture was written and every screen opened.
    return g_failed == 0 ? 0 : 1;
}
