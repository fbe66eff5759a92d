#include "ExchangeKinds.h"

#include "records/Schema.h"

namespace velmora::exchange {

namespace pap = db::pap_tran;
namespace lab = db::pap_lab;
namespace pop = db::pop_tran;
namespace refer = db::refer_tran;
namespace activity = db::pap_activity;

namespace {

// Pap smear requests, sent by the unit that took the smear to the laboratory.
ExchangeKindDefinition requests() {
    return {
        .kind = ExchangeKind::Pap,
        .letter = 'P',
        .folderPrefix = QStringLiteral("Pap"),
        .main = LayoutId::PapTran,
        .items = LayoutId::PapTr,
        .description = QStringLiteral("Pap smear requests"),
        .exportTable = {pap::table, pap::TR_NO, pap::TR_NO.qualified()},
        .pageList = {QStringLiteral("TR_NO, PAP_NO, HN_NO, TITLE_NAME, FIRST_NAME, LAST_NAME, AGE, "
                                    "OBTAIN_DATE, EXPORT_DATE, SELECT_FLAG"),
                     {QStringLiteral("full_name")},
                     {{QStringLiteral("Ref.Pap No"), pap::TR_NO},
                      {QStringLiteral("Pap No"), pap::PAP_NO},
                      {QStringLiteral("HN"), pap::HN_NO},
                      {QStringLiteral("ชื่อ-นามสกุล"), QStringLiteral("full_name")},
                      {QStringLiteral("อายุ"), pap::AGE},
                      {QStringLiteral("วันที่ป้าย"), pap::OBTAIN_DATE, true},
                      {QStringLiteral("วันที่ Export"), pap::EXPORT_DATE, true}}},
        .summaryColumns =
            {
                {"Ref.Pap.No", 0, 0, 26, false, true},
                {"Pap.No", 0, 26, 14},
                {"เลขประจำตัวประชาชน", 0, 40, 24, false, true},
                {"ชื่อ-นามสกุล", 0, 64, 29},
                {"อายุ", 0, 93, 7},
                {"หน่วยป้ายเสมียร์", 0, 100, 22},
                {"วันที่ป้ายเสมียร์", 0, 122, 17},
                {"ที่อยู่", 0, 139, 34},
                {"หน่วยอ่านผล", 0, 173, 17},
            },
        .import = {pap::TR_NO, true},
    };
}

// Cytology results, sent by the laboratory back to the unit; the page and the summary show
// each result's request.
ExchangeKindDefinition results() {
    return {
        .kind = ExchangeKind::Cyto,
        .letter = 'C',
        .folderPrefix = QStringLiteral("Cyto"),
        .main = LayoutId::PapLab,
        .items = LayoutId::PapLabSub,
        .description = QStringLiteral("cytology results"),
        .exportTable = {lab::table, lab::TR_NO, lab::TRAN_NO.qualified()},
        .pageList =
            {QStringLiteral(
                 "pap_lab.TRAN_NO, pap_lab.TR_NO, pap_tran.HOSPITAL_NAME, "
                 "pap_tran.TITLE_NAME, pap_tran.FIRST_NAME, pap_tran.LAST_NAME, pap_tran.AGE, "
                 "pap_lab.REPORT_DATE, pap_lab.EXPORT_DATE, pap_lab.SELECT_FLAG"),
             {QStringLiteral("full_name")},
             {{QStringLiteral("Ref.Cyto No"), lab::TRAN_NO},
              {QStringLiteral("Ref.Pap No"), lab::TR_NO},
              {QStringLiteral("หน่วยป้ายเสมียร์"), pap::HOSPITAL_NAME},
              {QStringLiteral("ชื่อ-นามสกุล"), QStringLiteral("full_name")},
              {QStringLiteral("อายุ"), pap::AGE},
              {QStringLiteral("วันที่ออกผล"), lab::REPORT_DATE, true},
              {QStringLiteral("วันที่ Export"), lab::EXPORT_DATE, true}}},
        .summaryColumns =
            {
                {"Ref.Pap.No", 0, 0, 26, false, true},
                {"Ref.Cyto.No", 0, 26, 26, false, true},
                {"Pap.No", 0, 52, 14},
                {"เลขประจำตัวประชาชน", 0, 66, 24, false, true},
                {"ชื่อ-นามสกุล", 0, 90, 36},
                {"อายุ", 0, 126, 7},
                {"หน่วยป้ายเสมียร์", 0, 133, 37},
                {"วันที่ป้ายเสมียร์", 0, 170, 20},
                {"Cyto No", 1, 0, 26, false, true},
                {"วันที่ออกผล", 1, 26, 26},
                {"หน่วยอ่านผลเซลล์วิทยา", 1, 52, 36},
                {"Specimen Adequacy", 1, 88, 51, true},
                {"General Categorization", 1, 139, 51, true},
            },
        .import = {lab::TR_NO, true},
    };
}

// The women of a unit's area, named by their population number.
ExchangeKindDefinition population() {
    return {
        .kind = ExchangeKind::Population,
        .letter = 'O',
        .folderPrefix = QStringLiteral("Pap"),
        .main = LayoutId::PopTran,
        .items = std::nullopt,
        .description = QStringLiteral("population"),
        .exportTable = {pop::table, pop::POP_NO, pop::POP_NO.qualified()},
        .pageList = {QStringLiteral(
                         "POP_NO, TITLE_NAME, FIRST_NAME, LAST_NAME, ID_NO, BIRTH_STRING, "
                         "BIRTH_YEAR, EXPORT_DATE, SELECT_FLAG"),
                     {QStringLiteral("full_name"), QStringLiteral("cal_age")},
                     {{QStringLiteral("ชื่อ-นามสกุล"), QStringLiteral("full_name")},
                      {QStringLiteral("เลขประจำตัวประชาชน"), pop::ID_NO},
                      {QStringLiteral("วันเดือนปีเกิด"), pop::BIRTH_STRING},
                      {QStringLiteral("อายุปัจจุบัน"), QStringLiteral("cal_age")},
                      {QStringLiteral("วันที่ Export"), pop::EXPORT_DATE, true}}},
        .summaryColumns =
            {
                {"เลขประจำตัวประชาชน", 0, 0, 28},
                {"ชื่อ-นามสกุล", 0, 28, 50},
                {"อายุปัจจุบัน", 0, 78, 18},
                {"ที่อยู่", 0, 96, 94},
            },
        .import = {pop::POP_NO, false},
    };
}

// Referrals to another hospital.
ExchangeKindDefinition referrals() {
    return {
        .kind = ExchangeKind::Referral,
        .letter = 'R',
        .folderPrefix = QStringLiteral("Pap"),
        .main = LayoutId::ReferTran,
        .items = std::nullopt,
        .description = QStringLiteral("referrals"),
        .exportTable = {refer::table, refer::TR_NO, refer::TR_NO.qualified()},
        .pageList = {QStringLiteral("TR_NO, TR_DATE, TITLE_NAME, FIRST_NAME, LAST_NAME, ID_NO, "
                                    "REFER_TO_HOS_NAME, EXPORT_DATE, SELECT_FLAG"),
                     {QStringLiteral("full_name")},
                     {{QStringLiteral("วันที่ส่งต่อ"), refer::TR_DATE, true},
                      {QStringLiteral("ชื่อ-นามสกุล"), QStringLiteral("full_name")},
                      {QStringLiteral("เลขประจำตัวประชาชน"), refer::ID_NO},
                      {QStringLiteral("ส่งต่อไปที่"), refer::REFER_TO_HOS_NAME},
                      {QStringLiteral("วันที่ Export"), refer::EXPORT_DATE, true}}},
        .summaryColumns =
            {
                {"เลขประจำตัวประชาชน", 0, 0, 28},
                {"ชื่อ-นามสกุล", 0, 28, 45},
                {"ส่งต่อไปที่", 0, 73, 50},
                {"วันที่ส่งต่อ", 0, 123, 22},
                {"เหตุผล", 0, 145, 45},
            },
        .import = {refer::TR_NO, false},
    };
}

// Treatment and follow-up, with the treatments given as items.
ExchangeKindDefinition followUp() {
    return {
        .kind = ExchangeKind::FollowUp,
        .letter = 'F',
        .folderPrefix = QStringLiteral("Pap"),
        .main = LayoutId::PapActivity,
        .items = LayoutId::PapTr,
        .description = QStringLiteral("treatment and follow-up"),
        .exportTable = {activity::table, activity::TR_NO, activity::TR_NO.qualified()},
        .pageList = {QStringLiteral(
                         "TR_NO, TR_DATE, TITLE_NAME, FIRST_NAME, LAST_NAME, BIRTH_STRING, "
                         "HOS_FLAG, FU_HOSPITAL_NAME, EXPORT_DATE, SELECT_FLAG"),
                     {QStringLiteral("full_name"), QStringLiteral("treat"),
                      QStringLiteral("place")},
                     {{QStringLiteral("วันที่ได้รับการรักษา"), activity::TR_DATE, true},
                      {QStringLiteral("ชื่อ-นามสกุล"), QStringLiteral("full_name")},
                      {QStringLiteral("วันเดือนปีเกิด"), activity::BIRTH_STRING},
                      {QStringLiteral("การตรวจรักษา"), QStringLiteral("treat")},
                      {QStringLiteral("ตรวจรักษาที่"), QStringLiteral("place")},
                      {QStringLiteral("วันที่ Export"), activity::EXPORT_DATE, true}}},
        .summaryColumns =
            {
                {"วันที่ได้รับการรักษา", 0, 0, 22},
                {"เลขประจำตัวประชาชน", 0, 22, 27},
                {"ชื่อ-นามสกุล", 0, 49, 38},
                {"วันเดือนปีเกิด", 0, 87, 20},
                {"การตรวจรักษา", 0, 107, 42, true},
                {"ผลการรักษา", 0, 149, 41, true},
            },
        .import = {activity::TR_NO, false},
    };
}

}  // namespace

const QVector<ExchangeKindDefinition>& exchangeKinds() {
    static const QVector<ExchangeKindDefinition> kinds = {
        requests(), results(), population(), referrals(), followUp(),
    };
    return kinds;
}

const ExchangeKindDefinition& exchangeKind(ExchangeKind kind) {
    return exchangeKinds()[static_cast<int>(kind)];
}

std::optional<ExchangeKind> exchangeKindOfLetter(QChar letter) {
    const QChar upper = letter.toUpper();
    for (const ExchangeKindDefinition& k : exchangeKinds())
        if (upper == QLatin1Char(k.letter))
            return k.kind;
    return std::nullopt;
}

}  // namespace velmora::exchange
