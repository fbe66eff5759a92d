/*
 * Builds the display texts of a request and its result. These are the registered address, the
 * reason, the LMP and previous-Pap wording, and the lists of ticked items with their notes. Item
 * lists come from pap_tr and pap_lab_sub joined to id_pap, ordered by TRAN_NO, and only flag "Y"
 * rows are kept. Single codes are turned into their descriptions through the DataModule's code
 * lists.
 */
#include "RequestTexts.h"

#include "records/PersonTexts.h"

#include "platform/SqlQuery.h"
#include "platform/ThaiCalendar.h"
#include "records/AreaCache.h"
#include "records/DataModule.h"
#include "records/Schema.h"

namespace velmora {

namespace {
// Three blanks are appended after each item, so a non-empty list ends with them as well.
const QString kThreeBlanks = QStringLiteral("   ");

// "text : note" when there is a note.
QString withNote(const QString& text, const QString& note) {
    return note.isEmpty() ? text : text + QStringLiteral(" : ") + note;
}
}  // namespace

// The village number is added only when given; markedAddress then adds the area from the area
// code.
QString RequestTexts::fullRegisteredAddress(const AreaCache& areas, const QString& address,
                                            const QString& moo, const QString& areaCode) {
    QString text = address;
    if (!moo.isEmpty())
        text += QStringLiteral(" หมู่ที่ ") + moo;
    return markedAddress(areas, text, areaCode);
}

QString RequestTexts::reason(const QString& checkupScr, const QString& checkupOtherDesc) {
    // Only "S" gives the fixed text; any other code, including an empty one, returns the
    // other-reason description as it is.
    return checkupScr == QLatin1String("S") ? QStringLiteral("Checkup Screening")
                                            : checkupOtherDesc;
}

QString RequestTexts::para(const QString& p1, const QString& p2, const QString& p3,
                           const QString& p4) {
    const QString dash = QStringLiteral(" - ");
    // All four parts are joined even when empty, so "1", "", "2", "0" gives "1 -  - 2 - 0".
    return p1 + dash + p2 + dash + p3 + dash + p4;
}

// Codes other than D, R and Y give an empty text.
QString RequestTexts::lmpText(const QString& lmpCode, const QDate& lmp, const QString& lmpYear) {
    if (lmpCode == QLatin1String("D"))
        return thaiDateShort(lmp);
    if (lmpCode == QLatin1String("R"))
        return QStringLiteral("จำไม่ได้");
    if (lmpCode == QLatin1String("Y"))
        return QStringLiteral("หมดประจำเดือนแล้ว ") + lmpYear + QStringLiteral(" ปี");
    return {};
}

QString RequestTexts::lastPap(const QString& prevPapCode, const QDate& prevPapDate,
                              const QString& prevPapNo) {
    // Any code other than N starts with the result prefix. C and S add their report kind, and the
    // date and old number follow only when present, each ending with a space.
    if (prevPapCode == QLatin1String("N"))
        return QStringLiteral("ไม่มี");
    QString text = QStringLiteral("มีผล ");
    if (prevPapCode == QLatin1String("C"))
        text += QStringLiteral("Cytological Report ");
    else if (prevPapCode == QLatin1String("S"))
        text += QStringLiteral("Surgical Pathology Report ");
    if (prevPapDate.isValid())
        text += QStringLiteral("ตรวจวันที่ ") + thaiDateShort(prevPapDate) + QLatin1Char(' ');
    if (!prevPapNo.isEmpty())
        text += QStringLiteral("เบอร์เก่า ") + prevPapNo + QLatin1Char(' ');
    return text;
}

// The inner join drops ticked items whose code has no id_pap entry, and only rows flagged "Y" are
// listed.
QString RequestTexts::items(DataModule& dm, const QString& trNo, const QString& type) {
    // Items are numbered as they are made, so their numbers keep the order they were ticked in.
    SqlQuery q(
        dm.db(),
        QStringLiteral("SELECT id_pap.ID_DESC, pap_tr.TR_NOTE FROM pap_tr JOIN id_pap "
                       "ON pap_tr.TR_TYPE = id_pap.ID_TYPE AND pap_tr.TR_CODE = id_pap.ID_CODE "
                       "WHERE pap_tr.TR_TYPE = ? AND pap_tr.TR_NO = ? "
                       "AND pap_tr.SELECT_FLAG = ? ORDER BY pap_tr.TRAN_NO"));
    q.bind(type).bind(trNo).bind(QStringLiteral("Y")).exec();
    QString text;
    while (q.next())
        text += withNote(q.text(db::id_pap::ID_DESC), q.text(db::pap_tr::TR_NOTE)) + kThreeBlanks;
    return text;
}

QString RequestTexts::adequacyName(DataModule& dm, const QString& adequacy) {
    // The five name lookups differ only in the code list they read.
    return dm.codes().list(CodeListId::Adeq).desc(adequacy);
}

QString RequestTexts::presenceName(DataModule& dm, const QString& presence) {
    return dm.codes().list(CodeListId::Pres).desc(presence);
}

QString RequestTexts::rejectionName(DataModule& dm, const QString& reject) {
    return dm.codes().list(CodeListId::Reject).desc(reject);
}

QString RequestTexts::categoryName(DataModule& dm, const QString& cate) {
    return dm.codes().list(CodeListId::Cate).desc(cate);
}

QString RequestTexts::recommendationName(DataModule& dm, const QString& recommend) {
    return dm.codes().list(CodeListId::Recom).desc(recommend);
}

// The first line shows the rejection description when there is one, and otherwise the presence
// description. The Limit items follow without group headings.
QStringList RequestTexts::adequacyLines(DataModule& dm, const QString& trNo, const QString& reject,
                                        const QString& presence) {
    QStringList lines;
    const QString rejectDesc = rejectionName(dm, reject);
    lines << kLineIndent + (rejectDesc.isEmpty() ? presenceName(dm, presence) : rejectDesc);
    for (const QString& item :
         chosenResultItems(dm, trNo, CodeLists::type(CodeListId::Limit), false))
        lines << kLineIndent + item + kThreeBlanks;
    return lines;
}

QStringList RequestTexts::interpretationLines(DataModule& dm, const QString& trNo) {
    QStringList lines;
    // Interpretation items are CATE_2 entries shown with their CATE_1 group headings.
    for (const QString& item : chosenResultItems(dm, trNo, QStringLiteral("CATE_2"), true))
        lines << kLineIndent + item + kThreeBlanks;
    return lines;
}

QStringList RequestTexts::chosenResultItems(DataModule& dm, const QString& trNo,
                                            const QString& type, bool withGroup) {
    // The group heading of an interpretation item is its parent in the list of headings.
    SqlQuery q(dm.db(), QStringLiteral(
                            "SELECT id_pap.ID_DESC, id_pap.FULL_DESC, pap_lab_sub.CATE_OTHER, "
                            "grp.ID_DESC AS GROUP_DESC FROM pap_lab_sub JOIN id_pap "
                            "ON pap_lab_sub.CATE_TYPE = id_pap.ID_TYPE AND pap_lab_sub.CATE_SUB = "
                            "id_pap.ID_CODE LEFT JOIN id_pap grp ON grp.ID_TYPE = ? "
                            "AND grp.ID_CODE = id_pap.ID_PARENT WHERE pap_lab_sub.CATE_TYPE = ? "
                            "AND pap_lab_sub.TR_NO = ? AND pap_lab_sub.SELECT_FLAG = ? "
                            "ORDER BY pap_lab_sub.TRAN_NO"));
    // The first binding is the heading type CATE_1 for the grp join; then come the item type, the
    // request and the flag.
    q.bind(QStringLiteral("CATE_1")).bind(type).bind(trNo).bind(QStringLiteral("Y")).exec();
    QStringList items;
    while (q.next()) {
        const QString full = q.text(db::id_pap::FULL_DESC);
        // FULL_DESC is preferred, and ID_DESC is used only when FULL_DESC is empty.
        const QString desc = full.isEmpty() ? q.text(db::id_pap::ID_DESC) : full;
        const QString group = withGroup ? q.text(QStringLiteral("GROUP_DESC")) : QString();
        // The left join leaves the heading empty when no parent is found, and then no prefix is
        // added. For example, heading "X", item "Y" and note "Z" give "X : Y : Z".
        items << (group.isEmpty() ? QString() : group + QStringLiteral(" : ")) +
                     withNote(desc, q.text(db::pap_lab_sub::CATE_OTHER));
    }
    return items;
}

}  // namespace velmora
