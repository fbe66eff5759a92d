#include "SafetyNetPrintout.h"

#include "core/SearchResult.h"
#include "core/SqlQuery.h"
#include "core/ThaiCalendar.h"

namespace velmora {

namespace {

// The columns on A4 landscape (277 mm inside the margins); the name, the address, the result
// and the laboratory may take more lines.
struct ListColumn {
    const char* title;
    const char* field;
    double x, width;
    bool wraps = false;
    TextAlign align = TextAlign::Left;
};

const ListColumn kColumns[] = {
    {"ชื่อ-นามสกุล", "full_name", 0, 40, true},
    {"เลขประจำตัวประชาชน", "id_text", 40, 33},
    {"อายุ", "AGE", 73, 9, false, TextAlign::Right},
    {"ที่อยู่", "full_addr", 84, 55, true},
    {"โทรศัพท์", "TEL_NO", 139, 20, true},
    {"ผลการตรวจ", "result_text", 159, 42, true},
    {"วันที่รายงานผล", "REPORT_DATE", 201, 26},
    {"ห้องปฏิบัติการ", "lab_name", 227, 36, true},
    {"รอ (วัน)", "days_waiting", 263, 14, false, TextAlign::Right},
};

constexpr double kRow = 6;

QString wholeNumber(const QVariant& v) {
    return v.isNull() || !v.isValid() ? QString() : QString::number(qint64(v.toDouble()));
}

}  // namespace

Report SafetyNetPrintout::women(const AnalysisPrintHeading& heading, SearchResult& rows,
                                qint64 total, const ChartData& chart) {
    QVector<PrintColumn> columns;
    for (const ListColumn& c : kColumns)
        columns << PrintColumn{QString::fromUtf8(c.title), c.x, c.width - 1, 0, c.align};
    Report r = analysisReport(heading, columns, PageOrientation::Landscape);
    const double width = r.page.printableWidth();
    const ReportFont body = analysisBodyFont();
    if (rows.row(0).isNull())
        r.addDetail(kRow + 2).text(0, 1, width, kRow, noRowsText(), body, TextAlign::Center);
    else
        r.moreDetails = [&rows, body](qsizetype i, ReportBand& band) {
            const SearchRow& row = rows.row(i);
            if (row.isNull())
                return false;
            band.height = kRow;
            for (const ListColumn& c : kColumns) {
                const QString field = QString::fromLatin1(c.field);
                QString text;
                if (field == QLatin1String("REPORT_DATE"))
                    text = thaiDateShort(dateFromDb(row.value(field)));
                else if (field == QLatin1String("AGE") || field == QLatin1String("days_waiting"))
                    text = wholeNumber(row.value(field));
                else
                    text = row.text(field);
                if (c.wraps)
                    band.wrappedText(c.x, 0, c.width - 1, kRow, text, body);
                else
                    band.text(c.x, 0, c.width - 1, kRow, text, body, c.align);
            }
            return true;
        };
    ReportBand& s = r.summary;
    s.ruleAbove = true;
    const ReportFont bold = analysisColumnFont();
    s.text(width - 100, 1, 40, kRow, QStringLiteral("รวม"), bold, TextAlign::Right);
    s.text(width - 58, 1, 30, kRow, printedCount(total), bold, TextAlign::Right);
    s.text(width - 26, 1, 26, kRow, QStringLiteral("คน"), bold);
    s.height = kRow + 2;
    if (!chart.isEmpty()) {
        const double chartWidth = 160, chartHeight = 85;
        s.chart((width - chartWidth) / 2, kRow + 4, chartWidth, chartHeight, chart);
        s.height = kRow + chartHeight + 8;
    }
    return r;
}

}  // namespace velmora
