/*
 * Turns a set of Pap smear criteria into the criteria line printed under report headings and into
 * the conditions of the report statements. The line names each criterion that is set, in a fixed
 * order: smear dates, smear hospital, smear taker, reading dates, reading hospital, then the three
 * laboratory staff. Codes are shown by their names from the hospital register or the setup code
 * lists. The referral and follow-up lines use only one date range and one hospital, each with its
 * own words.
 */
#include "PapCriteria.h"

#include "platform/SqlQuery.h"
#include "platform/ThaiCalendar.h"
#include "records/DataModule.h"
#include "records/Schema.h"

namespace velmora {

namespace {

// The name and title of a hospital of the national register ("" for a code not in it).
QString hospitalNameAndTitle(DataModule& dm, const QString& code) {
    SqlQuery q(dm.db(), QStringLiteral("SELECT NAME, TITLE FROM id_hospital WHERE CODE = ?"));
    q.bind(code).exec();
    // A code missing from the register yields only the comma separator, with no name or title.
    if (!q.next())
        return QStringLiteral(",");
    return q.text(db::id_hospital::NAME) + QLatin1Char(',') + q.text(db::id_hospital::TITLE);
}

QString setupDesc(DataModule& dm, const QString& type, const QString& code) {
    SqlQuery q(dm.db(),
               QStringLiteral("SELECT ID_DESC FROM id_setup WHERE ID_TYPE = ? AND ID_CODE = ?"));
    q.bind(type).bind(code).exec();
    // No matching setup row gives an empty description, but the caller still appends the
    // criterion's words.
    return q.next() ? q.text(db::id_setup::ID_DESC) : QString();
}

QString range(const QString& words, const QDate& from, const QDate& to) {
    // Each range ends with two spaces and the other criteria with three, which separates the items
    // on the one line.
    return words + thaiDateShort(from) + QStringLiteral(" ถึงวันที่ ") + thaiDateShort(to) +
           QStringLiteral("  ");
}

QString hospitalReportLine(DataModule& dm, const PapCriteria& c, const QString& dateWords,
                           const QString& hospitalWords) {
    QString line;
    // With all dates chosen and no hospital, the line is empty.
    if (!c.allDates)
        line += range(dateWords, c.dateFrom, c.dateTo);
    if (!c.hospital.isEmpty())
        line += hospitalWords + hospitalNameAndTitle(dm, c.hospital) + QStringLiteral("   ");
    return line;
}

}  // namespace

QString papCriteriaText(DataModule& dm, const PapCriteria& c) {
    QString line;
    if (!c.allDates)
        line += range(QStringLiteral("วันที่ป้ายเสมียร์ ตั้งแต่วันที่ "), c.dateFrom, c.dateTo);
    if (!c.hospital.isEmpty())
        line += QStringLiteral("สถานบริการป้ายเสมียร์ ") + hospitalNameAndTitle(dm, c.hospital) +
                QStringLiteral("   ");
    if (!c.perform.isEmpty())
        line += QStringLiteral("ผู้ป้ายเสมียร์ ") +
                setupDesc(dm, CodeLists::type(CodeListId::Perform), c.perform) +
                QStringLiteral("   ");
    // Reading dates read like smear dates (day, short Thai month, Buddhist-era year).
    if (!c.allRead)
        line += range(QStringLiteral("วันที่อ่านผล ตั้งแต่วันที่ "), c.readFrom, c.readTo);
    if (!c.labHospital.isEmpty())
        line += QStringLiteral("สถานบริการอ่านผล ") + hospitalNameAndTitle(dm, c.labHospital) +
                QStringLiteral("   ");
    // The entries refer to the criteria's own strings, so the array must not outlive `c`; it is
    // used only by the loop below.
    const struct {
        const QString& code;
        const char* words;
    } staff[] = {{c.screener, "Screener "}, {c.cyto, "Cytologist "}, {c.patho, "Pathologist "}};
    for (const auto& s : staff)
        if (!s.code.isEmpty())
            line += QString::fromLatin1(s.words) +
                    setupDesc(dm, CodeLists::type(CodeListId::Lab), s.code) + QStringLiteral("   ");
    return line;
}

QString referralCriteriaText(DataModule& dm, const PapCriteria& c) {
    return hospitalReportLine(dm, c, QStringLiteral("วันที่ส่งต่อ ตั้งแต่วันที่ "),
                              QStringLiteral("สถานพยาบาลที่ส่งต่อ "));
}

QString followUpCriteriaText(DataModule& dm, const PapCriteria& c) {
    return hospitalReportLine(dm, c, QStringLiteral("วันที่ได้รับการรักษา ตั้งแต่วันที่ "),
                              QStringLiteral("สถานพยาบาลที่ไปรักษาต่อ "));
}

void addPapConditions(const PapCriteria& c, SearchCondition& where) {
    // Reading dates and the lab codes filter pap_lab columns, so a statement given these
    // conditions must include pap_lab alongside pap_tran.
    if (!c.allDates)
        where.addDateRange(QStringLiteral("pap_tran.OBTAIN_DATE"), c.dateFrom, c.dateTo);
    if (!c.allRead)
        where.addDateRange(QStringLiteral("pap_lab.REPORT_DATE"), c.readFrom, c.readTo);
    const struct {
        const QString& code;
        const char* column;
    } codes[] = {
        {c.hospital, "pap_tran.HOSPITAL_CODE"},
        {c.perform, "pap_tran.PERFORM_CODE"},
        {c.labHospital, "pap_lab.HOSPITAL_LAB_CODE"},
        {c.screener, "pap_lab.SCREENER_CODE"},
        {c.cyto, "pap_lab.CYTO_CODE"},
        {c.patho, "pap_lab.PATHO_CODE"},
    };
    for (const auto& code : codes)
        if (!code.code.isEmpty())
            where.add(QString::fromLatin1(code.column) + QStringLiteral(" = ?"), {code.code});
}

}  // namespace velmora
