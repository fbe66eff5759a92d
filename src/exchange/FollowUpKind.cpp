// Treatment and follow-up, with the treatments given as items.
#include "ExchangeKinds.h"
#include "ExportSummary.h"

#include "platform/SqlQuery.h"
#include "platform/TextUtil.h"
#include "records/DataModule.h"
#include "records/Schema.h"

#include <memory>

namespace velmora::exchange {

namespace activity = db::pap_activity;

namespace {

// Where the woman was treated: the hospital named, or another method.
QString place(const QString& hosFlag, const QString& hospitalName) {
    // Only the flag "H" names the hospital; any other value, empty included, prints the
    // other-method text.
    return hosFlag == QLatin1String("H") ? hospitalName : QStringLiteral("ตรวจรักษาด้วยวิธีอื่น");
}

// The treatments of an activity, in the order they were entered, as one text.
class Treatments {
public:
    explicit Treatments(const QSqlDatabase& db)
        : m_items(db, QStringLiteral("SELECT TR_DETAIL FROM pap_tr WHERE TR_NO = ? "
                                     "AND TR_TYPE = 'FU' ORDER BY TRAN_NO")) {
        // The one placeholder is bound once so that of() can replace it by position.
        m_items.bind(QString());
    }
    QString of(const QString& trNo) {
        // The same prepared query runs for each activity, rebound at position 0.
        m_items.bindAt(0, trNo).exec();
        QStringList treat;
        while (m_items.next())
            treat << m_items.text(db::pap_tr::TR_DETAIL);
        // Two items "A" and "B" give "A,B"; an activity without items gives the empty text.
        return treat.join(QLatin1Char(','));
    }

private:
    SqlQuery m_items;
};

void displayColumns(MemData& t, DataModule& dm) {
    // One prepared query serves every row of the chunk.
    Treatments treatments(dm.db());
    for (int r = 0; r < t.rowCount(); ++r) {
        auto f = [&](const db::Column& column) { return t.text(r, column); };
        t.setValue(
            r, QStringLiteral("full_name"),
            fullName(f(activity::TITLE_NAME), f(activity::FIRST_NAME), f(activity::LAST_NAME)));
        t.setValue(r, QStringLiteral("treat"), treatments.of(f(activity::TR_NO)));
        t.setValue(r, QStringLiteral("place"),
                   place(f(activity::HOS_FLAG), f(activity::FU_HOSPITAL_NAME)));
        // Each coded field adds its name only when its code is set, with a trailing space, and the
        // free note ends the text: a morphology set and TR_NOTE "x" give "Morphology: <name> x".
        QString note;
        if (!f(activity::MORPHO).isEmpty())
            note += QStringLiteral("Morphology: ") + f(activity::MORPHO_NAME) + QLatin1Char(' ');
        if (!f(activity::RESULT_GRADE).isEmpty())
            note += QStringLiteral("Grade: ") + f(activity::RESULT_GRADE_NAME) + QLatin1Char(' ');
        if (!f(activity::ICD_CODE).isEmpty())
            note += QStringLiteral("การวินิจฉัยโรค: ") + f(activity::ICD_NAME) + QLatin1Char(' ');
        if (!f(activity::RESULT_CODE).isEmpty())
            note +=
                QStringLiteral("ผลการรักษา: ") + f(activity::RESULT_CODE_NAME) + QLatin1Char(' ');
        note += f(activity::TR_NOTE);
        t.setValue(r, QStringLiteral("sum_note"), note);
    }
}

// The texts follow the order of summary.columns: date, ID, name, birth, place and treatments,
// note.
QVector<QStringList> summaryLines(const MemData& t, DataModule&) {
    QVector<QStringList> lines;
    for (int r = 0; r < t.rowCount(); ++r) {
        auto f = [&](const QString& column) { return t.text(r, column); };
        lines << QStringList{
            summaryDate(t.value(r, activity::TR_DATE)),
            f(activity::ID_NO),
            f(QStringLiteral("full_name")),
            f(activity::BIRTH_STRING),
            f(QStringLiteral("place")) + QLatin1Char(' ') + f(QStringLiteral("treat")),
            f(QStringLiteral("sum_note"))};
    }
    return lines;
}

// The page shows the treatments and the place as the file carries them.
SearchResult::Compute pageFields(DataModule& dm) {
    // Shared so every copy of the row function uses the one prepared query.
    auto treatments = std::make_shared<Treatments>(dm.db());
    return [treatments](SearchRow& row) {
        row.set(QStringLiteral("treat"), treatments->of(row.text(activity::TR_NO)));
        row.set(QStringLiteral("place"),
                place(row.text(activity::HOS_FLAG), row.text(activity::FU_HOSPITAL_NAME)));
    };
}

}  // namespace

ExchangeKindDefinition followUpKind() {
    return {
        .kind = ExchangeKind::FollowUp,
        .letter = 'F',
        .folderPrefix = QStringLiteral("Pap"),
        .main = LayoutId::PapActivity,
        .items = LayoutId::PapTr,
        .description = QStringLiteral("treatment and follow-up"),
        .displayColumns = displayColumns,
        .exportTable = {activity::table, activity::TR_NO, activity::TR_NO.qualified()},
        .exportSet = {.number = 4,
                      .caption = QStringLiteral("ชุดข้อมูลที่ 4\nข้อมูลติดตาม/\nรักษาผู้ป่วย"),
                      .question = QStringLiteral("ต้องการ Export ข้อมูลการติดตาม/รักษาผู้ป่วย จำนวน ")},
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
                      {QStringLiteral("วันที่ Export"), activity::EXPORT_DATE, true}},
                     pageFields},
        .summary =
            {
                .title = QStringLiteral("รายงานการ Export ข้อมูลการติดตามผู้ป่วย"),
                .unitWords = QStringLiteral("หน่วยป้ายเสมียร์ "),
                .columns =
                    {
                        {"วันที่ได้รับการรักษา", 0, 0, 22},
                        {"เลขประจำตัวประชาชน", 0, 22, 27},
                        {"ชื่อ-นามสกุล", 0, 49, 38},
                        {"วันเดือนปีเกิด", 0, 87, 20},
                        {"การตรวจรักษา", 0, 107, 42, true},
                        {"ผลการรักษา", 0, 149, 41, true},
                    },
                .lines = summaryLines,
                .periodLine = false,
            },
        .import = {activity::TR_NO, std::nullopt},
    };
}

}  // namespace velmora::exchange
