// One row of a woman's service history: a request, a referral or a treatment/follow-up activity.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace velmora {

struct HistoryRow {
    QString tr_code;  // "P" request, "R" referral, "F" activity
    QString tr_no, title_name, title_code, first_name, last_name, birth_string, id_no;
    QDate tr_date;
    QString cate;  // a request's general category; an activity's HOS_FLAG
    QString hospital_code, hospital_name, terminal_hos, terminal_hos_name, ref_cyto_no, reason_name;

    QString full_name;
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
