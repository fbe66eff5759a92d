#include "ReferralTreatmentRows.h"

#include "platform/SqlQuery.h"
#include "platform/TextUtil.h"
#include "records/DataModule.h"
#include "records/PersonTexts.h"

#include <memory>

namespace velmora {

QStringList ReferralRows::computed() {
    return {QStringLiteral("full_name"), QStringLiteral("id_text")};
}

SearchResult::Compute ReferralRows::compute() {
    return [](SearchRow& row) {
        row.set(QStringLiteral("full_name"), fullName(row.text(QStringLiteral("TITLE_NAME")),
                                                      row.text(QStringLiteral("FIRST_NAME")),
                                                      row.text(QStringLiteral("LAST_NAME"))));
        row.set(QStringLiteral("id_text"), printedIdNo(row.text(QStringLiteral("ID_NO"))));
    };
}

QStringList TreatmentRows::computed() {
    return {QStringLiteral("full_name"),    QStringLiteral("id_text"), QStringLiteral("treat"),
            QStringLiteral("fu_full_name"), QStringLiteral("place"),   QStringLiteral("sum_note")};
}

SearchResult::Compute TreatmentRows::compute(DataModule& dm) {
    auto methods = std::make_shared<SqlQuery>(
        dm.db(), QStringLiteral("SELECT TR_DETAIL FROM pap_tr WHERE TR_TYPE = 'FU' AND TR_NO = ? "
                                "ORDER BY TRAN_NO"));
    methods->bind(QString());
    auto hospital = std::make_shared<SqlQuery>(
        dm.db(), QStringLiteral("SELECT TITLE, NAME FROM id_hospital WHERE CODE = ?"));
    hospital->bind(QString());
    return [methods, hospital](SearchRow& row) {
        auto f = [&row](const char* column) { return row.text(QString::fromLatin1(column)); };
        row.set(QStringLiteral("full_name"),
                fullName(f("TITLE_NAME"), f("FIRST_NAME"), f("LAST_NAME")));
        row.set(QStringLiteral("id_text"), printedIdNo(f("ID_NO")));

        QStringList treat;
        methods->bindAt(0, f("TR_NO")).exec();
        while (methods->next())
            treat << methods->text(QStringLiteral("TR_DETAIL"));
        row.set(QStringLiteral("treat"), treat.join(QLatin1Char(',')));

        QString hospitalName;
        if (const QString code = f("FU_HOSPITAL_CODE"); !code.isEmpty()) {
            hospital->bindAt(0, code).exec();
            if (hospital->next())
                hospitalName = hospital->text(QStringLiteral("TITLE")) + QLatin1Char(' ') +
                               hospital->text(QStringLiteral("NAME"));
        }
        row.set(QStringLiteral("fu_full_name"), hospitalName);
        row.set(QStringLiteral("place"), f("HOS_FLAG") == QLatin1String("H")
                                             ? hospitalName
                                             : QStringLiteral("ตรวจรักษาด้วยวิธีอื่น"));

        QString note;
        const struct {
            const char *code, *name, *words;
        } parts[] = {{"MORPHO", "MORPHO_NAME", "Morphology: "},
                     {"RESULT_GRADE", "RESULT_GRADE_NAME", "Grade: "},
                     {"ICD_CODE", "ICD_NAME", "การวินิจฉัยโรค: "},
                     {"RESULT_CODE", "RESULT_CODE_NAME", "ผลการรักษา: "}};
        for (const auto& p : parts)
            if (!f(p.code).isEmpty())
                note += QString::fromUtf8(p.words) + f(p.name) + QLatin1Char(' ');
        if (!f("TR_NOTE").isEmpty())
            note += f("TR_NOTE") + QLatin1Char(' ');
        row.set(QStringLiteral("sum_note"), note);
    };
}

}  // namespace velmora
