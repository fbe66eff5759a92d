// The figures of the Pap smear request analyses (the request list, target age bands in and out
// of the area and within it, reasons, staff, the yearly summary) as plain data, read from the
// run state: the screen, the printouts, CSV and tests all read these.
#pragma once

#include "PapCriteria.h"

#include "records/Column.h"

#include <QVariantMap>
#include <QVector>
#include <optional>

namespace velmora {

class DataModule;

// One row of a summary: its fields by name (as the report names them: code, name, MNUM, ...).
using SummaryRow = QVariantMap;

// The fields of a count report's row: its value's name, its count and its share.
namespace summary {
inline const QString kName = QStringLiteral("DES");
inline const QString kCount = QStringLiteral("MNUM");
inline const QString kShare = QStringLiteral("mpercent");
}  // namespace summary

struct SummaryTable {
    QVector<SummaryRow> rows;
    qint64 totalCount = 0;  // the report's base count, where it has one
    qint64 sumA = 0, sumB = 0;
};

class PapAnalysis {
public:
    PapAnalysis(DataModule& dm, PapReportRun run);

    const PapReportRun& run() const { return m_run; }
    PapReportRun& run() { return m_run; }
    QString criteriaLine() const;

    // Report 1: the requests (pap_list1), ordered by the run's order (PAP_NO at first).
    struct RequestCounts {
        qint64 total = 0;
        qint64 withResult = 0;
    };
    RequestCounts requestCounts() const;
    SearchStatement requestList() const;
    // The order of a column of the request list (by its field), or none.
    static std::optional<QString> requestListOrder(const QString& field);

    // Report 2 (pap_list2): per PAP age band with requests, MNUM, INGRP, OUTGRP; sumA, sumB.
    SummaryTable ageBands() const;
    // Report 3 (pap_list2_2): every PAP band, the women of the area (MNUM, once each), the
    // population of the band (mpop) and the share (mpercent, cut to two decimals).
    SummaryTable ageBandsInArea() const;
    // Report 4 (pap_list4): per reason code (empty: "Checkup Screening"), MNUM, reason_full,
    // mpercent of totalCount.
    SummaryTable reasons() const;
    // Reports 5, 8, 9, 10 (pap_list5 ... pap_list8): per staff member of the report's role,
    // CODE, name, MNUM, by name unless ordered by count.
    SummaryTable staff() const;
    // Report 11 (pap_spec): per month of the report year, the women of the area in the target
    // ages counted in the month of their latest request (OB_YEAR, OB_MON, CNT, month_full,
    // percent); totalCount is the target population of the report year.
    SummaryTable yearlySummary() const;
    // Report 11's heading: the title and the target population, named by targetWords().
    QString yearlyHeading(qint64 target) const;
    static QString targetWords() { return QStringLiteral("เป้าหมายในพื้นที่"); }

    // Report 6 (pap_list9): per adequacy code of the results, one row "รอบันทึกผล" for those
    // without one (stored empty or NULL): CODE, adeq_full, MNUM, mpercent (cut to two
    // decimals); totalCount is the number of requests with a result, sumA the rows' sum.
    SummaryTable adequacy() const;
    // A row's breakdown: its presence items (code 010) or rejection reasons (TYPE_T 'A' or 'C',
    // a result without one under an empty code), then its results' chosen limitation items
    // ('B'): CODE, TYPE_T, des, MNUM, mpercent; totalCount is the results plus their items.
    SummaryTable adequacyBreakdown(const SummaryRow& row) const;
    // Report 7 (pap_list10): per general category of the list: CODE, DES, MNUM, mpercent;
    // totalCount (the results with a category of the list) is the rows' sum.
    SummaryTable categories() const;
    // A category's chosen second-level items, counted per request and item: CODE, DES, MNUM,
    // mpercent (cut); totalCount is their sum.
    SummaryTable categoryBreakdown(const SummaryRow& row) const;
    // Reports 12 and 13 (pap_refer, pap_fu): the referrals and the treatments of the run's
    // dates (their own TR_DATE) and receiving hospital, in the run's order (TR_DATE at first).
    SearchStatement referrals() const;
    SearchStatement treatments() const;
    // The order of a column of those lists (by its field), or none.
    static std::optional<QString> referralOrder(const QString& field);
    static std::optional<QString> treatmentOrder(const QString& field);

    // The drill-down: the requests of a summary row of the run's report.
    SearchStatement requestsOf(const SummaryRow& row) const;
    // Reports 6 and 7: the requests of a breakdown row `item` of summary row `row`.
    SearchStatement requestsOf(const SummaryRow& row, const SummaryRow& item) const;

private:
    QString from() const;
    QString listOrder(const db::Column& first) const;
    SearchCondition hospitalDates(const db::Column& date, const db::Column& hospital) const;
    SearchCondition where() const;
    SearchStatement requestStatement() const;

    DataModule& m_dm;
    PapReportRun m_run;
};

}  // namespace velmora
