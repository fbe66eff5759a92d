// The preview of a long report, laid out a page at a time as the user pages through it: its
// first page shows at once however many rows follow. Prints and saves as PDF the whole report.
#pragma once

#include "ReportLayout.h"

#include <QDialog>
#include <memory>

class QLabel;
class QScrollArea;

namespace velmora {

class Interaction;

class PagedReportPreview : public QDialog {
public:
    PagedReportPreview(const Report& report, Interaction& ui, QWidget* parent = nullptr);
    ~PagedReportPreview() override;

    // The page shown (from 0), and the pages laid out so far.
    int currentPage() const { return m_page; }
    const ReportPager& pager() const { return *m_pager; }
    // "หน้า 3", or "หน้า 3 จาก 12" once the last page is known.
    QString pageText() const;

    void showPage(int page);
    void nextPage() { showPage(m_page + 1); }
    void previousPage() { showPage(m_page - 1); }
    void lastPage();
    void zoomBy(double factor);
    void print();
    void savePdf();

protected:
    // The page fits the window's width when it first shows.
    void showEvent(QShowEvent* event) override;

private:
    void paintCurrent();

    Report m_report;  // the pager reads it
    Interaction& m_ui;
    std::unique_ptr<ReportPager> m_pager;
    int m_page = 0;
    double m_zoom = 1.0;
    bool m_fitted = false;
    QLabel* m_pageLabel = nullptr;
    QLabel* m_image = nullptr;
    QScrollArea* m_scroll = nullptr;
};

}  // namespace velmora
