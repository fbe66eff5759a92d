// Result search: lists requests with their cytology results, if any, by smear and result dates,
// numbers, names, unit, result status and target group; the result form reads the chosen TR_NO,
// or runs it without showing it and counts the rows.
#pragma once

#include "platform/SearchLogic.h"
#include "platform/SearchQuery.h"
#include "platform/SearchResult.h"
#include "records/DataModule.h"
#include "requests/RequestSearchCriteria.h"

#include <QVariantMap>

namespace velmora {

class Interaction;

class ResultSearchDialogLogic : public SearchLogic {
public:
    enum Column {
        ColFullCyto,
        ColFullPap,
        ColName,
        ColAge,
        ColObtainDate,
        ColHospital,
        ColReportDate,
        ColLab
    };

    ResultSearchDialogLogic(DataModule& dm, Interaction& ui);

    static const QVector<SearchColumn>& columns();
    static constexpr int kFixedColumns = 4;

    RequestSearchCriteria criteria;  // the smear-date range is on at first
    QString cytoNo;                  // "Ref.Cyto No", the whole number
    QDate reportFrom, reportTo;
    bool allReportDates = true;  // the result-date range is off at first

    // On show: all four dates today and the local hospital list read.
    void open();
    const QVector<LocalHospital>& hospitals() const { return m_hospitals; }

    void clear() override { criteria.clearTexts(); }  // F2 leaves Ref.Cyto No alone
    bool search() override;
    bool sortByColumn(int column) override;

private:
    void byResultNumber(SearchStatement& s) const;

    QVector<LocalHospital> m_hospitals;
    DataModule& m_dm;
};

}  // namespace velmora
