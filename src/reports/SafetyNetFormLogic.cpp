/*
 * Drives the safety-net window on top of SearchLogic. criteriaOf checks what the window is handed,
 * run or begin builds a SafetyNetList fixed to today, and search opens its rows and takes the
 * count and the chart off the first row. showRequest and showHistory open other screens for a
 * chosen row. printout and csvLines each read the list again into their own SearchResult rather
 * than using the grid's rows. search, printout, print, csvLines and saveCsv do nothing without
 * m_list, returning false, an empty report or no lines.
 */
#include "SafetyNetFormLogic.h"

#include "AnalysisPrintout.h"
#include "ReportCsv.h"
#include "SafetyNetPrintout.h"

#include "platform/Clock.h"
#include "platform/Guarded.h"
#include "platform/Interaction.h"
#include "records/DataModule.h"
#include "records/Schema.h"
#include "records/Screens.h"

namespace velmora {

SafetyNetFormLogic::SafetyNetFormLogic(DataModule& dm, Interaction& ui)
    : SearchLogic(dm.db(), ui), m_dm(dm) {}

// Shows the message in red under the window's caption, then returns false for callers that fail on
// it.
bool SafetyNetFormLogic::refuse(const QString& message) {
    m_ui.messageBox(caption(), message, MessageTone::Red);
    return false;
}

std::optional<SafetyNetCriteria> SafetyNetFormLogic::criteriaOf(
    const screens::SafetyNetForm::Args& args) {
    SafetyNetCriteria c;
    // Days left out keep SafetyNetCriteria's default; days that are given must lie in 0..kMaxDays
    // inclusive, so 0 is accepted.
    if (args.days) {
        if (*args.days < 0 || *args.days > SafetyNetCriteria::kMaxDays) {
            refuse(QStringLiteral("จำนวนวันที่ให้ติดตามต้องเป็นตัวเลข 0 ถึง %1 วัน โปรดตรวจสอบ")
                       .arg(SafetyNetCriteria::kMaxDays));
            return std::nullopt;
        }
        c.days = *args.days;
    }
    c.from = args.from;
    c.to = args.to;
    // The dates are compared only when both are given. A single bound or none passes, and equal
    // dates pass too.
    if (c.from.isValid() && c.to.isValid() && c.from > c.to) {
        refuse(QStringLiteral("วันที่เริ่มต้นอยู่หลังวันที่สิ้นสุด โปรดตรวจสอบ"));
        return std::nullopt;
    }
    // Trimming turns a unit of only spaces into an empty one, which criteriaLine then leaves out.
    c.unit = args.unit.trimmed();
    return c;
}

bool SafetyNetFormLogic::run(const SafetyNetCriteria& criteria) {
    begin(criteria);
    return search();
}

void SafetyNetFormLogic::begin(const SafetyNetCriteria& criteria) {
    // today is fixed here, so every later read of this list (search, printout, CSV) counts days
    // and months from the same day, even one made after midnight.
    m_list = std::make_unique<SafetyNetList>(m_dm, criteria, Clock::today());
}

bool SafetyNetFormLogic::search() {
    if (!m_list)
        return false;
    // Cleared first so a failed search leaves no count or chart from an earlier list.
    m_count = 0;
    m_chart = {};
    // The criteria line may query the unit's name, so it runs under guarded; a failure there ends
    // the search with false.
    if (!guarded(m_ui, [&] { m_criteria = m_list->criteriaLine(); }))
        return false;
    if (!openResult(m_list->list(), SafetyNetList::computed(), m_list->compute()))
        return false;
    return guarded(m_ui, [&] {
        // Every row carries the whole list's totals (COUNT and SUM OVER ()), so row 0 gives the
        // count and chart without a second query. waitingOf gives zero and an empty chart for a
        // null row.
        SafetyNetList::Waiting waiting = SafetyNetList::waitingOf(SearchLogic::row(0));
        m_count = waiting.women;
        m_chart = std::move(waiting.chart);
    });
}

const QVector<SearchColumn>& SafetyNetFormLogic::columns() {
    static const QVector<SearchColumn> list = {
        {QStringLiteral("ชื่อ-นามสกุล"), QStringLiteral("full_name")},
        {QStringLiteral("เลขประจำตัวประชาชน"), QStringLiteral("id_text")},
        {.title = QStringLiteral("อายุ"), .field = db::pap_tran::AGE, .narrow = true},
        {QStringLiteral("ที่อยู่"), QStringLiteral("full_addr")},
        {QStringLiteral("โทรศัพท์"), db::pap_tran::TEL_NO},
        {QStringLiteral("ผลการตรวจ"), QStringLiteral("result_text")},
        {QStringLiteral("ขั้นตอนที่ยังไม่ได้ทำ"), QStringLiteral("missing_step")},
        {.title = QStringLiteral("เกินกำหนด (วัน)"),
         .field = QStringLiteral("days_overdue"),
         .narrow = true},
        {QStringLiteral("วันที่รายงานผล"), db::pap_lab::REPORT_DATE, true},
        {QStringLiteral("ห้องปฏิบัติการ"), QStringLiteral("lab_name")},
        {QStringLiteral("รอมาแล้ว (วัน)"), QStringLiteral("days_waiting")},
    };
    return list;
}

QString SafetyNetFormLogic::cellText(const SearchRow& row, const SearchColumn& column) {
    return columnText(row.value(column.field), column.date);
}

// A failed read or an empty TR_NO opens nothing. 'H' rows are HPV tests and open on the test form;
// every other kind opens the request view in All mode.
void SafetyNetFormLogic::showRequest(int row) {
    if (!searched() || row < 0)
        return;
    const std::optional<std::pair<QString, QString>> kindAndNo = guarded(m_ui, [&] {
        const SearchRow& r = SearchLogic::row(row);
        return std::pair{r.text(QStringLiteral("KIND")), r.text(db::pap_tran::TR_NO)};
    });
    if (!kindAndNo || kindAndNo->second.isEmpty())
        return;
    if (kindAndNo->first == QLatin1String("H"))
        openScreen<screens::HpvTestForm>(m_ui, {kindAndNo->second});
    else
        openScreen<screens::RequestViewDialog>(
            m_ui, {kindAndNo->second, screens::RequestViewDialog::Mode::All});
}

void SafetyNetFormLogic::showHistory(int row) {
    if (!searched() || row < 0)
        return;
    // A failed read or an empty ID_NO opens no history.
    const QString id = guarded(m_ui, [&] {
                           return SearchLogic::row(row).text(db::pap_tran::ID_NO);
                       }).value_or(QString());
    if (id.isEmpty())
        return;
    openScreen<screens::ClientHistoryDialog>(m_ui, {id});
}

// m_printRows is a member, not a local, because the report reads its rows only as the layout
// reaches them. Reopening it here replaces the rows of any earlier printout.
Report SafetyNetFormLogic::printout() {
    if (!m_list)
        return Report();
    // Read afresh beside the rows the grid has read so far.
    m_printRows.open(m_dm.db(), m_list->list(), SafetyNetList::computed(), m_list->compute());
    return SafetyNetPrintout::women(analysisPrintHeading(m_dm, heading(), m_criteria), m_printRows,
                                    m_count, m_chart);
}

void SafetyNetFormLogic::print() {
    if (!m_list)
        return;
    showPrintout(m_ui, [&] { return printout(); });
}

QVector<QStringList> SafetyNetFormLogic::csvLines() {
    if (!m_list)
        return {};
    SearchResult rows;
    rows.open(m_dm.db(), m_list->list(), SafetyNetList::computed(), m_list->compute());
    QVector<QStringList> lines = csvListLines(columns(), rows, &SafetyNetFormLogic::cellText);
    QStringList total(columns().size());
    // The first line holds the column titles, so lines.size() - 1 is the number of women: 12 women
    // give 13 lines and a total of 12 in the first column, with the other cells blank.
    total[0] = QStringLiteral("รวม %1 คน").arg(lines.size() - 1);
    lines << total;
    return lines;
}

bool SafetyNetFormLogic::saveCsv() {
    if (!m_list)
        return false;
    // An empty return from saveCsvAs means the save was cancelled or failed.
    return !saveCsvAs(m_ui, QStringLiteral("safety_net.csv"), [&] { return csvLines(); }).isEmpty();
}

}  // namespace velmora
