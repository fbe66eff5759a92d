#include "CytologyPrintouts.h"

#include "platform/Errors.h"
#include "platform/SqlQuery.h"
#include "platform/TextUtil.h"
#include "platform/ThaiCalendar.h"
#include "records/AreaCache.h"
#include "records/DataModule.h"
#include "records/PersonTexts.h"
#include "records/Schema.h"
#include "requests/RequestTexts.h"

#include <QSqlRecord>
#include <QVariantMap>
#include <cmath>

namespace velmora {

namespace lab = db::pap_lab;
namespace pap = db::pap_tran;

namespace {

const QString kProgramme = QStringLiteral("โครงการคัดกรองมะเร็งปากมดลูก");
const QString kProgrammeEmblem = QStringLiteral(":/pictures/programme.svg");
const QString kLaboratoryEmblem = QStringLiteral(":/pictures/laboratory.svg");

const ReportFont kData = ReportFont::of(10.5);
const ReportFont kBold = ReportFont::of(10.5, true);
const ReportFont kList = ReportFont::of(8);
const ReportFont kListBold = ReportFont::of(8, true);
constexpr double kRow = 5.0;     // a row of data, 10.5 points
constexpr double kValueBox = 6;  // the box of a value: one measured line fits, two grow it
constexpr double kLine = 3.6;    // a line of the checklist, 8 points

// A4 portrait at the forms' margins: 5 top and bottom, 10 left, 5 right.
PrintedForm a4(const QString& title) {
    PrintedForm form;
    form.title = title;
    form.page.top = form.page.bottom = 5;
    form.page.left = 10;
    form.page.right = 5;
    return form;
}

// The row a bound key selects, column -> value; empty when there is none.
QVariantMap firstRow(DataModule& dm, const QString& sql, const QString& key) {
    SqlQuery q(dm.db(), sql);
    q.bind(key).exec();
    return velmora::firstRow(q);
}

QString text(const QVariantMap& row, const db::Column& column) {
    const QVariant v = row.value(column);
    return v.isNull() ? QString() : v.toString();
}

QDate date(const QVariantMap& row, const db::Column& column) {
    return dateFromDb(row.value(column));
}

// Lines a text of the checklist needs in `width` mm (an estimate on the wide side; a text that
// needs more still grows when laid out, so nothing is cut).
int linesFor(const QString& t, double width) {
    const double perLine = width / 1.38;  // 8-point type is about 1.3 mm a character
    return std::max(1, int(std::ceil(t.size() / perLine)));
}

// The header shared by the three forms: emblems and the programme's title, or the facility's
// name (empty `facility`: the title line is left out); the boxed document title at the right.
void header(PrintedFormPage& page, PrintHeader h, const QString& documentTitle,
            const QString& facility) {
    if (h == PrintHeader::Programme) {
        page.picture(0, 0, 18, 18, kProgrammeEmblem);
        page.picture(20, 0, 18, 18, kLaboratoryEmblem);
        page.text(41, 4, 104, 9, kProgramme, ReportFont::of(17, true));
    } else if (!facility.isEmpty()) {
        page.text(2, 4, 143, 9, facility, ReportFont::of(17, true));
    }
    page.box(147, 1, 48, 10);
    page.text(147, 2, 48, 8, documentTitle, ReportFont::of(15, true), TextAlign::Center);
}

// A label, then its value or, on the blank form, the dotted line in its place.
void field(PrintedFormPage& page, double x, double y, double labelWidth, double valueWidth,
           const QString& label, const QString& value, bool blank) {
    page.text(x, y, labelWidth, kRow, label, kData);
    if (blank)
        page.text(x + labelWidth, y, valueWidth, kRow, QString(int(valueWidth / 1.05), '.'), kData);
    else if (!value.isEmpty())  // a value too long for its box wraps, and the rows under it move
        page.wrappedText(x + labelWidth, y, valueWidth, kValueBox, value, kBold);
}

// A wrapped value that may take several lines; the rows under it move down as it grows.
void longField(PrintedFormPage& page, double x, double y, double labelWidth, double valueWidth,
               const QString& label, const QString& value, bool blank) {
    page.text(x, y, labelWidth, kRow, label, kData);
    if (blank)
        page.text(x + labelWidth, y, valueWidth, kRow, QString(int(valueWidth / 1.05), '.'), kData);
    else if (!value.isEmpty())
        page.wrappedText(x + labelWidth, y, valueWidth, kValueBox, value, kBold);
}

// The checklist of the Bethesda 2001 reading, from `top`; returns the y under it.
double checklist(PrintedFormPage& page, double top) {
    enum Kind { Heading, Coded, CodedBold, Label };
    const double width = 195;
    page.text(0, top, width, 6, QStringLiteral("The Bethesda 2001 Cytologic Report"),
              ReportFont::of(12, true));
    double y = top + 6.5;
    // Places one line of a column at x and moves that column's y down.
    const auto put = [&page](double x, double w, double& at, const QString& t, Kind kind,
                             double indent = 0) {
        // A 2 mm gutter keeps a column's text off the next column's boxes.
        const double textWidth = w - indent - (kind == Coded || kind == CodedBold ? 4 : 0) - 2;
        const int lines = linesFor(t, textWidth);
        double tx = x + indent;
        if (kind == Coded || kind == CodedBold) {
            page.box(tx, at + 0.7, 2.8, 2.8, 0.2);
            tx += 4;
        }
        const ReportFont& font = kind == Heading || kind == CodedBold ? kListBold : kList;
        page.wrappedText(tx, at, textWidth, kLine * lines, t, font);
        at += kLine * lines;
    };

    // Specimen adequacy: the two readings at the left, the limiting factors at the right.
    put(0, width, y, QStringLiteral("Specimen Adequacy :"), Heading);
    double left = y, right = y;
    put(0, 112, left, QStringLiteral("010 Satisfactory"), Coded);
    put(0, 112, left, QStringLiteral("011 Presence of endocervical/transformation zone component"),
        Coded, 6);
    put(0, 112, left, QStringLiteral("012 Absence of endocervical/transformation zone component"),
        Coded, 6);
    put(0, 112, left, QStringLiteral("030 Unsatisfactory for evaluation"), Coded);
    put(0, 112, left, QStringLiteral("031 Specimen reject/ not processed (See comment)"), Coded, 6);
    put(0, 112, left, QStringLiteral("032 Specimen processed and examined (See comment)"), Coded,
        6);
    put(115, 80, right, QStringLiteral("021 Smear too thickly spread"), Coded);
    put(115, 80, right, QStringLiteral("022 Partial or complete obscuring inflame/blood"), Coded);
    put(115, 80, right, QStringLiteral("023 Scant cellularity"), Coded);
    put(115, 80, right,
        QStringLiteral("029 Other ........................................................"),
        Coded);
    y = std::max(left, right) + 1;

    // General categorization in three columns: negative, squamous, glandular.
    put(0, width, y, QStringLiteral("General Categorization : (optional)"), Heading);
    double c1 = y, c2 = y, c3 = y;
    const double w1 = 60, x2 = 61, w2 = 70, x3 = 133, w3 = 62;
    put(0, w1, c1, QStringLiteral("100 Negative for Intraepithelial Lesion or Malignancy"),
        CodedBold);
    put(0, w1, c1, QStringLiteral("Organism :"), Label, 4);
    for (const char* t : {"101 Trichomonas spp.", "102 Candida spp.", "103 Bacterial vaginosis",
                          "104 Actinomyces spp.", "105 HSV", "109 Other organism"})
        put(0, w1, c1, QString::fromUtf8(t), Coded, 6);
    put(0, w1, c1, QStringLiteral("Other non neoplastic finding :"), Label, 4);
    put(0, w1, c1, QStringLiteral("Reactive cellular changes associated with"), Label, 6);
    for (const char* t : {"121 Inflammation", "122 Radiation", "123 IUD",
                          "124 Glandular cells status post hysterectomy", "125 Atrophy"})
        put(0, w1, c1, QString::fromUtf8(t), Coded, 6);

    put(x2, w2, c2, QStringLiteral("200 Epithelial cells abnormalities"), CodedBold);
    put(x2, w2, c2, QStringLiteral("Squamous cell :"), Label, 4);
    put(x2, w2, c2, QStringLiteral("Atypical squamous cells"), Label, 6);
    put(x2, w2, c2, QStringLiteral("211 of undetermined significance (ASC-US)"), Coded, 8);
    put(x2, w2, c2, QStringLiteral("212 cannot exclude HSIL (ASC-H)"), Coded, 8);
    put(x2, w2, c2, QStringLiteral("Low grade squamous intraepithelial lesion (LSIL) encompassing"),
        Label, 6);
    put(x2, w2, c2, QStringLiteral("221 HPV change"), Coded, 8);
    put(x2, w2, c2, QStringLiteral("222 CIN I"), Coded, 8);
    put(x2, w2, c2,
        QStringLiteral("High grade squamous intraepithelial lesion (HSIL) encompassing"), Label, 6);
    put(x2, w2, c2, QStringLiteral("231 CIN II"), Coded, 8);
    put(x2, w2, c2, QStringLiteral("232 CIN III"), Coded, 8);
    put(x2, w2, c2, QStringLiteral("234 with features suspicious for invasion"), Coded, 8);
    put(x2, w2, c2, QStringLiteral("241 SIL ; ........................................"), Coded, 6);
    put(x2, w2, c2, QStringLiteral("251 Squamous cell carcinoma"), Coded, 6);

    put(x3, w3, c3, QStringLiteral("Glandular cell :"), Label, 0);
    put(x3, w3, c3, QStringLiteral("Atypical glandular cells"), Label, 2);
    for (const char* t :
         {"261  Endocervical", "262 Endometrial", "263 Not otherwise specified (NOS)"})
        put(x3, w3, c3, QString::fromUtf8(t), Coded, 4);
    put(x3, w3, c3, QStringLiteral("Atypical glandular cells favor neoplasia"), Label, 2);
    for (const char* t :
         {"271  Endocervical", "272 Endometrial", "273 Not otherwise specified (NOS)"})
        put(x3, w3, c3, QString::fromUtf8(t), Coded, 4);
    put(x3, w3, c3, QStringLiteral("281 Endocervical adenocarcinoma in situ"), Coded, 2);
    put(x3, w3, c3, QStringLiteral("Adenocarcinoma"), Label, 2);
    for (const char* t :
         {"291  Endocervical", "292 Endometrial", "293 Not otherwise specified (NOS)"})
        put(x3, w3, c3, QString::fromUtf8(t), Coded, 4);
    y = std::max({c1, c2, c3}) + 1;

    // Other malignant neoplasms, their eight items in two columns.
    put(0, width, y, QStringLiteral("300 Other malignant neoplasms"), CodedBold);
    double m1 = y, m2 = y;
    for (const char* t : {"301 Adenosquamous carcinoma",
                          "302 Poorly differentiated squamous carcinoma with small cell",
                          "303 Small cell undifferentiated carcinoma", "304 Carcinosarcoma"})
        put(0, 110, m1, QString::fromUtf8(t), Coded, 6);
    for (const char* t : {"305 Carcinoid tumors", "306 Malignant melanoma",
                          "307 Malignant lymphoma", "308 Extrauterine carcinomas"})
        put(112, 83, m2, QString::fromUtf8(t), Coded, 4);
    return std::max(m1, m2) + 1;
}

// The unit's province: the area of its hospital row, then the area's province.
QString unitProvince(DataModule& dm, const QString& hospitalCode) {
    if (hospitalCode.isEmpty())
        return {};
    const QString area =
        scalar(dm.db(), QStringLiteral("SELECT AREA FROM id_hospital WHERE CODE = ?"),
               {hospitalCode})
            .toString();
    return area.isEmpty() ? QString() : dm.areas().changwat(area);
}

// The request form's previous smear: what it was, then its date and old number when known.
QString lastPapOfRequest(const QString& code, const QDate& date, const QString& number) {
    QString t;
    if (code == QLatin1String("C"))
        t = QStringLiteral("มีผล Cytological");
    else if (code == QLatin1String("S"))
        t = QStringLiteral("มีผล Surgical Pathology Report");
    else if (code == QLatin1String("N"))
        t = QStringLiteral("ไม่มี");
    if (date.isValid())
        t += QStringLiteral(" ตรวจเมื่อวันที่ ") + thaiDateShort(date);
    if (!number.isEmpty())
        t += QStringLiteral(" เบอร์เก่า ") + number;
    return t;
}

// The request form, blank when `row` is empty.
PrintedForm requestForm(DataModule* dm, const QVariantMap& row, PrintHeader h,
                        const QString& facility, const QString& note) {
    const bool blank = row.isEmpty();
    PrintedForm form = a4(QStringLiteral("Cytologic Request"));
    PrintedFormPage& page = form.addPage();
    header(page, h, QStringLiteral(" Cytologic Request "), facility);
    const QString trNo = text(row, pap::TR_NO);
    if (!blank) {
        page.text(147, 12, 48, kRow, QStringLiteral("Ref.Pap No ") + trNo, kData, TextAlign::Right);
    }
    double y = 19;
    if (!note.isEmpty()) {
        page.text(41, 13, 104, kRow, note, kBold);
    }
    if (h == PrintHeader::Programme) {
        if (blank)
            page.text(
                0, y, 195, kRow,
                QStringLiteral("หน่วยทำ Pap smear "
                               "................................................................"
                               "จังหวัด.................................."),
                kData);
        else
            page.text(0, y, 195, kRow,
                      QStringLiteral("หน่วยทำ Pap smear ") + text(row, pap::HOSPITAL_NAME) +
                          QStringLiteral(" จังหวัด ") +
                          unitProvince(*dm, text(row, pap::HOSPITAL_CODE)),
                      kData);
    }
    y += kRow + 1;
    const AreaCache* areas = blank ? nullptr : &dm->areas();

    field(page, 0, y, 28, 67, QStringLiteral("Patient's Name "),
          velmora::fullName(text(row, pap::TITLE_NAME), text(row, pap::FIRST_NAME),
                            text(row, pap::LAST_NAME)),
          blank);
    field(page, 96, y, 8, 30, QStringLiteral("HN"), text(row, pap::HN_NO), blank);
    field(page, 135, y, 9, 15, QStringLiteral("Age"), text(row, pap::AGE), blank);
    field(page, 160, y, 13, 22, QStringLiteral("Pap No"), text(row, pap::PAP_NO), blank);
    y += kRow;
    field(page, 0, y, 21, 29, QStringLiteral("Date Taken"),
          thaiDateShort(date(row, pap::OBTAIN_DATE)), blank);
    page.text(52, y, 30, kRow, QStringLiteral("เลขที่บัตรประชาชน"), kData);
    page.text(82, y, 45, kRow,
              blank ? QStringLiteral("_-_ _ _ _-_ _ _ _ _-_ _ -_") : text(row, pap::ID_NO),
              blank ? kData : kBold);
    page.text(130, y, 65, kRow,
              blank ? QStringLiteral("วดป เกิด ........./.........../...........")
                    : QStringLiteral("วดป เกิด ") + text(row, pap::BIRTH_STRING),
              kData);
    y += kRow;
    longField(page, 0, y, 20, 110, QStringLiteral("ที่อยู่ถาวร"),
              blank ? QString()
                    : RequestTexts::fullRegisteredAddress(*areas, text(row, pap::ADDRESS),
                                                          text(row, pap::MOO_NO),
                                                          text(row, pap::AREA_CODE)),
              blank);
    field(page, 132, y, 20, 43, QStringLiteral("ผู้ทำเสมียร์"), text(row, pap::PERFORM_NAME), blank);
    y += kRow;
    longField(page, 0, y, 27, 103, QStringLiteral("ที่อยู่ทะเบียนบ้าน"),
              blank ? QString()
                    : RequestTexts::fullRegisteredAddress(*areas, text(row, pap::LAW_ADDRESS),
                                                          text(row, pap::LAW_MOO_NO),
                                                          text(row, pap::LAW_AREA_CODE)),
              blank);
    page.text(132, y, 63, kRow, QStringLiteral("Cytologic No........................."), kData);
    y += kRow + 1;

    page.text(0, y, 40, kRow, QStringLiteral("Type of Specimen :"), kBold);
    if (blank)
        page.text(
            40, y, 155, kRow,
            QStringLiteral(
                "[   ] Vaginal   [   ] Cervical    [   ] Endocervical   [   ] "
                "Endometrial   [    ] Other ................................................."),
            ReportFont::of(10));
    else
        page.wrappedText(40, y, 155, kRow, RequestTexts::specimen(*dm, trNo), kData);
    y += kRow;
    page.text(0, y, 50, kRow, QStringLiteral("Pertinent Clinical History :"), kBold);
    field(page, 50, y, 9, 38, QStringLiteral("Para"),
          blank ? QString()
                : RequestTexts::para(text(row, pap::PARA_1), text(row, pap::PARA_2),
                                     text(row, pap::PARA_3), text(row, pap::PARA_4)),
          blank);
    field(page, 98, y, 34, 12, QStringLiteral("ตั้งครรภ์ครั้งสุดท้าย"), text(row, pap::LAST_CHILD_YR),
          blank);
    field(page, 145, y, 20, 30, QStringLiteral("Yrs.  L.M.P"),
          blank ? QString()
                : RequestTexts::lmpText(text(row, pap::LMP_CODE), date(row, pap::LMP),
                                        text(row, pap::LMP_YEAR)),
          blank);
    y += kRow;
    longField(page, 0, y, 24, 171, QStringLiteral("การคุมกำเนิด"),
              blank ? QString() : RequestTexts::birthControl(*dm, trNo), blank);
    y += kRow;
    longField(page, 0, y, 35, 160, QStringLiteral("Previous treatment :"),
              blank ? QString() : RequestTexts::treatment(*dm, trNo), blank);
    y += kRow;
    longField(page, 0, y, 35, 160, QStringLiteral("Clinical Findings :"),
              text(row, pap::CLINICAL_FINDING), blank);
    y += kRow;
    longField(page, 0, y, 35, 160, QStringLiteral("Clinical Dx :"), text(row, pap::CLINICAL_DX),
              blank);
    y += kRow;
    longField(page, 0, y, 45, 150, QStringLiteral("Last Pap Smear in 5 years"),
              blank ? QString()
                    : lastPapOfRequest(text(row, pap::PREV_PAP_CODE), date(row, pap::PREV_PAP_DATE),
                                       text(row, pap::PREV_PAP_NO)),
              blank);
    y += kRow;
    if (blank)
        page.text(0, y, 195, kRow, QString(185, QLatin1Char('.')), kData);
    else if (!text(row, pap::PREV_RESULT).isEmpty())
        page.wrappedText(0, y, 195, kRow, text(row, pap::PREV_RESULT), kBold);
    y += kRow + 1;

    y = checklist(page, y);
    // The comment is written by hand at the left, the readers sign at the right.
    page.text(0, y, 95, kRow, QStringLiteral("Comment :"), kData);
    page.text(100, y, 95, kRow,
              QStringLiteral("Screener : ................................................"), kData);
    y += kRow + 1;
    page.text(100, y, 95, kRow,
              QStringLiteral("Cytotechnologist : ......................................"), kData);
    y += kRow + 1;
    page.text(100, y, 95, kRow,
              QStringLiteral("Pathologist : .......................................M.D."), kData);
    y += kRow + 1;
    page.text(100, y, 95, kRow,
              QStringLiteral("Report Date ................................................"),
              kData);
    return form;
}

}  // namespace

PrintedForm RequestFormPrintout::blank(PrintHeader header, const QString& facility) {
    return requestForm(nullptr, {}, header, facility, {});
}

PrintedForm RequestFormPrintout::filled(DataModule& dm, const QString& trNo, PrintHeader header) {
    const QVariantMap row =
        firstRow(dm, QStringLiteral("SELECT * FROM pap_tran WHERE TR_NO = ?"), trNo);
    if (row.isEmpty())
        return requestForm(nullptr, {}, header, dm.site().titleAndName(),
                           QStringLiteral("ไม่พบข้อมูลการตรวจ Pap Smear เลขที่ ") + trNo);
    return requestForm(&dm, row, header, text(row, pap::HOSPITAL_NAME), {});
}

QString CytologyReportPrintout::days(const QDate& obtain, const QDate& report) {
    if (!obtain.isValid() || !report.isValid())
        return {};
    const qint64 n = obtain.daysTo(report);
    return QString::number(n == 0 ? 1 : n);
}

PrintedForm CytologyReportPrintout::build(DataModule& dm, const QString& trNo, PrintHeader h) {
    const QVariantMap request =
        firstRow(dm, QStringLiteral("SELECT * FROM pap_tran WHERE TR_NO = ?"), trNo);
    const QVariantMap result =
        firstRow(dm, QStringLiteral("SELECT * FROM pap_lab WHERE TR_NO = ?"), trNo);
    PrintedForm form = a4(QStringLiteral("Cytologic Report"));
    PrintedFormPage& page = form.addPage();
    header(page, h, QStringLiteral(" Cytologic Report "), QString());
    const double labX = h == PrintHeader::Programme ? 41 : 2;
    page.text(labX, 12, 145 - labX, 8, text(result, lab::HOSPITAL_LAB_NAME),
              ReportFont::of(15, true));
    page.text(147, 12, 48, kRow, QStringLiteral("Ref.Cytologic No ") + text(result, lab::TRAN_NO),
              kData, TextAlign::Right);
    page.text(147, 12 + kRow, 48, kRow, QStringLiteral("Ref.Pap No ") + text(result, lab::TR_NO),
              kData, TextAlign::Right);
    ReportFont underlined = kBold;
    underlined.underline = true;
    if (!text(request, pap::MANUAL_NO).isEmpty())
        page.text(147, 12 + 2 * kRow, 48, kRow, text(request, pap::MANUAL_NO), underlined,
                  TextAlign::Right);
    double y = 30;
    if (request.isEmpty() || result.isEmpty()) {
        page.text(0, y, 195, kRow,
                  QStringLiteral("ไม่พบผลการตรวจเซลล์วิทยาของ Pap Smear เลขที่ ") + trNo, kBold);
        y += kRow;
    }
    const bool known = !request.isEmpty();
    const AreaCache& areas = dm.areas();

    field(page, 0, y, 28, 67, QStringLiteral("Patient's Name"),
          velmora::fullName(text(request, pap::TITLE_NAME), text(request, pap::FIRST_NAME),
                            text(request, pap::LAST_NAME)),
          false);
    field(page, 96, y, 8, 30, QStringLiteral("HN"), text(request, pap::HN_NO), false);
    field(page, 135, y, 9, 15, QStringLiteral("Age"), text(request, pap::AGE), false);
    field(page, 152, y, 23, 20, QStringLiteral("Cytologic No"), text(result, lab::CYTO_NO), false);
    y += kRow;
    field(page, 0, y, 30, 50, QStringLiteral("เลขที่บัตรประชาชน"), text(request, pap::ID_NO), false);
    field(page, 82, y, 16, 50, QStringLiteral("วดป เกิด"), text(request, pap::BIRTH_STRING), false);
    field(page, 150, y, 13, 32, QStringLiteral("Pap No"), text(request, pap::PAP_NO), false);
    y += kRow;
    field(page, 0, y, 17, 113, QStringLiteral("Taken by"), text(request, pap::HOSPITAL_NAME),
          false);
    field(page, 135, y, 20, 40, QStringLiteral("Date Taken"),
          thaiDateShort(date(request, pap::OBTAIN_DATE)), false);
    y += kRow;
    longField(page, 0, y, 20, 110, QStringLiteral("ที่อยู่ถาวร"),
              known ? fullAddress(areas, text(request, pap::ADDRESS), text(request, pap::MOO_NO),
                                  text(request, pap::AREA_CODE))
                    : QString(),
              false);
    field(page, 135, y, 25, 35, QStringLiteral("Date Received"),
          thaiDateShort(date(result, lab::RECEIVE_DATE)), false);
    y += kRow;
    longField(page, 0, y, 27, 168, QStringLiteral("ที่อยู่ทะเบียนบ้าน"),
              known ? RequestTexts::fullRegisteredAddress(areas, text(request, pap::LAW_ADDRESS),
                                                          text(request, pap::LAW_MOO_NO),
                                                          text(request, pap::LAW_AREA_CODE))
                    : QString(),
              false);
    y += kRow + 1;

    page.text(0, y, 40, kRow, QStringLiteral("Type of Specimen :"), kBold);
    page.wrappedText(40, y, 155, kRow, known ? RequestTexts::specimen(dm, trNo) : QString(), kData);
    y += kRow;
    page.text(0, y, 50, kRow, QStringLiteral("Pertinent Clinical History :"), kBold);
    field(page, 50, y, 10, 38, QStringLiteral("Para."),
          known ? RequestTexts::para(text(request, pap::PARA_1), text(request, pap::PARA_2),
                                     text(request, pap::PARA_3), text(request, pap::PARA_4))
                : QString(),
          false);
    field(page, 98, y, 34, 12, QStringLiteral("ตั้งครรภ์ครั้งสุดท้าย"), text(request, pap::LAST_CHILD_YR),
          false);
    field(page, 145, y, 20, 30, QStringLiteral("Yrs.  L.M.P"),
          RequestTexts::lmpText(text(request, pap::LMP_CODE), date(request, pap::LMP),
                                text(request, pap::LMP_YEAR)),
          false);
    y += kRow;
    longField(page, 0, y, 24, 171, QStringLiteral("การคุมกำเนิด"),
              known ? RequestTexts::birthControl(dm, trNo) : QString(), false);
    y += kRow;
    longField(page, 0, y, 35, 160, QStringLiteral("Previous treatment :"),
              known ? RequestTexts::treatment(dm, trNo) : QString(), false);
    y += kRow;
    longField(page, 0, y, 35, 160, QStringLiteral("Clinical Findings :"),
              text(request, pap::CLINICAL_FINDING), false);
    y += kRow;
    longField(page, 0, y, 35, 160, QStringLiteral("Clinical Dx :"), text(request, pap::CLINICAL_DX),
              false);
    y += kRow;
    longField(page, 0, y, 45, 150, QStringLiteral("Last Pap Smear in 5 years"),
              known ? RequestTexts::lastPap(text(request, pap::PREV_PAP_CODE),
                                            date(request, pap::PREV_PAP_DATE),
                                            text(request, pap::PREV_PAP_NO))
                    : QString(),
              false);
    y += kRow;
    if (!text(request, pap::PREV_RESULT).isEmpty())
        page.wrappedText(0, y, 195, kRow, text(request, pap::PREV_RESULT), kBold);
    y += kRow + 2;

    // The reading in words.
    const bool read = !result.isEmpty();
    page.text(0, y, 195, 7, QStringLiteral("The Bethesda 2001 Cytologic Report"),
              ReportFont::of(13, true));
    y += 7.5;
    field(page, 0, y, 38, 157, QStringLiteral("Specimen Adequacy :"),
          RequestTexts::adequacyName(dm, text(result, lab::ADEQUACY)), false);
    y += kRow;
    if (read)
        page.wrappedText(0, y, 195, kRow,
                         RequestTexts::adequacyLines(dm, trNo, text(result, lab::ADEQUACY_REJECT),
                                                     text(result, lab::ADEQUACY_PRESENCE))
                             .join(QLatin1Char('\n')),
                         kData);
    y += kRow + 1;
    field(page, 0, y, 42, 153, QStringLiteral("General Categorization : "),
          RequestTexts::categoryName(dm, text(result, lab::CATE)), false);
    y += kRow;
    if (read) {
        const QStringList lines = RequestTexts::interpretationLines(dm, trNo);
        if (!lines.isEmpty())
            page.wrappedText(0, y, 195, kRow, lines.join(QLatin1Char('\n')), kData);
    }
    y += kRow + 1;
    field(page, 0, y, 35, 160, QStringLiteral("Recommendation :"),
          RequestTexts::recommendationName(dm, text(result, lab::RECOMMEND)), false);
    y += kRow;
    longField(page, 0, y, 20, 175, QStringLiteral("Comment :"), text(result, lab::COMMENT_DESC),
              false);
    y += kRow + 6;

    // One signature block a reader at the right; the turnaround at the bottom left.
    const struct {
        const char* label;
        db::Column name;
        db::Column position;
    } readers[] = {{"Screener :", lab::SCREENER_NAME, lab::SCREENER_POS_NAME},
                   {"Cytotechnologist : ", lab::CYTO_NAME, lab::CYTO_POS_NAME},
                   {"Pathologist :", lab::PATHO_NAME, lab::PATHO_POS_NAME}};
    for (const auto& r : readers) {
        page.text(95, y, 32, kRow, QString::fromUtf8(r.label), kData);
        page.text(127, y, 68, kRow, QString(64, QLatin1Char('.')), kData);
        for (const auto& [column, row] : {std::pair{r.name, 1}, std::pair{r.position, 2}})
            if (const QString value = text(result, column); !value.isEmpty())
                page.text(127, y + row * kRow, 68, kRow, value, kData, TextAlign::Center);
        y += 3 * kRow + 1;
    }
    page.text(95, y, 32, kRow, QStringLiteral("Report Date :"), kData);
    page.text(127, y, 68, kRow, thaiDateShort(date(result, lab::REPORT_DATE)), kBold,
              TextAlign::Center);
    y += kRow + 3;
    const QDate obtain = date(request, pap::OBTAIN_DATE), report = date(result, lab::REPORT_DATE);
    field(page, 0, y, 40, 40, QStringLiteral("วันที่ป้าย"), thaiDateShort(obtain), false);
    y += kRow;
    field(page, 0, y, 40, 40, QStringLiteral("วันที่หน่วยอ่านได้รับ"),
          thaiDateShort(date(result, lab::RECEIVE_DATE)), false);
    y += kRow;
    field(page, 0, y, 40, 40, QStringLiteral("วันที่อ่านผล"), thaiDateShort(report), false);
    y += kRow;
    const QString total = days(obtain, report);
    field(page, 0, y, 40, 40, QStringLiteral("ระยะเวลาทั้งหมด"),
          total.isEmpty() ? QString() : total + QStringLiteral(" วัน"), false);
    return form;
}

}  // namespace velmora
