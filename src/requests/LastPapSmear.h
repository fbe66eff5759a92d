// The last Pap smear of a woman within five calendar years, read from her newest earlier
// request and its cytology result, to fill the last-Pap-smear part of a new request.
#pragma once

#include <QDate>
#include <QString>

namespace velmora {

class DataModule;

struct LastPapSmear {
    bool found = false;
    QDate date;      // PREV_PAP_DATE
    QString number;  // PREV_PAP_NO: TR_NO, then " (" + PAP_NO + ")" when there is one
    QString result;  // PREV_RESULT, at most 250 characters
};

// The newest request of `idNo` smeared from 1 January of (the smear year - 5) up to the smear
// date itself.
LastPapSmear findLastPapSmear(DataModule& dm, const QString& idNo, const QDate& obtainDate);

// The result text of a request: the category's description, then " : " and the ticked
// interpretation items joined by " and "; empty without a result.
QString papResultText(DataModule& dm, const QString& trNo);

}  // namespace velmora
