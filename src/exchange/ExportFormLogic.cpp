#include "ExportFormLogic.h"

#include "RecordExport.h"

#include "platform/Clock.h"
#include "platform/Guarded.h"
#include "platform/Interaction.h"
#include "platform/SqlQuery.h"
#include "platform/TextUtil.h"
#include "platform/ThaiCalendar.h"
#include "records/PersonTexts.h"
#include "records/Schema.h"
#include "records/Screens.h"

#include <QDir>
#include <QSet>

namespace velmora::exchange {

namespace pap = db::pap_tran;
namespace lab = db::pap_lab;
namespace pop = db::pop_tran;
namespace refer = db::refer_tran;
namespace activity = db::pap_activity;

namespace {

const QString kCaption = QStringLiteral("Export ข้อมูล");

// The words of each kind: the question before the count, and the summary's title.
struct KindTexts {
    QString question;
    QString title;
};

KindTexts kindTexts(ExchangeKind kind) {
    switch (kind) {
        case ExchangeKind::Pap:
            return {QStringLiteral("ต้องการ Export ข้อมูลพื้นฐานการตรวจ Pap Smear จำนวน "),
                    QStringLiteral("รายงานการ Export ข้อมูลพื้นฐานการตรวจ Pap Smear")};
        case ExchangeKind::Cyto:
            return {QStringLiteral("ต้องการ Export ข้อมูลการอ่านผลเซลล์วิทยา จำนวน "),
                    QStringLiteral("รายงานการ Export ข้อมูลการอ่านผลเซลล์วิทยา")};
        case ExchangeKind::Population:
            return {QStringLiteral("ต้องการ Export ข้อมูลประชากรในพื้นที่ จำนวน "),
                    QStringLiteral("รายงานการ Export ข้อมูลประชากรในพื้นที่")};
        case ExchangeKind::Referral:
            return {QStringLiteral("ต้องการ Export ข้อมูลการส่งต่อ จำนวน "),
                    QStringLiteral("รายงานการ Export ข้อมูลการส่งต่อ")};
        case ExchangeKind::FollowUp:
            return {QStringLiteral("ต้องการ Export ข้อมูลการติดตาม/รักษาผู้ป่วย จำนวน "),
                    QStringLiteral("รายงานการ Export ข้อมูลการติดตามผู้ป่วย")};
    }
    return {};
}

bool hasUnit(ExchangeKind kind) {
    return kind == ExchangeKind::Pap || kind == ExchangeKind::Cyto;
}

int pageIndex(ExportSet set) {
    return int(set) - 1;
}

}  // namespace

ExportPage::ExportPage(DataModule& dm, Interaction& ui, ExchangeKind kind)
    : SearchLogic(dm.db(), ui), m_dm(dm), m_kind(kind) {
    m_selection.kind = kind;
}

const QVector<SearchColumn>& ExportPage::columns() const {
    return exchangeKind(m_kind).pageList.columns;
}

bool ExportPage::search() {
    if (hasUnit(m_kind) && m_selection.unit.trimmed().isEmpty()) {
        m_ui.messageBox(kCaption, QStringLiteral("โปรดระบุหน่วยงานป้ายเสมียร์"), MessageTone::Red);
        return false;
    }
    if (!openList())
        return false;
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
    m_ticks.clear();
    const ExportPageList& list = exchangeKind(m_kind).pageList;
    SearchStatement statement =
        exportListStatement(SqlDialect::forDatabase(m_dm.db()), m_selection, list.select);
    std::shared_ptr<SqlQuery> treatments;
    if (m_kind == ExchangeKind::FollowUp)
        treatments = std::make_shared<SqlQuery>(
            m_dm.db(), QStringLiteral("SELECT TR_DETAIL FROM pap_tr WHERE TR_NO = ? "
                                      "AND TR_TYPE = 'FU' ORDER BY TRAN_NO"));
    const QDate today = Clock::today();
    const ExchangeKind kind = m_kind;
    return openResult(statement, list.computed, [kind, treatments, today](SearchRow& row) {
        // Every kind lists the woman's name under the same columns as a request does (a result
        // its request's).
        row.set(QStringLiteral("full_name"),
                fullName(row.text(pap::TITLE_NAME), row.text(pap::FIRST_NAME),
                         row.text(pap::LAST_NAME)));
        if (kind == ExchangeKind::Population) {
            bool ok = false;
            const int year = row.text(pop::BIRTH_YEAR).trimmed().toInt(&ok);
            row.set(QStringLiteral("cal_age"), ok ? birthYearFromAge(year, today) : 0);
        }
        if (kind == ExchangeKind::FollowUp) {
            treatments->bindAt(0, row.text(activity::TR_NO)).exec();
            QStringList treat;
            while (treatments->next())
                treat << treatments->text(db::pap_tr::TR_DETAIL);
            row.set(QStringLiteral("treat"), treat.join(QLatin1Char(',')));
            row.set(QStringLiteral("place"), row.text(activity::HOS_FLAG) == QLatin1String("H")
                                                 ? row.text(activity::FU_HOSPITAL_NAME)
                                                 : QStringLiteral("ตรวจรักษาด้วยวิธีอื่น"));
        }
    });
}

// The tick stored in the kind's own table, which names it as the requests do.
bool ExportPage::storedTick(qsizetype row) {
    return result().row(row).text(pap::SELECT_FLAG) == QLatin1String("Y");
}

bool ExportPage::ticked(qsizetype row) {
    if (row < m_ticks.size() && m_ticks[row] >= 0)
        return m_ticks[row] == 1;
    return storedTick(row);
}

void ExportPage::setTicked(qsizetype row, bool ticked) {
    if (row < 0 || row >= result().fetched())
        return;
    if (m_ticks.size() <= row)
        m_ticks.resize(row + 1, -1);
    m_ticks[row] = ticked ? 1 : 0;
}

void ExportPage::tickAll(bool ticked) {
    if (!searched())
        return;
    guarded(m_ui, [&] { result().fetchAll(); });
    m_ticks.fill(ticked ? 1 : 0, result().fetched());
}

void ExportPage::tickTargetGroup() {
    if (!searched())
        return;
    guarded(m_ui, [&] {
        QSet<int> ages;
        SqlQuery q(m_dm.db(), QStringLiteral("SELECT FROM_AGE FROM pap_age WHERE TR_TYPE = 'PAP'"));
        q.exec();
        while (q.next())
            ages.insert(q.value(0).toInt());
        result().fetchAll();
        m_ticks.resize(result().fetched(), -1);
        for (qsizetype r = 0; r < result().fetched(); ++r) {
            const QVariant age = result().row(r).value(pap::AGE);
            if (!age.isNull() && ages.contains(age.toInt()) && age.toDouble() == age.toInt())
                m_ticks[r] = 1;
        }
    });
}

QStringList ExportPage::tickedKeys() {
    QStringList keys;
    if (!searched())
        return keys;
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
    for (qsizetype r = 0; r < qMin(m_ticks.size(), result().fetched()); ++r)
        if (m_ticks[r] == 0 && storedTick(r))
            keys << result().row(r).text(key);
    return keys;
}

ExportFormLogic::ExportFormLogic(DataModule& dm, Interaction& ui) : m_dm(dm), m_ui(ui) {
    for (const ExportSetInfo& info : sets())
        if (info.kind)
            m_pages[pageIndex(info.set)] = std::make_unique<ExportPage>(dm, ui, *info.kind);
}

ExportFormLogic::~ExportFormLogic() = default;

const QVector<ExportSetInfo>& ExportFormLogic::sets() {
    static const QVector<ExportSetInfo> list = {
        {ExportSet::Requests, QStringLiteral("ชุดข้อมูลที่ 1\nข้อมูลพื้นฐานการตรวจ Pap smear"),
         ExchangeKind::Pap},
        {ExportSet::Population, QStringLiteral("ชุดข้อมูลที่ 2 ประชากรในพื้นที่"), ExchangeKind::Population},
        {ExportSet::Referrals, QStringLiteral("ชุดข้อมูลที่ 3\nข้อมูลการส่งต่อ"), ExchangeKind::Referral},
        {ExportSet::FollowUp, QStringLiteral("ชุดข้อมูลที่ 4\nข้อมูลติดตาม/\nรักษาผู้ป่วย"),
         ExchangeKind::FollowUp},
        {ExportSet::Cytology, QStringLiteral("ชุดข้อมูลที่ 5\nข้อมูลการอ่านเซลล์วิทยา"), ExchangeKind::Cyto},
        {ExportSet::Via, QStringLiteral("ชุดข้อมูลที่ 6\nข้อมูลการคัดกรองด้วย VIA"), std::nullopt},
    };
    return list;
}

ExportPage& ExportFormLogic::page(ExportSet set) {
    if (set == ExportSet::Via)
        throw std::logic_error("the VIA set has no records to export");
    return *m_pages[pageIndex(set)];
}

void ExportFormLogic::show() {
    guarded(m_ui, [&] { m_hospitals = m_dm.localHospitals(); });
    page(ExportSet::Requests).selection().unit = m_dm.site().orgCode();
    page(ExportSet::Cytology).selection().unit = m_dm.site().orgCode();
}

void ExportFormLogic::defineHospitals() {
    openScreen<screens::LocalHospitalForm>(m_ui);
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
    return QStringLiteral(" ");
}

ExportHeading ExportFormLogic::heading(ExportSet set, qsizetype count) {
    ExportPage& p = page(set);
    const ExportSelection& s = p.selection();
    ExportHeading h;
    h.title = kindTexts(p.kind()).title;
    h.count = count;
    auto period = [&](const QString& words) {
        return s.dateRange
                   ? words + thaiDateShort(s.from) + QStringLiteral(" ถึงวันที่ ") + thaiDateShort(s.to)
                   : QString();
    };
    switch (p.kind()) {
        case ExchangeKind::Pap:
            h.unitLine = QStringLiteral("หน่วยป้ายเสมียร์ ") + hospitalTitleAndName(s.unit);
            h.periodLine = period(QStringLiteral("วันที่ป้ายเสมียร์ "));
            break;
        case ExchangeKind::Cyto:
            h.unitLine = QStringLiteral("สำหรับหน่วยป้ายเสมียร์ ") + hospitalTitleAndName(s.unit);
            h.periodLine = period(QStringLiteral("วันที่อ่านผลเซลล์ "));
            break;
        case ExchangeKind::Population:
        case ExchangeKind::Referral:
        case ExchangeKind::FollowUp:
            h.unitLine = QStringLiteral("หน่วยป้ายเสมียร์ ") + m_dm.site().titleAndName();
            break;
    }
    return h;
}

bool ExportFormLogic::exportTicked(ExportSet set) {
    ExportPage& p = page(set);
    const auto keys = guarded(m_ui, [&] { return p.tickedKeys(); });
    if (!keys)
        return false;
    if (!p.searched() || keys->isEmpty()) {
        m_ui.messageBox(kCaption, QStringLiteral("โปรดเลือกข้อมูลที่ต้องการ Export"), MessageTone::Red);
        return false;
    }
    const ExchangeKind kind = p.kind();
    if (m_ui.questionBoxWithCaptions(
            kCaption,
            kindTexts(kind).question + QString::number(keys->size()) + QStringLiteral(" ราย ?"),
            MessageTone::Normal, QStringLiteral("Export"), QStringLiteral("ไม่ Export")) != 1)
        return false;

    // The request file carries the chosen unit's code, every other file the site's own.
    const QString fileCode = kind == ExchangeKind::Pap ? p.selection().unit : m_dm.site().orgCode();
    std::optional<ExportOutcome> outcome;
    const bool ran = guarded(m_ui, [&] {
        const QStringList untick = p.untickedKeys();
        const std::unique_ptr<Progress> progress = m_ui.startProgress(kCaption);
        outcome = RecordExport(m_dm, kind).run(*keys, fileCode, untick, *progress);
    });
    // Whatever happened, the list shows what is stored now.
    p.reload();
    if (!ran)
        return false;
    if (!outcome) {
        m_ui.messageBox(kCaption, QStringLiteral("ยกเลิกการ Export แล้ว ไม่มีข้อมูลใดถูก Export"),
                        MessageTone::Normal);
        return false;
    }
    m_ui.messageBox(kCaption, QStringLiteral("โปรดตรวจสอบเครื่องพิมพ์  เพื่อพิมพ์ใบสรุปการ Export ข้อมูล"),
                    MessageTone::Normal);
    m_ui.showReport(outcome->summary.report(heading(set, keys->size()),
                                            ExportSummary::siteLine(kind, m_dm), Clock::now()));
    m_ui.messageBox(
        kCaption, QStringLiteral("ข้อมูลที่ Export เก็บไว้ ") + QDir::toNativeSeparators(outcome->folder),
        MessageTone::Normal);
    if (!outcome->marked)
        m_ui.messageBox(kCaption,
                        QStringLiteral("แฟ้มข้อมูลนี้เปิดเพื่ออ่านอย่างเดียว จึงไม่ได้บันทึกว่าข้อมูลเหล่านี้ Export แล้ว "
                                       "ข้อมูลเหล่านี้จะยังอยู่ในรายการที่ยังไม่ได้ Export"),
                        MessageTone::Normal);
    return true;
}

}  // namespace velmora::exchange
