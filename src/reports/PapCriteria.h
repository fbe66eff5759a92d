// What a Pap smear analysis is run on: the report, its title and year, and the criteria the
// selector hands over; the criteria line shown above every report, and the conditions every
// report query starts from (each value bound, never written into the statement).
#pragma once

#include "platform/SearchQuery.h"

#include <QDate>
#include <QString>

namespace velmora {

class DataModule;

struct PapCriteria {
    bool allDates = true;  // no smear-date (referral, treatment date) restriction
    QDate dateFrom, dateTo;
    bool allRead = true;  // no reading-date restriction
    QDate readFrom, readTo;
    QString hospital;     // smear-taking unit (referrals and follow-up: the receiving one)
    QString perform;      // smear taker
    QString labHospital;  // reading unit
    QString screener, cyto, patho;
};

// The run state of the analysis form: a plain value the selector fills and the layouts read.
struct PapReportRun {
    QString reportName;   // pap_list1, pap_list2, pap_list2_2, pap_list4 ... pap_fu
    QString reportTitle;  // as handed over
    int reportYear = 0;   // Buddhist era, report 11
    PapCriteria criteria;
    QString orderField;  // the list's order; title clicks change it
};

// papCriteriaText: the criteria line; empty with no criterion.
QString papCriteriaText(DataModule& dm, const PapCriteria& c);
// referralCriteriaText, followUpCriteriaText: the criteria line of the referral and follow-up
// reports.
QString referralCriteriaText(DataModule& dm, const PapCriteria& c);
QString followUpCriteriaText(DataModule& dm, const PapCriteria& c);

// addPapConditions: smear dates, reading dates and the six
// codes on `where`, every column named with its table (pap_tran, pap_lab), so the conditions
// hold also in statements that join pop_tran.
void addPapConditions(const PapCriteria& c, SearchCondition& where);

}  // namespace velmora
