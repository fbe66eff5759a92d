#include "ReportPreview.h"

#include "PagedReportPreview.h"
#include "platform/Guarded.h"
#include "platform/Interaction.h"

#include <QAction>
#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>
#include <functional>
#include <memory>

namespace velmora {

namespace {

// The dialog around a layout made by `layoutOn` for the printer's page as it is when the
// preview paints; saving a PDF saves what the preview shows at that moment.
QPrintPreviewDialog* previewDialog(const ReportLayout& initial,
                                   std::function<ReportLayout(const QPrinter&)> layoutOn,
                                   Interaction& ui, QPrinter* printer, QWidget* parent) {
    // The whole sheet is the page: the layout keeps its own margins, so a printer's unprintable
    // edge never moves the texts.
    printer->setFullPage(true);
    printer->setPageLayout(printerPageLayout(initial.pageSetup()));
    printer->setDocName(initial.title());
    auto current = std::make_shared<ReportLayout>(initial);
    auto* dialog = new QPrintPreviewDialog(printer, parent);
    dialog->setWindowTitle(initial.title());
    // The orientation buttons and the page setup of the preview change the printer's page and
    // ask for the pages again.
    QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog,
                     [current, layoutOn](QPrinter* p) {
                         *current = layoutOn(*p);
                         current->paint(*p);
                     });

    // The platform preview prints; saving a PDF is added to its tool bar.
    if (auto* bar = dialog->findChild<QToolBar*>()) {
        bar->addSeparator();
        QAction* save = bar->addAction(QStringLiteral("บันทึกเป็น PDF"));
        QObject::connect(save, &QAction::triggered, dialog, [current, &ui]() {
            const QString path = ui.chooseSaveFile(QStringLiteral("บันทึกเป็น PDF"),
                                                   current->title() + QStringLiteral(".pdf"),
                                                   QStringLiteral("PDF (*.pdf)"));
            if (path.isEmpty())
                return;
            guarded(ui, [&] { current->writePdf(path); });
        });
    }
    return dialog;
}

}  // namespace

ReportLayout ReportPreview::layoutFor(const Report& report, const QPrinter& printer) {
    return ReportLayout::of(report, printer.pageLayout());
}

QPrintPreviewDialog* ReportPreview::create(const Report& report, Interaction& ui, QPrinter* printer,
                                           QWidget* parent) {
    return previewDialog(
        ReportLayout::of(report), [report](const QPrinter& p) { return layoutFor(report, p); }, ui,
        printer, parent);
}

QPrintPreviewDialog* ReportPreview::create(const ReportLayout& layout, Interaction& ui,
                                           QPrinter* printer, QWidget* parent) {
    return previewDialog(
        layout, [layout](const QPrinter&) { return layout; }, ui, printer, parent);
}

void ReportPreview::show(const Report& report, Interaction& ui, QWidget* parent) {
    // A report whose rows are made as they are laid out may be long: its preview lays out only
    // the pages the user reaches.
    if (report.moreDetails) {
        PagedReportPreview preview(report, ui, parent);
        preview.exec();
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    std::unique_ptr<QPrintPreviewDialog> dialog(create(report, ui, &printer, parent));
    dialog->exec();
}

void ReportPreview::show(const ReportLayout& layout, Interaction& ui, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    std::unique_ptr<QPrintPreviewDialog> dialog(create(layout, ui, &printer, parent));
    dialog->exec();
}

}  // namespace velmora
