/*
 * Builds the HPV result letter as a PrintedForm. It reads the hpv_tran row for the test number and
 * always draws the unit name, the title and today's date. It then adds either a not-found line, or
 * the woman's details, the boxed result, its meaning, the next step with its date, a screening
 * note and whom to contact. Positions are measured from the top-left inside 20-unit margins. A
 * running y is moved down by fixed amounts after each block, so any longer text must fit the
 * heights given to wrappedText. The helpers turn result and step codes into plain Thai sentences.
 */
#include "HpvResultLetter.h"

#include "platform/Clock.h"
#include "platform/SqlQuery.h"
#include "platform/TextUtil.h"
#include "platform/ThaiCalendar.h"
#include "records/DataModule.h"
#include "records/HpvTriage.h"
#include "records/Schema.h"

#include <QVariantMap>

namespace velmora {

namespace hpvt = db::hpv_tran;

namespace {

// Usable width inside the margins; every line is placed between x = 0 and kWidth.
constexpr double kWidth = 170;  // inside the margins
const ReportFont kBody = ReportFont::of(15);
const ReportFont kBold = ReportFont::of(15, true);

// A missing or null column gives an empty string; other values are trimmed.
QString text(const QVariantMap& row, const QString& column) {
    const QVariant v = row.value(column);
    return v.isNull() ? QString() : v.toString().trimmed();
}

// HPV 16 and 18 share one explanation. Pending falls out of the switch to the no-result text.
QString meaning(hpv::Result r) {
    switch (r) {
        case hpv::Result::Negative:
            return QStringLiteral(
                "ไม่พบเชื้อ HPV ชนิดที่ทำให้เกิดมะเร็งปากมดลูก "
                "ความเสี่ยงที่จะเป็นมะเร็งปากมดลูกในช่วงหลายปีข้างหน้าจึงต่ำมาก");
        case hpv::Result::Hpv16:
        case hpv::Result::Hpv18:
            return QStringLiteral(
                "พบเชื้อ HPV สายพันธุ์ที่มีความเสี่ยงสูงที่สุดต่อการเกิดมะเร็งปากมดลูก "
                "ผลนี้ไม่ได้แปลว่าท่านเป็นมะเร็ง แต่ท่านควรได้รับการตรวจปากมดลูกด้วยกล้องขยาย "
                "(Colposcopy) เพื่อหาความผิดปกติตั้งแต่ระยะแรกซึ่งรักษาให้หายได้");
        case hpv::Result::OtherHighRisk:
            return QStringLiteral(
                "พบเชื้อ HPV ชนิดความเสี่ยงสูงสายพันธุ์อื่น (ไม่ใช่ 16 หรือ 18) "
                "ผลนี้ไม่ได้แปลว่าท่านเป็นมะเร็ง ผู้หญิงส่วนใหญ่ที่พบเชื้อนี้ร่างกายจะกำจัดเชื้อได้เอง "
                "แต่ท่านควรได้รับการตรวจเพิ่มเติมเพื่อคัดแยกความเสี่ยง");
        case hpv::Result::Invalid:
            return QStringLiteral(
                "ตัวอย่างที่ส่งตรวจไม่เพียงพอหรือตรวจไม่ได้ จึงยังไม่ทราบผล "
                "ไม่ได้แปลว่าพบความผิดปกติ แต่ต้องเก็บตัวอย่างใหม่เพื่อตรวจอีกครั้ง");
        case hpv::Result::Pending:
            break;
    }
    return QStringLiteral("ยังไม่มีผลการตรวจ");
}

// Steps with a deadline append "by" the due date, and routine steps append "around" it. An invalid
// due date adds no date phrase at all. Referred and None never show the date, and None reads as
// waiting for the laboratory.
QString whatToDo(hpv::Step step, const QDate& due, bool selfSampled) {
    const QString by =
        due.isValid() ? QStringLiteral(" ภายในวันที่ ") + thaiDateShort(due) : QString();
    const QString around =
        due.isValid() ? QStringLiteral(" ประมาณวันที่ ") + thaiDateShort(due) : QString();
    switch (step) {
        case hpv::Step::Routine:
            return QStringLiteral("ตรวจคัดกรองมะเร็งปากมดลูกครั้งต่อไปตามรอบ") + around;
        case hpv::Step::RepeatTest:
            return QStringLiteral("มารับการเก็บตัวอย่างใหม่เพื่อตรวจหาเชื้อ HPV ซ้ำ") + by;
        case hpv::Step::Colposcopy:
            return QStringLiteral(
                       "ติดต่อหน่วยบริการเพื่อรับการส่งตัวไปตรวจปากมดลูกด้วยกล้องขยาย (Colposcopy)") +
                   by;
        case hpv::Step::Triage:
            // A woman who took her own sample comes to the unit for it.
            return (selfSampled ? QStringLiteral("ขอเชิญท่านมารับการตรวจคัดแยกด้วย Pap smear หรือ VIA "
                                                 "ที่หน่วยบริการ")
                                : QStringLiteral("มารับการตรวจคัดแยกด้วย Pap smear หรือ VIA")) +
                   by;
        case hpv::Step::RepeatInYear:
            return QStringLiteral("ผลการตรวจคัดแยกปกติ มาตรวจหาเชื้อ HPV ซ้ำอีกครั้งใน 1 ปี") + around;
        case hpv::Step::Referred:
            return QStringLiteral("ท่านได้รับการส่งต่อแล้ว โปรดไปตามนัดของสถานพยาบาลที่รับการส่งต่อ");
        case hpv::Step::None:
            break;
    }
    return QStringLiteral("รอผลการตรวจจากห้องปฏิบัติการ");
}

// The unit that took the sample: this site, else its name in the hospital register.
QString unitName(DataModule& dm, const QString& code) {
    // An empty code or this site's own code names the site itself, with no database lookup.
    if (code.isEmpty() || code == dm.site().orgCode())
        return dm.site().titleAndName().trimmed();
    const QString name =
        scalar(dm.db(), QStringLiteral("SELECT NAME FROM id_hospital WHERE CODE = ?"), {code})
            .toString();
    // When the register has no such code, the name is empty and the code itself is printed.
    return name.isEmpty() ? code : name;
}

}  // namespace

PrintedForm HpvResultLetter::build(DataModule& dm, const QString& trNo) {
    PrintedForm form;
    form.title = QStringLiteral("ใบแจ้งผลการตรวจ HPV DNA ") + trNo;
    form.page.top = form.page.bottom = 20;
    form.page.left = form.page.right = 20;
    PrintedFormPage& page = form.addPage();
    SqlQuery q(dm.db(), QStringLiteral("SELECT * FROM hpv_tran WHERE TR_NO = ?"));
    q.bind(trNo).exec();
    // No matching row gives an empty map, which is checked below once the header is drawn.
    const QVariantMap row = firstRow(q);

    const QString unit = unitName(dm, text(row, hpvt::HOSPITAL_CODE));
    page.text(0, 0, kWidth, 9, unit, ReportFont::of(17, true), TextAlign::Center);
    page.text(0, 10, kWidth, 9, QStringLiteral("ใบแจ้งผลการตรวจหาเชื้อ HPV (Human papillomavirus)"),
              ReportFont::of(17, true), TextAlign::Center);
    page.text(0, 20, kWidth, 8, QStringLiteral("วันที่ ") + thaiDateShort(Clock::today()), kBody,
              TextAlign::Right);
    // The header is still printed, so even a missing test yields a page that says what was asked
    // for.
    if (row.isEmpty()) {
        page.text(0, 34, kWidth, 8, QStringLiteral("ไม่พบข้อมูลการตรวจ HPV เลขที่ ") + trNo, kBold);
        return form;
    }

    // A collection method of "S" means self-sampled; it changes the sampling note and the triage
    // wording.
    const bool selfSampled = text(row, hpvt::COLLECT_METHOD) == QLatin1String("S");
    const hpv::Result result = hpv::resultFromCode(text(row, hpvt::RESULT));
    const hpv::Step step = hpv::stepFromCode(text(row, hpvt::NEXT_STEP));
    const QDate due = dateFromDb(row.value(hpvt::NEXT_DUE));

    // Starts below the header, whose last line ends at 28.
    double y = 34;
    page.text(0, y, kWidth, 8,
              QStringLiteral("เรียน คุณ") +
                  fullName(QString(), text(row, hpvt::FIRST_NAME), text(row, hpvt::LAST_NAME)),
              kBold);
    y += 10;
    // A label, then its value in bold, one to a line.
    const auto line = [&](const QString& label, const QString& value) {
        page.text(0, y, 56, 8, label, kBody);
        page.text(56, y, kWidth - 56, 8, value, kBold);
        y += 8;
    };
    line(QStringLiteral("เลขประจำตัวประชาชน"), text(row, hpvt::ID_NO));
    line(QStringLiteral("เลขที่การตรวจ"), trNo);
    line(QStringLiteral("วันที่เก็บตัวอย่าง"), thaiDateShort(dateFromDb(row.value(hpvt::COLLECT_DATE))) +
                                             (selfSampled ? QStringLiteral(" (เก็บตัวอย่างด้วยตนเอง)")
                                                          : QStringLiteral(" (เจ้าหน้าที่เก็บตัวอย่าง)")));
    line(QStringLiteral("วันที่รายงานผล"), thaiDateShort(dateFromDb(row.value(hpvt::REPORT_DATE))));
    y += 6;

    // The frame starts 2 units above the 10-unit result text and is 14 tall, so it ends at y + 12.
    // Moving y by 18 leaves a gap of 6 before the next heading.
    page.box(0, y - 2, kWidth, 14, 0.4);
    page.text(3, y, 30, 10, QStringLiteral("ผลการตรวจ"), ReportFont::of(16, true));
    page.text(35, y, kWidth - 38, 10, hpv::resultText(result), ReportFont::of(16, true));
    y += 18;
    page.text(0, y, kWidth, 8, QStringLiteral("ผลนี้หมายความว่า"), kBold);
    y += 8;
    // The meaning gets a 24-unit block, and y moves by 30 past it.
    page.wrappedText(8, y, kWidth - 8, 24, meaning(result), kBody);
    y += 30;
    page.text(0, y, kWidth, 8, QStringLiteral("สิ่งที่ท่านควรทำต่อไป"), kBold);
    y += 8;
    page.wrappedText(8, y, kWidth - 8, 16, whatToDo(step, due, selfSampled), kBody);
    y += 24;
    page.wrappedText(0, y, kWidth, 16,
                     QStringLiteral("การตรวจหาเชื้อ HPV เป็นการตรวจคัดกรองมะเร็งปากมดลูก "
                                    "ผู้หญิงอายุ 30-60 ปีควรได้รับการตรวจทุก 5 ปี แม้ไม่มีอาการผิดปกติ"),
                     kBody);
    y += 22;
    // The telephone is this site's: another unit's is not known here.
    const QString code = text(row, hpvt::HOSPITAL_CODE);
    // Another unit's telephone is not known here, so the contact line gives only its name.
    const QString telephone =
        code.isEmpty() || code == dm.site().orgCode()
            ? dm.site().readInit().value(db::pap_init::ORG_TEL).toString().trimmed()
            : QString();
    page.wrappedText(0, y, kWidth, 16,
                     QStringLiteral("หากมีข้อสงสัย โปรดติดต่อ ") + unit +
                         (telephone.isEmpty() ? QString() : QStringLiteral(" โทรศัพท์ ") + telephone),
                     kBold);
    return form;
}

}  // namespace velmora
