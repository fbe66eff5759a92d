// The print preview of a report or form: page through, zoom, print, and save as a PDF file.
#pragma once

#include "reportlayout.h"

class QWidget;
class QPrintPreviewDialog;
class QPrinter;

namespace velmora {

class ReportPreview {
public:
    // Shows the preview modally.
    static void show(const ReportLayout& layout, QWidget* parent);
    static void show(const Report& report, QWidget* parent) {
        show(ReportLayout::of(report), parent);
    }
    static void show(const Form& form, QWidget* parent) { show(ReportLayout::of(form), parent); }

    // The preview dialog, not yet shown, painting on `printer` (tests open it offscreen).
    static QPrintPreviewDialog* create(const ReportLayout& layout, QPrinter* printer,
                                       QWidget* parent);
};

}  // namespace velmora
