#include "reportpreview.h"

#include "core/errors.h"

#include <QAction>
#include <QFileDialog>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>
#include <memory>

namespace velmora {

QPrintPreviewDialog* ReportPreview::create(const ReportLayout& layout, QPrinter* printer,
                                           QWidget* parent) {
    // The whole sheet is the page: the layout keeps its own margins, so a printer's unprintable
    // edge never moves the texts.
    printer->setFullPage(true);
    printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                       layout.pageSetup().orientation == PageOrientation::Portrait
                                           ? QPageLayout::Portrait
                                           : QPageLayout::Landscape,
                                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    printer->setDocName(layout.title());
    auto* dialog = new QPrintPreviewDialog(printer, parent);
    dialog->setWindowTitle(layout.title());
    QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog,
                     [layout](QPrinter* p) { layout.paint(*p); });

    // The platform preview prints; saving a PDF is added to its tool bar.
    if (auto* bar = dialog->findChild<QToolBar*>()) {
        bar->addSeparator();
        QAction* save = bar->addAction(QStringLiteral("บันทึกเป็น PDF"));
        QObject::connect(save, &QAction::triggered, dialog, [layout, dialog]() {
            const QString path = QFileDialog::getSaveFileName(
                dialog, QStringLiteral("บันทึกเป็น PDF"), layout.title() + QStringLiteral(".pdf"),
                QStringLiteral("PDF (*.pdf)"));
            if (path.isEmpty())
                return;
            try {
                layout.writePdf(path);
            } catch (const VelmoraError& e) {
                QMessageBox::critical(dialog, QStringLiteral("Velmora"), e.message());
            }
        });
    }
    return dialog;
}

void ReportPreview::show(const ReportLayout& layout, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    std::unique_ptr<QPrintPreviewDialog> dialog(create(layout, &printer, parent));
    dialog->exec();
}

}  // namespace velmora
