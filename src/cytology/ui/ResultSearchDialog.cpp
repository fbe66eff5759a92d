/*
 * Adds result criteria to the request search panel: a report date range, an all-dates box and a
 * cyto number box. It then hands the panel and ResultSearchDialogLogic to SearchDialog::build. The
 * criteria themselves live in m_logic. fill copies them from the logic into the widgets, and
 * readCriteria copies them back. prepare sets some criteria, fills the boxes and then searches.
 */
#include "ResultSearchDialog.h"

#include "platform/ui/ThaiDateEdit.h"
#include "requests/ui/RequestSearchPanel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace velmora {

ResultSearchDialog::ResultSearchDialog(DataModule& dm, Interaction& ui, QWidget* parent)
    : SearchDialog(ui, parent), m_logic(dm, ui) {
    setWindowTitle(QStringLiteral("ค้นหารายการผล Lab"));
    resize(1000, 640);
    // The panel is parented to the dialog, and every added widget to the panel, so Qt deletes them
    // all with the dialog.
    m_panel = new RequestSearchPanel(this);
    m_reportFrom = new ThaiDateEdit(m_panel);
    m_reportTo = new ThaiDateEdit(m_panel);
    m_allReportDates = new QCheckBox(QStringLiteral("ทุกวันที่"), m_panel);
    m_cytoNo = new QLineEdit(m_panel);
    m_cytoNo->setMaxLength(20);
    auto* reportDates = new QHBoxLayout;
    reportDates->addWidget(m_reportFrom);
    reportDates->addWidget(new QLabel(QStringLiteral("ถึงวันที่"), m_panel));
    reportDates->addWidget(m_reportTo);
    reportDates->addWidget(m_allReportDates);
    reportDates->addStretch();
    // The report dates take row 4, spanning columns 1 to 3, while the cyto number sits beside the
    // first row's fields in columns 2 and 3.
    QGridLayout* grid = m_panel->grid();
    grid->addWidget(new QLabel(QStringLiteral("วันที่ออกผล"), m_panel), 4, 0);
    grid->addLayout(reportDates, 4, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Ref.Cyto No"), m_panel), 0, 2);
    grid->addWidget(m_cytoNo, 0, 3);

    // The logic is opened before its hospitals and criteria are read into the panel, and build
    // comes only after the boxes hold those criteria.
    m_logic.open();
    m_panel->setHospitals(m_logic.hospitals());
    fill();
    build(m_panel, m_logic, ResultSearchDialogLogic::columns(),
          {.footerColumn = ResultSearchDialogLogic::ColFullCyto,
           .frozenColumns = ResultSearchDialogLogic::kFixedColumns});
}

void ResultSearchDialog::fill() {
    m_panel->fill(m_logic.criteria);
    m_reportFrom->setDate(m_logic.reportFrom);
    m_reportTo->setDate(m_logic.reportTo);
    m_allReportDates->setChecked(m_logic.allReportDates);
    m_cytoNo->setText(m_logic.cytoNo);
}

// Both all-dates flags are set so neither the request dates nor the report dates narrow the
// search, and fill runs before search so the boxes show what is searched.
void ResultSearchDialog::prepare(const QString& trNo, const QString& firstName) {
    m_logic.criteria.trNo = trNo;
    m_logic.criteria.firstName = firstName;
    m_logic.criteria.allDates = true;
    m_logic.allReportDates = true;
    fill();
    search();
}

void ResultSearchDialog::clearCriteria() {
    m_panel->clearTexts();
}

// The exact reverse of fill, widget by widget, so a fill then readCriteria leaves the logic's
// criteria unchanged.
void ResultSearchDialog::readCriteria() {
    m_panel->read(m_logic.criteria);
    m_logic.reportFrom = m_reportFrom->date();
    m_logic.reportTo = m_reportTo->date();
    m_logic.allReportDates = m_allReportDates->isChecked();
    m_logic.cytoNo = m_cytoNo->text();
}

}  // namespace velmora
