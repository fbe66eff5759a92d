/*
 * Builds the export window's logic around one ExportPage per exchange kind. Each page is a
 * SearchLogic whose list is the kind's exportListStatement over the page's ExportSelection, with
 * the woman's full name and the kind's own fields worked out per row. Ticks set on screen are held
 * in m_ticks over the stored SELECT_FLAG until an export. exportTicked gathers the ticked keys and
 * the keys whose stored tick was taken off, asks before going on, runs RecordExport under a
 * progress, reloads the page and prints the summary that heading() starts. show() fills the unit
 * box of each unit-chosen page; without a unit, search() refuses.
 */
#include "ExportFormLogic.h"

#include "RecordExport.h"

#include "platform/Clock.h"
#include "platform/Guarded.h"
#include "platform/Interaction.h"
#include "platform/SqlQuery.h"
#include "platform/TextUtil.h"
#include "platform/ThaiCalendar.h"
#include "records/Schema.h"
#include "records/Screens.h"

#include <QDir>
#include <QSet>
#include <algorithm>

namespace velmora::exchange {

namespace pap = db::pap_tran;

namespace {

const QString kCaption = QStringLiteral("Export ข้อมูล");

// The kind's set: whether it is chosen by unit, and the question asked before an export.
const ExportSetDefinition& setOf(ExchangeKind kind) {
    return exchangeKind(kind).exportSet;
}

}  // namespace

// The selection carries the kind, so exportListStatement reads this page's definition.
ExportPage::ExportPage(DataModule& dm, Interaction& ui, ExchangeKind kind)
    : SearchLogic(dm.db(), ui), m_dm(dm), m_kind(kind) {
    m_selection.kind = kind;
}

const QVector<SearchColumn>& ExportPage::columns() const {
    return exchangeKind(m_kind).pageList.columns;
}

bool ExportPage::search() {
    // Only kinds whose set has a UnitSelection need a unit; a unit of spaces only counts as none.
    if (setOf(m_kind).unit && m_selection.unit.trimmed().isEmpty()) {
        m_ui.messageBox(kCaption, QStringLiteral("โปรดระบุหน่วยงานป้ายเสมียร์"), MessageTone::Red);
        return false;
    }
    if (!openList())
        return false;
    // fetched() counts the rows read so far, so zero right after opening means the condition found
    // nothing.
    if (result().fetched() == 0) {
        m_ui.messageBox(kCaption, QStringLiteral("ไม่มีข้อมูล"), MessageTone::Red);
        return false;
    }
    return true;
}

bool ExportPage::reload() {
    return openList();
}

bool ExportPage::openList() {
    // Ticks are held by row position and a new list may hold other rows there, so every tick set
    // here is dropped and each row shows its stored flag again.
    m_ticks.clear();
    const ExportPageList& list = exchangeKind(m_kind).pageList;
    SearchStatement statement =
        exportListStatement(SqlDialect::forDatabase(m_dm.db()), m_selection, list.select);
    // The kind's fields are prepared once per listing and reused for every row; they are null when
    // the kind has none.
    const SearchResult::Compute fields = list.fields ? list.fields(m_dm) : nullptr;
    return openResult(statement, list.computed, [fields](SearchRow& row) {
        // Every kind lists the woman's name under the same columns as a request does (a result
        // its request's).
        row.set(QStringLiteral("full_name"),
                fullName(row.text(pap::TITLE_NAME), row.text(pap::FIRST_NAME),
                         row.text(pap::LAST_NAME)));
        if (fields)
            fields(row);
    });
}

// The tick stored in the kind's own table, which names it as the requests do.
bool ExportPage::storedTick(qsizetype row) {
    // Only an exact "Y" counts as ticked; any other value, empty included, is unticked.
    return result().row(row).text(pap::SELECT_FLAG) == QLatin1String("Y");
}

bool ExportPage::ticked(qsizetype row) {
    // A row past the end of m_ticks, or still -1, shows its stored flag: with m_ticks {-1, 0}, row
    // 1 is false, while rows 0 and 5 read SELECT_FLAG.
    if (row < m_ticks.size() && m_ticks[row] >= 0)
        return m_ticks[row] == 1;
    return storedTick(row);
}

void ExportPage::setTicked(qsizetype row, bool ticked) {
    // Rows not yet fetched are ignored, so m_ticks never reaches past the rows the list has read.
    if (row < 0 || row >= result().fetched())
        return;
    // New slots are -1, so the rows between keep their stored ticks.
    if (m_ticks.size() <= row)
        m_ticks.resize(row + 1, -1);
    m_ticks[row] = ticked ? 1 : 0;
}

void ExportPage::tickAll(bool ticked) {
    if (!searched())
        return;
    // Every row is read first so that the fill covers the whole list; the fill also overrides the
    // stored flags and sizes m_ticks to fetched().
    guarded(m_ui, [&] { result().fetchAll(); });
    m_ticks.fill(ticked ? 1 : 0, result().fetched());
}

void ExportPage::tickTargetGroup() {
    const std::optional<UnitSelection>& unit = setOf(m_kind).unit;
    if (!searched() || !unit)
        return;
    guarded(m_ui, [&] {
        QSet<int> ages;
        // The target ages of the kind's group, one FROM_AGE per pap_age row of its TR_TYPE.
        SqlQuery q(m_dm.db(), QStringLiteral("SELECT FROM_AGE FROM pap_age WHERE TR_TYPE = ?"));
        q.bind(unit->targetAges).exec();
        while (q.next())
            ages.insert(q.value(0).toInt());
        // The list reads the age under its own name.
        const QString ageField = unit->ageColumn.section(QLatin1Char('.'), -1);
        result().fetchAll();
        // Resizing keeps the ticks already set and marks new rows -1, so rows outside the group
        // keep what they showed.
        m_ticks.resize(result().fetched(), -1);
        for (qsizetype r = 0; r < result().fetched(); ++r) {
            const QVariant age = result().row(r).value(ageField);
            if (!age.isNull() && ages.contains(age.toInt()) && age.toDouble() == age.toInt())
                m_ticks[r] = 1;
        }
    });
}

QStringList ExportPage::tickedKeys() {
    QStringList keys;
    if (!searched())
        return keys;
    // Reading every row makes the keys cover the whole list, not just the rows shown so far.
    result().fetchAll();
    const QString key = exchangeKind(m_kind).exportTable.key;
    for (qsizetype r = 0; r < result().fetched(); ++r)
        if (ticked(r))
            keys << result().row(r).text(key);
    return keys;
}

QStringList ExportPage::untickedKeys() {
    QStringList keys;
    if (!searched())
        return keys;
    result().fetchAll();
    const QString key = exchangeKind(m_kind).exportTable.key;
    // Only rows explicitly set to 0 here that are stored as "Y" are listed; m_ticks may be shorter
    // than the list, hence both bounds.
    for (qsizetype r = 0; r < qMin(m_ticks.size(), result().fetched()); ++r)
        if (m_ticks[r] == 0 && storedTick(r))
            keys << result().row(r).text(key);
    return keys;
}

ExportFormLogic::ExportFormLogic(DataModule& dm, Interaction& ui) : m_dm(dm), m_ui(ui) {
    // page() indexes m_pages by the kind's value, so the pages are made in the order
    // exchangeKinds() returns, that of ExchangeKind.
    for (const ExchangeKindDefinition& kind : exchangeKinds())
        m_pages.push_back(std::make_unique<ExportPage>(dm, ui, kind.kind));
}

ExportFormLogic::~ExportFormLogic() = default;

const QVector<ExportSetInfo>& ExportFormLogic::sets() {
    // Built on the first call and shared by every ExportFormLogic.
    static const QVector<ExportSetInfo> list = [] {
        QVector<ExportSetInfo> sets;
        for (const ExchangeKindDefinition& kind : exchangeKinds())
            sets.append({ExportSet(kind.exportSet.number), kind.exportSet.caption, kind.kind});
        // VIA screenings are not sent yet: the set has its button and an empty page.
        sets.append(
            {ExportSet::Via, QStringLiteral("ชุดข้อมูลที่ 6\nข้อมูลการคัดกรองด้วย VIA"), std::nullopt});
        // The buttons follow the set numbers whatever the order of the kinds; VIA, appended last,
        // takes its place by its number.
        std::sort(sets.begin(), sets.end(),
                  [](const ExportSetInfo& a, const ExportSetInfo& b) { return a.set < b.set; });
        return sets;
    }();
    return list;
}

ExportPage& ExportFormLogic::page(ExportSet set) {
    for (const ExportSetInfo& info : sets())
        if (info.set == set && info.kind)
            return *m_pages[static_cast<int>(*info.kind)];
    // Reached for VIA, the one set without a kind.
    throw std::logic_error("the set has no records to export");
}

void ExportFormLogic::show() {
    // On a database error guarded reports it and the list stays as it was.
    guarded(m_ui, [&] { m_hospitals = m_dm.localHospitals(); });
    for (const std::unique_ptr<ExportPage>& page : m_pages)
        if (setOf(page->kind()).unit)
            page->selection().unit = m_dm.site().orgCode();
}

void ExportFormLogic::defineHospitals() {
    openScreen<screens::LocalHospitalForm>(m_ui);
    // Read again after the register screen so units defined there appear.
    guarded(m_ui, [&] { m_hospitals = m_dm.localHospitals(); });
}

QString ExportFormLogic::hospitalTitleAndName(const QString& code) {
    // The national register names the unit; a unit known only locally keeps its local name.
    for (const db::Table& table : {db::id_hospital::table, db::id_hospital_local::table}) {
        SqlQuery q(m_dm.db(),
                   QStringLiteral("SELECT TITLE, NAME FROM %1 WHERE CODE = ?").arg(table.view()));
        q.bind(code).exec();
        if (q.next())
            return q.text(db::id_hospital::TITLE) + QLatin1Char(' ') +
                   q.text(db::id_hospital::NAME);
    }
    // An unknown code gives a single space, so the unit line is the kind's unit words followed by
    // a space.
    return QStringLiteral(" ");
}

ExportHeading ExportFormLogic::heading(ExportSet set, qsizetype count) {
    ExportPage& p = page(set);
    const ExportSelection& s = p.selection();
    ExportHeading h;
    const ExchangeKindDefinition& kind = exchangeKind(p.kind());
    h.title = kind.summary.title;
    h.count = count;
    // A unit kind names the chosen unit, and with a date range the period; the others name the
    // site and leave the period line empty.
    if (const std::optional<UnitSelection>& unit = kind.exportSet.unit) {
        h.unitLine = kind.summary.unitWords + hospitalTitleAndName(s.unit);
        if (s.dateRange)
            h.periodLine = unit->periodWords + thaiDateShort(s.from) + QStringLiteral(" ถึงวันที่ ") +
                           thaiDateShort(s.to);
    } else {
        h.unitLine = kind.summary.unitWords + m_dm.site().titleAndName();
    }
    return h;
}

bool ExportFormLogic::exportTicked(ExportSet set) {
    ExportPage& p = page(set);
    // An empty optional means reading the keys failed and guarded has already said so.
    const auto keys = guarded(m_ui, [&] { return p.tickedKeys(); });
    if (!keys)
        return false;
    // tickedKeys returns nothing before a search, so one message covers both an unsearched page
    // and a page with nothing ticked.
    if (!p.searched() || keys->isEmpty()) {
        m_ui.messageBox(kCaption, QStringLiteral("โปรดเลือกข้อมูลที่ต้องการ Export"), MessageTone::Red);
        return false;
    }
    const ExchangeKind kind = p.kind();
    // Only answer 1, the "Export" button, goes on.
    if (m_ui.questionBoxWithCaptions(
            kCaption,
            setOf(kind).question + QString::number(keys->size()) + QStringLiteral(" ราย ?"),
            MessageTone::Normal, QStringLiteral("Export"), QStringLiteral("ไม่ Export")) != 1)
        return false;

    // A kind whose UnitSelection names files for the unit, with unit "12345" chosen, writes files
    // named 12345; any other kind uses the site's org code.
    const QString fileCode = exchangeKind(kind).fileCode(p.selection().unit, m_dm.site().orgCode());
    std::optional<ExportOutcome> outcome;
    const bool ran = guarded(m_ui, [&] {
        // The keys whose stored tick was taken off are read before the export and passed to
        // RecordExport with the ticked keys.
        const QStringList untick = p.untickedKeys();
        const std::unique_ptr<Progress> progress = m_ui.startProgress(kCaption);
        // An empty result from run leaves outcome empty, which is reported below as a cancelled
        // export.
        outcome = RecordExport(m_dm, kind).run(*keys, fileCode, untick, *progress);
    });
    // Whatever happened, the list shows what is stored now.
    p.reload();
    if (!ran)
        return false;
    // Guarded ran but produced no outcome: nothing was exported.
    if (!outcome) {
        m_ui.messageBox(kCaption, QStringLiteral("ยกเลิกการ Export แล้ว ไม่มีข้อมูลใดถูก Export"),
                        MessageTone::Normal);
        return false;
    }
    m_ui.messageBox(kCaption, QStringLiteral("โปรดตรวจสอบเครื่องพิมพ์  เพื่อพิมพ์ใบสรุปการ Export ข้อมูล"),
                    MessageTone::Normal);
    // The summary's count is the number of keys ticked, not of lines written.
    m_ui.showReport(outcome->summary.report(heading(set, keys->size()),
                                            ExportSummary::siteLine(kind, m_dm), Clock::now()));
    m_ui.messageBox(
        kCaption, QStringLiteral("ข้อมูลที่ Export เก็บไว้ ") + QDir::toNativeSeparators(outcome->folder),
        MessageTone::Normal);
    // The files were written but the records were not stamped, so they stay in the list of those
    // not yet exported.
    if (!outcome->marked)
        m_ui.messageBox(kCaption,
                        QStringLiteral("แฟ้มข้อมูลนี้เปิดเพื่ออ่านอย่างเดียว จึงไม่ได้บันทึกว่าข้อมูลเหล่านี้ Export แล้ว "
                                       "ข้อมูลเหล่านี้จะยังอยู่ในรายการที่ยังไม่ได้ Export"),
                        MessageTone::Normal);
    return true;
}

}  // namespace velmora::exchange
