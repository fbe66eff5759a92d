/*
 * Joins a RequestSearchPanel to RequestSearchDialogLogic inside the generic SearchDialog. The
 * logic's criteria fill the panel on construction and in prepare, and readCriteria and
 * clearCriteria copy the panel back or wipe its texts.
 */
#include "RequestSearchDialog.h"

#include "RequestSearchPanel.h"

namespace velmora {

RequestSearchDialog::RequestSearchDialog(DataModule& dm, Interaction& ui, QWidget* parent)
    : SearchDialog(ui, parent), m_logic(dm, ui) {
    setWindowTitle(QStringLiteral("ค้นหารายการ"));
    resize(1000, 620);
    m_panel = new RequestSearchPanel(this);
    m_logic.open();
    m_panel->setHospitals(m_logic.hospitals());
    m_panel->fill(m_logic.criteria);
    build(m_panel, m_logic, RequestSearchDialogLogic::columns(),
          {.footerColumn = RequestSearchDialogLogic::ColPapNo,
           .frozenColumns = RequestSearchDialogLogic::kFixedColumns});
}

void RequestSearchDialog::prepare(const QString& trNo, bool allDates) {
    // The panel is refilled so it shows the new number and date choice before the search runs.
    m_logic.criteria.trNo = trNo;
    m_logic.criteria.allDates = allDates;
    m_panel->fill(m_logic.criteria);
    search();
}

void RequestSearchDialog::clearCriteria() {
    m_panel->clearTexts();
}

void RequestSearchDialog::readCriteria() {
    m_panel->read(m_logic.criteria);
}

}  // namespace velmora
