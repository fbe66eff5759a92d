/*
 * Lays out the printed client history as a Report. The page header names the person, the site and
 * the print time, and a ruled column header reads date and detail. Each history row gets one
 * detail band, and a ruled summary band closes the report. Everything comes from the arguments;
 * nothing is read from the database here.
 */
#include "ClientHistoryPrintout.h"

#include "platform/ThaiCalendar.h"

namespace velmora {

Report ClientHistoryPrintout::build(const QVector<HistoryRow>& rows, const HistoryRow& person,
                                    const QString& site, const QDateTime& printedAt) {
    Report r;
    r.title = QStringLiteral("ประวัติการมารับบริการ");
    r.page.orientation = PageOrientation::Portrait;
    const double width = r.page.printableWidth();
    const ReportFont body = ReportFont::of(13);

    ReportBand& h = r.pageHeader;
    h.height = 31;
    h.text(0, 0, width, 10, QStringLiteral("ประวัติการมารับบริการ"), ReportFont::of(18, true),
           TextAlign::Center);
    h.wrappedText(0, 11, width, 7,
                  QStringLiteral("ชื่อ-นามสกุลผู้รับบริการ : ") + person.fullName +
                      QStringLiteral("  เลขประจำตัวประชาชน : ") + person.idNo +
                      QStringLiteral("  วันเดือนปีเกิด ") + person.birthString,
                  ReportFont::of(11));
    // The site text gets the width left of the 75-unit, right-aligned print-date box beside it at
    // the same height, so the two texts never overlap.
    h.text(0, 21, width - 75, 7, site, body);
    h.text(width - 75, 21, 75, 7, QStringLiteral("วันที่พิมพ์รายงาน : ") + thaiDateTimeShort(printedAt),
           body, TextAlign::Right);
    h.pageNumber(width - 40, 0, 40, 7, QStringLiteral("หน้า : "), body);

    ReportBand& c = r.columnHeader;
    c.height = 8;
    c.ruleAbove = c.ruleBelow = true;
    const ReportFont heading = ReportFont::of(13, true);
    c.text(1, 0.5, 28, 7, QStringLiteral("วันที่"), heading);
    c.text(32, 0.5, width - 32, 7, QStringLiteral("รายละเอียด"), heading);

    // Bands follow the order of the rows given. A row's non-empty detail lines are joined with
    // newlines into one wrapped text, so a row with no detail lines prints only its date.
    for (const HistoryRow& row : rows) {
        ReportBand& d = r.addDetail(8.5);
        d.ruleAbove = true;
        d.text(1, 0.5, 29, 7, thaiDateShort(row.trDate), body);
        d.wrappedText(32, 0.5, width - 32, 7, row.detailLines().join(QLatin1Char('\n')), body);
    }

    r.summary.height = 2;
    r.summary.ruleAbove = true;
    return r;
}

}  // namespace velmora
