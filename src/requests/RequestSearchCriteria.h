// Criteria shared by the request search and the result search (both list requests with their
// results), and the display fields of their rows.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace velmora {

class AreaCache;
class SearchCondition;
class SearchRow;
struct SearchStatement;

struct RequestSearchCriteria {
    // "การออกผลเซลล์วิทยา": all, only requests with a result, only those without.
    enum ResultStatus { AllResults = 0, WithResult = 1, WithoutResult = 2 };

    QString trNo;                 // "Ref.Pap No", the whole number
    QString firstName, lastName;  // prefixes
    QDate from, to;               // smear dates, both ends included
    bool allDates = false;        // "ทุกวันที่"
    QString hospitalCode;         // smear-taking unit; empty for all
    int resultStatus = AllResults;
    bool targetOnly = false;  // "เฉพาะที่เป็นกลุ่มเป้าหมาย"

    // F2: the number and the two names.
    void clearTexts();
    // Appends the set criteria to `where` over pap_tran left-joined to pap_lab.
    void apply(SearchCondition& where) const;
};

// The columns a request row carries: the request's number, identity, dates and unit (openers
// that need the whole request read it by TR_NO), and the result's number, dates and laboratory;
// the result's TR_NO comes as LAB_TR_NO. Kept narrow: sorting a whole list by a column that no
// index serves copies these columns of every row.
extern const QString kRequestColumns;
// The row count needs pap_lab only when a criterion reads it: a request has at most one result
// (pap_lab.TR_NO is unique), so the left join never adds rows.
bool readsResult(const SearchCondition& where);
// Lists the rows of a request search over pap_tran left-joined to pap_lab (and to pop_tran by
// `popJoin`, " LEFT JOIN pop_tran ON ...", when given) by sorting request ids first (see
// SearchStatement::keyFrom): call once the condition and the order are set.
void sortRequestIdsFirst(SearchStatement& s, const QString& popJoin = {});
// The computed fields of a request row and their computation: full_name, full_pap, full_cyto,
// is_pop (when the row has POP_ID_NO), tumbon, amphor, changwat.
QStringList requestRowFields();
void computeRequestRow(const AreaCache& areas, SearchRow& row);

}  // namespace velmora
