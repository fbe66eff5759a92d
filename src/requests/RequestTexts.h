// Every computed text of a Pap smear request and its result, in one place: the request view,
// the history and the printed request and result forms all show them alike.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace velmora {

class AreaCache;
class DataModule;

class RequestTexts {
public:
    // Five blanks open every adequacy and interpretation line.
    static inline const QString kLineIndent = QStringLiteral("     ");

    // LAW_ADDRESS, then " หมู่ที่ " + moo, " ต." + sub-district, " อ." + district,
    // " จ." + province, each only when not empty. The filled request form prints the home
    // address the same way.
    static QString fullRegisteredAddress(const AreaCache& areas, const QString& address,
                                         const QString& moo, const QString& areaCode);
    // "Checkup Screening" for CHECKUP_SCR "S", otherwise CHECKUP_OTHER_DESC.
    static QString reason(const QString& checkupScr, const QString& checkupOtherDesc);
    static QString para(const QString& p1, const QString& p2, const QString& p3, const QString& p4);
    // LMP_CODE "D": the date; "R": cannot remember; "Y": menopause since LMP_YEAR years.
    static QString lmpText(const QString& lmpCode, const QDate& lmp, const QString& lmpYear);
    // The previous smear as the view and the result report show it.
    static QString lastPap(const QString& prevPapCode, const QDate& prevPapDate,
                           const QString& prevPapNo);

    // Ticked items of a request of one type (SPECIMEN, TREAT, CTRL_CH): each description,
    // " : " + its note when there is one, then three blanks.
    static QString items(DataModule& dm, const QString& trNo, const QString& type);
    static QString specimen(DataModule& dm, const QString& trNo) {
        return items(dm, trNo, QStringLiteral("SPECIMEN"));
    }
    static QString treatment(DataModule& dm, const QString& trNo) {
        return items(dm, trNo, QStringLiteral("TREAT"));
    }
    static QString birthControl(DataModule& dm, const QString& trNo) {
        return items(dm, trNo, QStringLiteral("CTRL_CH"));
    }

    // Descriptions of the result's codes from the data module's lists.
    static QString adequacyName(DataModule& dm, const QString& adequacy);
    static QString presenceName(DataModule& dm, const QString& presence);
    static QString rejectionName(DataModule& dm, const QString& reject);
    static QString categoryName(DataModule& dm, const QString& cate);
    static QString recommendationName(DataModule& dm, const QString& recommend);

    // The reject description (or else the presence description), then one line for each
    // ticked limiting factor.
    static QStringList adequacyLines(DataModule& dm, const QString& trNo, const QString& reject,
                                     const QString& presence);
    // One line for each ticked interpretation item, after its group heading.
    static QStringList interpretationLines(DataModule& dm, const QString& trNo);
    // The chosen items of one list of a result ("ADEQ_LIM" or "CATE_2"), in entry order: the
    // printed description (with its group heading when asked), then " : " and the note.
    static QStringList chosenResultItems(DataModule& dm, const QString& trNo, const QString& type,
                                         bool withGroup);
};

}  // namespace velmora
