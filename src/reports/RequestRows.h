// The request-row view of the analyses: requests with their results, and the texts every list
// and drill-down shows, worked out for the rows as they are read (a list of 300,000 requests
// opens with its first rows).
#pragma once

#include "platform/SearchResult.h"

#include <QStringList>

namespace velmora {

class DataModule;

class RequestRows {
public:
    // The columns read for each request row (pap_tran's, and the result's by their own names).
    static QString select();
    // pap_tran LEFT JOIN pap_lab.
    static QString from();
    // adequacy_name, cate_name, presence_name, reject_name, tumbon, amphor, changwat,
    // full_addr, full_name, full_pap, reason, adeq_result, result.
    static QStringList computed();
    // Fills the computed fields of a row; reads the chosen items of its result.
    static SearchResult::Compute compute(DataModule& dm);
};

}  // namespace velmora
