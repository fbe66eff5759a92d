// One row of a woman's service history: a request, a referral or a treatment/follow-up activity.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace velmora {

struct HistoryRow {
    QString trCode;  // "P" request, "R" referral, "F" activity, "H" HPV test, "V" VIA
    QString trNo, titleName, titleCode, firstName, lastName, birthString, idNo;
    QDate trDate;
    QString cate;  // a request's general category; an activity's HOS_FLAG
    QString hospitalCode, hospitalName, terminalHospital, terminalHospitalName, refCytoNo,
        reasonName;

    QString fullName;
    QString det, det2, det3, det4;

    // The detail lines that are not empty, one under the other.
    QStringList detailLines() const {
        QStringList lines;
        for (const QString& d : {det, det2, det3, det4})
            if (!d.isEmpty())
                lines << d;
        return lines;
    }
};

}  // namespace velmora
