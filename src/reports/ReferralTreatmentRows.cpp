/*
 * Supplies the computed fields for the referral and treatment lists and the functions that fill
 * them. Each computed() list names exactly the fields its compute() sets, and the function runs on
 * each row as it is read. Referral rows only get a name and a printed ID. Treatment rows also run
 * two prepared lookups per row, one for the follow-up methods and one for the receiving hospital,
 * and build one combined note.
 */
#include "ReferralTreatmentRows.h"

#include "platform/SqlQuery.h"
#include "platform/TextUtil.h"
#include "records/DataModule.h"
#include "records/PersonTexts.h"
#include "records/Schema.h"

#include <memory>

namespace velmora {

namespace refer = db::refer_tran;
namespace activity = db::pap_activity;

// These names must match the row.set calls in compute.
QStringList ReferralRows::computed() {
    return {QStringLiteral("full_name"), QStringLiteral("id_text")};
}

SearchResult::Compute ReferralRows::compute() {
    return [](SearchRow& row) {
        row.set(QStringLiteral("full_name"),
                fullName(row.text(refer::TITLE_NAME), row.text(refer::FIRST_NAME),
                         row.text(refer::LAST_NAME)));
        row.set(QStringLiteral("id_text"), printedIdNo(row.text(refer::ID_NO)));
    };
}

QStringList TreatmentRows::computed() {
    return {QStringLiteral("full_name"),    QStringLiteral("id_text"), QStringLiteral("treat"),
            QStringLiteral("fu_full_name"), QStringLiteral("place"),   QStringLiteral("sum_note")};
}

SearchResult::Compute TreatmentRows::compute(DataModule& dm) {
    // Both queries are prepared once per compute call and kept alive by the returned closure, so
    // each row only rebinds and runs them. Each query is bound once with an empty value, and every
    // row replaces that with bindAt(0, …).
    auto methods = std::make_shared<SqlQuery>(
        dm.db(), QStringLiteral("SELECT TR_DETAIL FROM pap_tr WHERE TR_TYPE = 'FU' AND TR_NO = ? "
                                "ORDER BY TRAN_NO"));
    methods->bind(QString());
    auto hospital = std::make_shared<SqlQuery>(
        dm.db(), QStringLiteral("SELECT TITLE, NAME FROM id_hospital WHERE CODE = ?"));
    hospital->bind(QString());
    return [methods, hospital](SearchRow& row) {
        row.set(QStringLiteral("full_name"),
                fullName(row.text(activity::TITLE_NAME), row.text(activity::FIRST_NAME),
                         row.text(activity::LAST_NAME)));
        row.set(QStringLiteral("id_text"), printedIdNo(row.text(activity::ID_NO)));

        QStringList treat;
        // Methods are joined in TRAN_NO order. Two details give "A,B", and none give an empty
        // text.
        methods->bindAt(0, row.text(activity::TR_NO)).exec();
        while (methods->next())
            treat << methods->text(db::pap_tr::TR_DETAIL);
        row.set(QStringLiteral("treat"), treat.join(QLatin1Char(',')));

        QString hospitalName;
        // The hospital is looked up only for a non-empty code. A code with no match leaves the
        // name empty, and fu_full_name is set either way.
        if (const QString code = row.text(activity::FU_HOSPITAL_CODE); !code.isEmpty()) {
            hospital->bindAt(0, code).exec();
            if (hospital->next())
                hospitalName = hospital->text(db::id_hospital::TITLE) + QLatin1Char(' ') +
                               hospital->text(db::id_hospital::NAME);
        }
        row.set(QStringLiteral("fu_full_name"), hospitalName);
        // The hospital name is used only when HOS_FLAG is "H". Any other flag gives the fixed
        // text, even when a hospital code is present.
        row.set(QStringLiteral("place"), row.text(activity::HOS_FLAG) == QLatin1String("H")
                                             ? hospitalName
                                             : QStringLiteral("ตรวจรักษาด้วยวิธีอื่น"));

        QString note;
        const struct {
            db::Column code, name;
            const char* words;
        } parts[] = {{activity::MORPHO, activity::MORPHO_NAME, "Morphology: "},
                     {activity::RESULT_GRADE, activity::RESULT_GRADE_NAME, "Grade: "},
                     {activity::ICD_CODE, activity::ICD_NAME, "การวินิจฉัยโรค: "},
                     {activity::RESULT_CODE, activity::RESULT_CODE_NAME, "ผลการรักษา: "}};
        // A part is added only when its code is non-empty, but it shows the name column, and each
        // part ends in a space. Example: grade code set and grade name "II" gives "Grade: II ".
        for (const auto& p : parts)
            if (!row.text(p.code).isEmpty())
                note += QString::fromUtf8(p.words) + row.text(p.name) + QLatin1Char(' ');
        if (const QString trNote = row.text(activity::TR_NOTE); !trNote.isEmpty())
            note += trNote + QLatin1Char(' ');
        row.set(QStringLiteral("sum_note"), note);
    };
}

}  // namespace velmora
