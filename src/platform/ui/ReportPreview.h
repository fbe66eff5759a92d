// The print preview of a report or form: page through, zoom, print, and save as a PDF file.
#pragma once

#include "ReportLayout.h"

class QWidget;
class QPrintPreviewDialog;
class QPrinter;

namespace velmora {

class Interaction;

class ReportPreview {
public:
    // Shows the preview modally. A report is laid out again for the paper and orientation
    // chosen in the preview; a form or a laid-out report prints as it was laid out. A report
    // with rows made on demand (Report::moreDetails) opens the paged preview, which lays out
    // only the pages the user reaches.
    // Saving a PDF asks for the file and reports a failure through `ui`.
    static void show(const Report& report, Interaction& ui, QWidget* parent);
    static void show(const ReportLayout& layout, Interaction& ui, QWidget* parent);
    static void show(const PrintedForm& form, Interaction& ui, QWidget* parent) {
        show(ReportLayout::of(form), ui, parent);
    }

    // The preview dialog, not yet shown, painting on `printer` (tests open it offscreen).
    static QPrintPreviewDialog* create(const Report& report, Interaction& ui, QPrinter* printer,
                                       QWidget* parent);
    static QPrintPreviewDialog* create(const ReportLayout& layout, Interaction& ui,
                                       QPrinter* printer, QWidget* parent);

    // What the preview of `report` paints on `printer`: the report laid out on the printer's
    // paper and orientation.
    static ReportLayout layoutFor(const Report& report, const QPrinter& printer);
};

}  // namespace velmora
