#include "ExportSummary.h"

#include "ExchangeKinds.h"

#include "platform/SqlQuery.h"
#include "platform/TextUtil.h"
#include "platform/ThaiCalendar.h"
#include "records/DataModule.h"
#include "records/PersonTexts.h"
#include "records/Schema.h"

#include <QHash>
#include <QLocale>

namespace velmora::exchange {

namespace pap = db::pap_tran;
namespace lab = db::pap_lab;
namespace labItem = db::pap_lab_sub;

namespace {

QString dateText(const QVariant& v) {
    return v.isNull() ? QString() : thaiDateShort(v.toDateTime().date());
}

QString numberText(const QVariant& v) {
    return v.isNull() ? QString() : QString::number(v.toDouble(), 'g', 15);
}

// The requests of a batch of results and the descriptions of their chosen limitation and
// category items, read once for the batch.
struct ResultExtras {
    QHash<QString, QVariantMap> requests;
    QHash<QString, QStringList> limits;
    QHash<QString, QStringList> categories;

    ResultExtras(const MemData& chunk, DataModule& dm) {
        QVariantList keys;
        for (int r = 0; r < chunk.rowCount(); ++r)
            keys << chunk.text(r, lab::TR_NO);
        if (keys.isEmpty())
            return;
        SqlQuery q(dm.db(), QStringLiteral("SELECT TR_NO, PAP_NO, ID_NO, TITLE_NAME, FIRST_NAME, "
                                           "LAST_NAME, AGE, HOSPITAL_NAME, OBTAIN_DATE "
                                           "FROM pap_tran WHERE TR_NO IN (%1)")
                                .arg(parameterMarks(keys.size())));
        for (const QVariant& k : keys)
            q.bind(k);
        q.exec();
        while (q.next())
            requests.insert(q.text(pap::TR_NO), q.row());
        SqlQuery items(
            dm.db(),
            QStringLiteral("SELECT pap_lab_sub.TR_NO, pap_lab_sub.CATE_TYPE, id_pap.ID_DESC "
                           "FROM pap_lab_sub LEFT JOIN id_pap "
                           "ON pap_lab_sub.CATE_TYPE = id_pap.ID_TYPE "
                           "AND pap_lab_sub.CATE_SUB = id_pap.ID_CODE "
                           "WHERE pap_lab_sub.TR_NO IN (%1) "
                           "AND pap_lab_sub.CATE_TYPE IN ('ADEQ_LIM', 'CATE_2') "
                           "AND pap_lab_sub.SELECT_FLAG = 'Y' "
                           "ORDER BY pap_lab_sub.TR_NO, pap_lab_sub.TRAN_NO")
                .arg(parameterMarks(keys.size())));
        for (const QVariant& k : keys)
            items.bind(k);
        items.exec();
        while (items.next()) {
            auto& list = items.text(labItem::CATE_TYPE) == CodeLists::type(CodeListId::Limit)
                             ? limits
                             : categories;
            list[items.text(labItem::TR_NO)] << items.text(db::id_pap::ID_DESC);
        }
    }
};

QStringList resultLine(const MemData& t, int r, const ResultExtras& extras) {
    auto f = [&](const QString& column) { return t.text(r, column); };
    const QString trNo = f(lab::TR_NO);
    const QVariantMap request = extras.requests.value(trNo);
    auto q = [&](const db::Column& column) { return request.value(column); };

    QString adequacy = f(QStringLiteral("adeq_name")) + QStringLiteral(": ") +
                       f(QStringLiteral("presence_name")) + f(QStringLiteral("reject_name"));
    if (const QStringList limits = extras.limits.value(trNo); !limits.isEmpty())
        adequacy += QStringLiteral(" with ") + limits.join(QStringLiteral(" ,"));
    QString category = f(QStringLiteral("cate_name"));
    if (const QStringList items = extras.categories.value(trNo); !items.isEmpty())
        category += QStringLiteral(" : ") + items.join(QStringLiteral(" ,"));

    return {trNo,
            f(lab::TRAN_NO),
            q(pap::PAP_NO).toString(),
            q(pap::ID_NO).toString(),
            request.isEmpty()
                ? QString()
                : fullName(q(pap::TITLE_NAME).toString(), q(pap::FIRST_NAME).toString(),
                           q(pap::LAST_NAME).toString()),
            numberText(q(pap::AGE)),
            q(pap::HOSPITAL_NAME).toString(),
            dateText(dateTimeFromDb(q(pap::OBTAIN_DATE))),
            f(lab::CYTO_NO),
            dateText(t.value(r, lab::REPORT_DATE)),
            f(lab::HOSPITAL_LAB_NAME),
            adequacy,
            category};
}

}  // namespace

QStringList ExportSummary::headings() const {
    QStringList out;
    for (const SummaryColumn& c : exchangeKind(m_kind).summaryColumns)
        out << QString::fromUtf8(c.heading);
    return out;
}

void ExportSummary::addRecords(const MemData& t, DataModule& dm) {
    auto f = [&](int r, const QString& column) { return t.text(r, column); };
    auto v = [&](int r, const db::Column& column) { return t.value(r, column); };
    if (m_kind == ExchangeKind::Cyto) {
        const ResultExtras extras(t, dm);
        for (int r = 0; r < t.rowCount(); ++r)
            m_lines << resultLine(t, r, extras);
        return;
    }
    for (int r = 0; r < t.rowCount(); ++r) {
        switch (m_kind) {
            case ExchangeKind::Pap:
                m_lines << QStringList{f(r, pap::TR_NO),
                                       f(r, pap::PAP_NO),
                                       f(r, pap::ID_NO),
                                       f(r, QStringLiteral("full_name")),
                                       numberText(v(r, pap::AGE)),
                                       f(r, pap::HOSPITAL_NAME),
                                       dateText(v(r, pap::OBTAIN_DATE)),
                                       f(r, QStringLiteral("full_addr")),
                                       f(r, pap::LAB_SHORT)};
                break;
            case ExchangeKind::Population:
                m_lines << QStringList{f(r, db::pop_tran::ID_NO), f(r, QStringLiteral("full_name")),
                                       f(r, QStringLiteral("cal_age")),
                                       f(r, QStringLiteral("full_addr"))};
                break;
            case ExchangeKind::Referral:
                m_lines << QStringList{
                    f(r, db::refer_tran::ID_NO), f(r, QStringLiteral("full_name")),
                    f(r, db::refer_tran::REFER_TO_HOS_NAME),
                    dateText(v(r, db::refer_tran::TR_DATE)), f(r, db::refer_tran::REASON_NAME)};
                break;
            case ExchangeKind::FollowUp:
                m_lines << QStringList{dateText(v(r, db::pap_activity::TR_DATE)),
                                       f(r, db::pap_activity::ID_NO),
                                       f(r, QStringLiteral("full_name")),
                                       f(r, db::pap_activity::BIRTH_STRING),
                                       f(r, QStringLiteral("place")) + QLatin1Char(' ') +
                                           f(r, QStringLiteral("treat")),
                                       f(r, QStringLiteral("sum_note"))};
                break;
            case ExchangeKind::Cyto:
                break;
        }
    }
}

QString ExportSummary::siteLine(ExchangeKind kind, DataModule& dm) {
    return kind == ExchangeKind::Cyto ? dm.site().orgName() : dm.site().titleAndName();
}

Report ExportSummary::report(const ExportHeading& heading, const QString& siteLine,
                             const QDateTime& printedAt) const {
    Report r;
    r.title = heading.title;
    r.page.orientation = PageOrientation::Portrait;
    const double width = r.page.printableWidth();
    const ReportFont body = ReportFont::of(12);
    const ReportFont small = ReportFont::of(9.5);

    ReportBand& h = r.pageHeader;
    h.height = 36;
    h.text(0, 0, width, 9, heading.title, ReportFont::of(18, true), TextAlign::Center);
    h.text(0, 9, width, 7, heading.unitLine, body, TextAlign::Center);
    h.text(width - 90, 16, 90, 6, QStringLiteral("วันที่พิมพ์รายงาน : ") + thaiDateTimeShort(printedAt),
           small, TextAlign::Right);
    h.pageNumber(width - 40, 22, 40, 6, QStringLiteral("หน้า : "), small);
    h.text(0, 22, width - 40, 6, siteLine, body);
    if (m_kind != ExchangeKind::FollowUp)
        h.text(0, 28, width - 40, 6, heading.periodLine, body);

    const QVector<SummaryColumn>& columns = exchangeKind(m_kind).summaryColumns;
    const int lines = columns.back().line + 1;
    const double lineHeight = 5;
    ReportBand& c = r.columnHeader;
    c.height = lines * lineHeight + 1;
    c.ruleAbove = c.ruleBelow = true;
    ReportFont headingFont = small;
    headingFont.bold = true;
    for (const SummaryColumn& col : columns)
        c.wrappedText(col.x, 0.5 + col.line * lineHeight, col.width - 1, lineHeight,
                      QString::fromUtf8(col.heading), headingFont);

    const ReportFont numbers = ReportFont::of(8);
    ReportFont italic = small;
    italic.italic = true;
    for (const QStringList& line : m_lines) {
        ReportBand& d = r.addDetail(lines * lineHeight + 1);
        for (int i = 0; i < columns.size(); ++i) {
            const SummaryColumn& col = columns[i];
            if (col.number)
                d.text(col.x, 0.5 + col.line * lineHeight, col.width - 0.5, lineHeight,
                       line.value(i), numbers);
            else
                d.wrappedText(col.x, 0.5 + col.line * lineHeight, col.width - 1, lineHeight,
                              line.value(i), col.italic ? italic : small);
        }
    }

    ReportBand& s = r.summary;
    s.height = 62;
    s.ruleAbove = true;
    s.text(0, 2, width, 7,
           QStringLiteral("รวม ") + QLocale(QLocale::English).toString(qlonglong(heading.count)) +
               QStringLiteral(" คน"),
           ReportFont::of(13, true));
    const double x = width - 95;
    s.text(x, 14, 95, 7, QStringLiteral("รับรองข้อมูลถูกต้อง"), body, TextAlign::Center);
    s.text(x, 24, 95, 7, QStringLiteral("ลงชื่อ ............................................."),
           body);
    s.text(x, 32, 95, 7, QStringLiteral("(                                             )"), body,
           TextAlign::Center);
    s.text(x, 40, 95, 7, QStringLiteral("ตำแหน่ง............................................."),
           body);
    s.text(x, 48, 95, 7, QStringLiteral("วันที่ส่ง............................................."),
           body);
    return r;
}

}  // namespace velmora::exchange
