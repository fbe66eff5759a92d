// Display texts computed from person and record columns, shared by screens, searches and
// printouts so that every place shows them alike.
#pragma once

#include <QString>

namespace velmora {

class AreaCache;

// Request number, then " <" + the smear-taking unit's own number + ">" when there is one.
QString fullRequestNo(const QString& trNo, const QString& manualNo);
// Result number, then " <" + the reading unit's own number (CATE_100) + ">" when there is one.
QString fullResultNo(const QString& tranNo, const QString& cate100);

// Address with sub-district, district and province names, empty while there is no area code:
// ADDRESS + " ", "หมู่ที่ " + MOO_NO + " " when there is a village number, then the three names.
QString fullAddress(const AreaCache& areas, const QString& address, const QString& moo,
                    const QString& areaCode);
// Address with marked names: ADDRESS, then " ต." / " อ." / " จ." + each name that is known.
QString markedAddress(const AreaCache& areas, const QString& address, const QString& areaCode);

// A 13-digit national ID as printed, 9-9999-99999-99-9; any other text as it is.
QString printedIdNo(const QString& idNo);

}  // namespace velmora
