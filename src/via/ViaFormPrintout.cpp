#include "ViaFormPrintout.h"

#include "CervixDiagram.h"
#include "platform/SqlQuery.h"
#include "platform/TextUtil.h"
#include "platform/ThaiCalendar.h"
#include "records/AreaCache.h"
#include "records/CodeLists.h"
#include "records/DataModule.h"
#include "records/Schema.h"

#include <QVariantMap>
#include <cmath>

namespace velmora {

namespace via = db::via_tran;

namespace {

const QString kProgramme = QStringLiteral("โครงการคัดกรองมะเร็งปากมดลูก");
const QString kProgrammeEmblem = QStringLiteral(":/pictures/programme.svg");
const QString kLaboratoryEmblem = QStringLiteral(":/pictures/laboratory.svg");

const ReportFont kLabel = ReportFont::of(10.5);
const ReportFont kValue = ReportFont::of(10.5, true);
constexpr double kRow = 6.8;       // one row of the form
constexpr double kValueBox = 6.2;  // one measured line of 10.5-point type fits; more lines grow it
constexpr double kWidth = 195;     // inside the margins
constexpr double kGap = 2;         // between a section's last row and the rule under it

// The plate of the entry screen (200 units square) drawn at the right of the diagram's rows:
// the circle sits 20 units in from the plate's top left corner, as the marks' shift expects.
constexpr double kPlateMm = CervixDiagram::kPlate * ViaFormPrintout::kMmPerUnit;
constexpr double kPlateLeft = kWidth - kPlateMm - 1;
constexpr double kShift = 20;  // units from the plate's corner to the circle's

// The screening's row, column -> value; empty when there is none.
QVariantMap screening(DataModule& dm, const QString& trNo) {
    SqlQuery q(dm.db(), QStringLiteral("SELECT * FROM via_tran WHERE TR_NO = ?"));
    q.bind(trNo).exec();
    return firstRow(q);
}

QString text(const QVariantMap& row, const QString& column) {
    const QVariant v = row.value(column);
    return v.isNull() ? QString() : v.toString();
}

QString date(const QVariantMap& row, const db::Column& column) {
    return thaiDateShort(dateFromDb(row.value(column)));
}

// The diagram's numbers are whole: a stored fraction goes to the nearest one, a half to the
// even one, as the diagram rounds its own sums.
int whole(const QVariantMap& row, const QString& column) {
    const QVariant v = row.value(column);
    return v.isNull() ? 0 : int(std::nearbyint(v.toDouble()));
}

class Sheet {
public:
    Sheet(DataModule& dm, const QVariantMap& row, PrintedFormPage& page)
        : m_dm(dm), m_row(row), m_page(page) {}

    void build(const QString& trNo);

private:
    QString code(CodeListId list, const db::Column& column) {
        return m_dm.codes().list(list).desc(text(m_row, column));
    }
    // A label, then its value in bold; a value too long for its box wraps inside it and the rows
    // under it move down.
    void field(double x, double y, double labelWidth, double valueWidth, const QString& label,
               const QString& value) {
        m_page.text(x, y, labelWidth, kRow, label, kLabel);
        this->value(x + labelWidth, y, valueWidth, value);
    }
    void value(double x, double y, double width, const QString& value) {
        if (!value.trimmed().isEmpty())  // a full name of no names is one blank
            m_page.wrappedText(x, y, width, kValueBox, value, kValue);
    }
    void rule(double& y) {
        y += kGap;
        m_page.line(0, y, kWidth, y, 0.3);
        y += kGap;
    }

    double header(const QString& trNo);
    double client(double y);
    double visit(double y);
    double diagram(double y);
    double result(double y);
    double referral(double y);

    DataModule& m_dm;
    const QVariantMap& m_row;
    PrintedFormPage& m_page;
};

double Sheet::header(const QString& trNo) {
    m_page.picture(0, 0, 18, 18, kProgrammeEmblem);
    m_page.picture(20, 0, 18, 18, kLaboratoryEmblem);
    m_page.text(41, 0, 154, 9, kProgramme, ReportFont::of(17, true));
    // Under the title the facility, or for a screening that is gone the note saying so.
    const QString facility = m_row.isEmpty()
                                 ? QStringLiteral("ไม่พบข้อมูลการคัดกรองด้วยวิธี VIA เลขที่ ") + trNo
                                 : text(m_row, via::HOSPITAL_NAME);
    if (!facility.isEmpty())
        m_page.wrappedText(41, 9, 154, 7, facility, ReportFont::of(13, true));
    m_page.text(0, 19, 123, 8, QStringLiteral("แบบรายงานผลการคัดกรองมะเร็งปากมดลูกด้วยวิธี VIA"),
                ReportFont::of(15, true));
    field(124, 20, 26, 45, QStringLiteral("หมายเลขเอกสาร"), text(m_row, via::VIA_NO));
    double y = 27;
    rule(y);
    return y;
}

double Sheet::client(double y) {
    field(0, y, 32, 120, QStringLiteral("ชื่อ - สกุลผู้รับบริการ"),
          fullName(text(m_row, via::TITLE_NAME), text(m_row, via::FIRST_NAME),
                   text(m_row, via::LAST_NAME)));
    value(154, y, 41, code(CodeListId::ViaStatus, via::VIA_STATUS));
    y += kRow;
    field(0, y, 35, 32, QStringLiteral("เลขประจำตัวประชาชน"), text(m_row, via::ID_NO));
    // The entry form keeps the birth date as its day, month and year texts.
    field(69, y, 32, 40, QStringLiteral("วันเกิด (วันเดือนพศ.)"), text(m_row, via::BIRTH_STRING));
    field(150, y, 8, 9, QStringLiteral("อายุ"), text(m_row, via::AGE));
    m_page.text(168, y, 6, kRow, QStringLiteral("ปี"), kLabel);
    y += kRow;
    const QString area = text(m_row, via::AREA_CODE);
    const AreaCache& areas = m_dm.areas();
    field(0, y, 26, 66, QStringLiteral("ที่อยู่ (บ้านเลขที่)"), text(m_row, via::ADDRESS));
    field(94, y, 9, 12, QStringLiteral("หมู่ที่"), text(m_row, via::MOO_NO));
    field(117, y, 10, 68, QStringLiteral("ตำบล"), area.isEmpty() ? QString() : areas.tumbon(area));
    y += kRow;
    field(0, y, 11, 52, QStringLiteral("อำเภอ"), area.isEmpty() ? QString() : areas.amphor(area));
    field(65, y, 12, 46, QStringLiteral("จังหวัด"),
          area.isEmpty() ? QString() : areas.changwat(area));
    field(125, y, 28, 42, QStringLiteral("หมายเลขโทรศัพท์"), text(m_row, via::TEL_NO));
    y += kRow;
    rule(y);
    return y;
}

double Sheet::visit(double y) {
    field(0, y, 23, 40, QStringLiteral("วันที่รับบริการ "), date(m_row, via::TR_DATE));
    field(65, y, 25, 105, QStringLiteral("ชื่อสถานบริการ "), text(m_row, via::HOSPITAL_NAME));
    y += kRow;
    field(0, y, 29, 34, QStringLiteral("ผลการตรวจภายใน"), code(CodeListId::Pv, via::PV_RESULT));
    field(65, y, 18, 112, QStringLiteral("สงสัยมะเร็ง"),
          code(CodeListId::DbtCancer, via::DBT_CANCER));
    y += kRow;
    field(0, y, 36, 27, QStringLiteral("เห็น SCJ ชัดเจนทั้งหมด"), code(CodeListId::Scj, via::SCJ_SEEN));
    field(65, y, 31, 40, QStringLiteral("วันที่ทำ Pap smear"), date(m_row, via::PAP_DATE));
    y += kRow;
    rule(y);
    return y;
}

// At the left the heading, the instruction and the legend; at the right the plate with the
// circle and its marks. Nothing here wraps, so the marks move with the circle when the rows
// above grow.
double Sheet::diagram(double y) {
    m_page.text(0, y, 40, kRow, QStringLiteral("แผนภาพปากมดลูก "), kValue);
    m_page.text(0, y + kRow, 138, kRow,
                QStringLiteral(" (วาดภาพปากมดลูกที่เห็นหลังป้ายน้ำส้มสายชู 1 นาที ในวงกลมด้านขวามือ)"), kLabel);

    // The legend: each mark as it looks at size 4, fitted into a cell of 12 x 6 mm.
    const double legendTop = y + 2 * kRow;
    m_page.text(4, legendTop, 30, kRow, QStringLiteral("สัญลักษณ์"), kValue);
    constexpr double cellWidth = 12, cellHeight = 6, cellPitch = 8;
    for (int i = 0; i < CervixDiagram::kMarkCount; ++i) {
        const auto mark = CervixDiagram::Mark(i);
        const CervixDiagram::Box b = CervixDiagram::place(mark, 0, 0, 4);
        const double scale = std::min(cellWidth / b.width, cellHeight / b.height);
        const double w = b.width * scale, h = b.height * scale;
        const double rowTop = legendTop + kRow + i * cellPitch;
        m_page.picture(8 + (cellWidth - w) / 2, rowTop + (kRow - h) / 2, w, h,
                       CervixDiagram::picture(mark));
        m_page.text(24, rowTop, 60, kRow, CervixDiagram::label(mark), kLabel);
    }

    constexpr double k = ViaFormPrintout::kMmPerUnit;
    const double circleLeft = kPlateLeft + kShift * k;
    const double circleTop = y + kShift * k;
    m_page.ellipse(circleLeft, circleTop, ViaFormPrintout::kCircle * k,
                   ViaFormPrintout::kCircle * k, 0.4);
    for (int i = 0; i < CervixDiagram::kMarkCount; ++i) {
        const auto mark = CervixDiagram::Mark(i);
        const CervixDiagram::Box b =
            CervixDiagram::place(mark, whole(m_row, CervixDiagram::clockColumn(mark)),
                                 whole(m_row, CervixDiagram::distanceColumn(mark)),
                                 whole(m_row, CervixDiagram::sizeColumn(mark)));
        // A small size leaves some kinds a box with no room to draw in.
        if (!b.shown || b.width <= 0 || b.height <= 0)
            continue;
        m_page.picture(circleLeft + (b.left - kShift) * k, circleTop + (b.top - kShift) * k,
                       b.width * k, b.height * k, CervixDiagram::picture(mark));
    }
    y += kPlateMm;
    rule(y);
    return y;
}

double Sheet::result(double y) {
    field(0, y, 26, 37, QStringLiteral("ผลการตรวจ VIA"), code(CodeListId::Via, via::VIA_RESULT));
    field(65, y, 15, 115, QStringLiteral("การจี้เย็น"), code(CodeListId::Cryo, via::CRYO_STATE));
    y += kRow;
    field(0, y, 26, 169, QStringLiteral("สรุป"), code(CodeListId::ViaSum, via::VIA_SUM));
    y += kRow;
    field(0, y, 30, 165, QStringLiteral("รายละเอียดเพิ่มเติม"), text(m_row, via::REMARK));
    y += kRow;
    rule(y);
    return y;
}

double Sheet::referral(double y) {
    m_page.text(0, y, 26, kRow, QStringLiteral("ส่งต่อผู้ป่วย"), kValue);
    field(26, y, 35, 134, QStringLiteral("ส่งไปยังสถานบริการชื่อ"), text(m_row, via::REFER_TO_HOS_NAME));
    y += kRow;
    m_page.text(0, y, 26, kRow, QStringLiteral("เหตุผลการส่งต่อ"), kLabel);
    value(26, y, 37, code(CodeListId::ReferA, via::REFER_REASON_A));
    field(65, y, 31, 99, QStringLiteral("ปัญหาทางนรีเวชอื่น"), text(m_row, via::REFER_OTH_GYN));
    y += kRow;
    value(26, y, 37, code(CodeListId::ReferB, via::REFER_REASON_B));
    field(65, y, 40, 90, QStringLiteral("ปัญหาอื่นที่ไม่ใช่ทางนรีเวช"),
          text(m_row, via::REFER_OTH_NON_GYN));
    y += kRow;
    rule(y);
    return y;
}

void Sheet::build(const QString& trNo) {
    double y = header(trNo);
    y = client(y);
    y = visit(y);
    y = diagram(y);
    y = result(y);
    y = referral(y);
    field(0, y, 35, 160, QStringLiteral("ชื่อ-นามสกุลผู้ให้บริการ"), text(m_row, via::PERFORM_NAME));
    y += kRow;
    rule(y);
    m_page.text(0, y, 45, kRow, QStringLiteral("รายงานผล Pap' s smear"), kValue);
    y += kRow;
    field(0, y, 45, 40, QStringLiteral("วันที่รับรายงาน (วันเดือนพศ.)"),
          date(m_row, via::PAP_REPORT_DATE));
    field(87, y, 23, 85, QStringLiteral("สรุปรายงานผล"),
          code(CodeListId::PapOfVia, via::PAP_OF_VIA));
}

}  // namespace

PrintedForm ViaFormPrintout::build(DataModule& dm, const QString& trNo) {
    PrintedForm form;
    // The print job names its screening in the printer's queue.
    form.title = QStringLiteral("แบบรายงานผลการคัดกรองมะเร็งปากมดลูกด้วยวิธี VIA ") + trNo;
    form.page.top = form.page.bottom = 8;
    form.page.left = 10;
    form.page.right = 5;
    const QVariantMap row = screening(dm, trNo);
    Sheet(dm, row, form.addPage()).build(trNo);
    return form;
}

}  // namespace velmora
