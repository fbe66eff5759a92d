/*
 * Shows a report one page at a time from a ReportPager that lays pages out only as far as they are
 * asked for. Paging forward extends the layout, and End lays out the rest. Every page change and
 * zoom ends in paintCurrent, which draws the current page into an image sized from the paper and
 * the zoom, then updates the page label. Layout steps run through guarded under a wait cursor.
 * Printing and PDF give the whole report to a fresh pager, not the preview's partial one.
 */
#include "PagedReportPreview.h"

#include "platform/Guarded.h"
#include "platform/Interaction.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QToolBar>
#include <QVBoxLayout>

namespace velmora {

namespace {

// The hourglass while the pages are laid out.
struct Busy {
    Busy() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Busy() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

PagedReportPreview::PagedReportPreview(const Report& report, Interaction& ui, QWidget* parent)
    : QDialog(parent), m_report(report), m_ui(ui), m_pager(new ReportPager(m_report)) {
    setWindowTitle(report.title);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    layout->addWidget(bar);
    // Adds a toolbar action; an empty key sequence, as for PDF and Close, leaves it without a
    // shortcut.
    auto action = [&](const QString& text, const QKeySequence& key, auto slot) {
        QAction* a = bar->addAction(text);
        if (!key.isEmpty())
            a->setShortcut(key);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    action(QStringLiteral("หน้าแรก"), QKeySequence(Qt::Key_Home), [this] { showPage(0); });
    action(QStringLiteral("ก่อนหน้า"), QKeySequence(Qt::Key_PageUp), [this] { previousPage(); });
    m_pageLabel = new QLabel(bar);
    m_pageLabel->setMinimumWidth(120);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    bar->addWidget(m_pageLabel);
    action(QStringLiteral("ถัดไป"), QKeySequence(Qt::Key_PageDown), [this] { nextPage(); });
    action(QStringLiteral("หน้าสุดท้าย"), QKeySequence(Qt::Key_End), [this] { lastPage(); });
    bar->addSeparator();
    action(QStringLiteral("ขยาย"), QKeySequence::ZoomIn, [this] { zoomBy(1.25); });
    action(QStringLiteral("ย่อ"), QKeySequence::ZoomOut, [this] { zoomBy(0.8); });
    bar->addSeparator();
    action(QStringLiteral("พิมพ์"), QKeySequence::Print, [this] { print(); });
    action(QStringLiteral("บันทึกเป็น PDF"), QKeySequence(), [this] { savePdf(); });
    bar->addSeparator();
    action(QStringLiteral("ปิด"), QKeySequence(), [this] { reject(); });

    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignHCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_image = new QLabel(m_scroll);
    m_scroll->setWidget(m_image);
    layout->addWidget(m_scroll, 1);
    resize(900, 1000);
    showPage(0);
}

PagedReportPreview::~PagedReportPreview() = default;

QString PagedReportPreview::pageText() const {
    const QString page = QStringLiteral("หน้า %1").arg(m_page + 1);
    return m_pager->finished() ? page + QStringLiteral(" จาก %1").arg(m_pager->layout().pageCount())
                               : page;
}

void PagedReportPreview::showPage(int page) {
    // Page -1, as from previousPage on the first page, is ignored without touching the pager.
    if (page < 0)
        return;
    bool there = false;
    {
        Busy busy;
        // there stays false unless reach returns true, so a page that reach refuses leaves the
        // current page and image as they were.
        guarded(m_ui, [&] { there = m_pager->reach(page); });
    }
    if (!there)
        return;
    m_page = page;
    paintCurrent();
}

void PagedReportPreview::lastPage() {
    {
        Busy busy;
        if (!guarded(m_ui, [&] { m_pager->finish(); }))
            return;
    }
    // finish has laid out every page, so the count is final and the last index is one below it.
    m_page = m_pager->layout().pageCount() - 1;
    paintCurrent();
}

void PagedReportPreview::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The fit happens only on the first show, so a later show keeps the user's zoom.
    if (m_fitted)
        return;
    m_fitted = true;
    const double pageWidth =
        m_pager->layout().pageSetup().paperWidth() / 25.4 * std::max(1, logicalDpiX());
    m_zoom = std::clamp((m_scroll->viewport()->width() - 24) / pageWidth, 0.3, 4.0);
    paintCurrent();
}

void PagedReportPreview::zoomBy(double factor) {
    m_zoom = std::clamp(m_zoom * factor, 0.3, 4.0);
    paintCurrent();
}

void PagedReportPreview::paintCurrent() {
    const ReportLayout& laid = m_pager->layout();
    const PageSetup& ps = laid.pageSetup();
    const double dpi = logicalDpiX() * m_zoom;
    QImage image(std::max(1, int(ps.paperWidth() / 25.4 * dpi)),
                 std::max(1, int(ps.paperHeight() / 25.4 * dpi)), QImage::Format_RGB32);
    // The image gets the same zoomed resolution its size came from. For example, 96 dpi at zoom
    // 1.25 is 120 dpi, 210 mm becomes 992 px, and 120 / 0.0254 rounds to 4724 dots per metre.
    image.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
    image.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
    image.fill(Qt::white);
    QPainter painter(&image);
    laid.paintPage(painter, m_page);
    painter.end();
    m_image->setPixmap(QPixmap::fromImage(image));
    m_image->resize(image.size());
    m_pageLabel->setText(pageText());
}

void PagedReportPreview::print() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setPageLayout(printerPageLayout(m_report.page));
    printer.setDocName(m_report.title);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    Busy busy;
    guarded(m_ui, [&] {
        // The print dialog may change the paper, so the report is laid out again for the printer's
        // chosen page layout, and a fresh pager paints every page.
        const Report onPaper = reportOnPaper(m_report, printer.pageLayout());
        ReportPager(onPaper).paint(printer);
    });
}

void PagedReportPreview::savePdf() {
    const QString path =
        m_ui.chooseSaveFile(QStringLiteral("บันทึกเป็น PDF"), m_report.title + QStringLiteral(".pdf"),
                            QStringLiteral("PDF (*.pdf)"));
    // An empty path from the chooser writes nothing.
    if (path.isEmpty())
        return;
    Busy busy;
    guarded(m_ui, [&] { ReportPager(m_report).writePdf(path); });
}

}  // namespace velmora
