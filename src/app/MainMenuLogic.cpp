#include "MainMenuLogic.h"

#include "platform/SortKeys.h"
#include "records/DataModule.h"
#include "records/Database.h"
#include "records/SafetyNetCount.h"
#include "records/Screens.h"
#include "setup/Screens.h"

#include <QLocale>

namespace velmora {

MainMenuLogic::MainMenuLogic(DataModule& dm) : m_dm(dm), m_siteLine(initialSiteLine()) {}

QString MainMenuLogic::initialSiteLine() {
    return QStringLiteral("โรงพยาบาล/สถานีอนามัย/ ....................");
}

void MainMenuLogic::show() {
    if (!m_dm.readOnly())
        Database::widenColumns(m_dm.db());
    SortKeys::keepUp(m_dm.db());
    m_dm.site().reload();
    refreshSiteLine();
}

void MainMenuLogic::refreshSiteLine() {
    m_siteLine = m_dm.site().titleAndName();
}

void MainMenuLogic::countFollowUp() {
    m_followUp = SafetyNetCount::count(m_dm.db());
}

QFuture<std::optional<qint64>> MainMenuLogic::countFollowUpInBackground() const {
    return SafetyNetCount::countInBackground(m_dm.db());
}

QString MainMenuLogic::countedCaption(const QString& caption, qint64 count) {
    if (count <= 0)
        return caption;
    return caption + QStringLiteral(" (") + QLocale(QLocale::English).toString(count) +
           QLatin1Char(')');
}

QString MainMenuLogic::followUpHint(qint64 count) {
    if (count <= 0)
        return {};
    return QStringLiteral("ผลผิดปกติที่ยังไม่ได้ติดตามภายใน %1 วัน %2 ราย")
        .arg(SafetyNetCriteria::kDefaultDays)
        .arg(QLocale(QLocale::English).toString(count));
}

bool MainMenuLogic::enabled(const QString& button) const {
    static const QStringList writeOnly = {QStringLiteral("newRequest"), QStringLiteral("setup"),
                                          QStringLiteral("import")};
    return !(m_dm.readOnly() && writeOnly.contains(button));
}

QString MainMenuLogic::notice() const {
    if (!m_dm.readOnly())
        return {};
    return QStringLiteral(
               "เปิดแฟ้มข้อมูลนี้เพื่ออ่านอย่างเดียว เพราะ%1: ค้นหา ดูรายงาน และ Export ได้ "
               "แต่บันทึกหรือแก้ไขข้อมูลไม่ได้")
        .arg(m_dm.readOnlyReason());
}

const QVector<MainMenuLogic::Button>& MainMenuLogic::buttons() {
    using RequestMode = screens::RequestForm::Mode;
    static const QVector<Button> list = {
        {QStringLiteral("newRequest"), QStringLiteral("บันทึกข้อมูลพื้นฐาน\nการตรวจ Pap Smear"),
         screenLink<screens::RequestForm>({RequestMode::New, {}}), 0},
        {QStringLiteral("editRequest"), QStringLiteral("แก้ไขข้อมูล"),
         screenLink<screens::RequestForm>({RequestMode::Edit, {}}), 0},
        {QStringLiteral("printBlankForm"), QStringLiteral("พิมพ์ฟอร์ม Bethesda's 2001"),
         screenLink<screens::PrintBlankRequestForm>(), 0},
        {QStringLiteral("results"), QStringLiteral("บันทึกผล Cytology\nBethesda '2001"),
         screenLink<screens::ResultForm>(), 1},
        {QStringLiteral("via"), QStringLiteral("บันทึกผลการคัดกรอง\nด้วยวิธี VIA"),
         screenLink<screens::ViaForm>(), 2},
        {QStringLiteral("hpv"), QStringLiteral("บันทึกการตรวจ HPV DNA"),
         screenLink<screens::HpvTestForm>(), 5},
        {QStringLiteral("population"), QStringLiteral("บันทึกข้อมูล\nประชากรในพื้นที่"),
         screenLink<screens::PopulationForm>(), 3},
        {QStringLiteral("followUp"), QStringLiteral("บันทึกรักษา/ส่งต่อ\n/ติดตามผู้ป่วย"),
         screenLink<screens::FollowUpForm>(), 3},
        {QStringLiteral("setup"), QStringLiteral("กำหนดรายการ"), screenLink<screens::SetupMenu>(),

         3},
        {QStringLiteral("reports"), QStringLiteral("วิเคราะห์ข้อมูล/รายงาน"),
         screenLink<screens::ReportSelector>(), 3},
        {QStringLiteral("export"), QStringLiteral("Export ข้อมูล"), screenLink<screens::ExportForm>(),
         3},
        {QStringLiteral("import"), QStringLiteral("Import ข้อมูล"), screenLink<screens::ImportFile>(),
         3},
        {QStringLiteral("about"), QStringLiteral("About"), {}, 4},
        {QStringLiteral("exit"), QStringLiteral("ออกจากระบบ"), {}, 4},
    };
    return list;
}

}  // namespace velmora
