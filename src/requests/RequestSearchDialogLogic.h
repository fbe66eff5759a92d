// Request search: finds Pap smear requests by number, name, smear date, unit, result status and
// target group; openers read the chosen request's TR_NO, or run it without showing it and count.
#pragma once

#include "RequestSearchCriteria.h"
#include "platform/SearchLogic.h"
#include "platform/SearchQuery.h"
#include "platform/SearchResult.h"
#include "records/DataModule.h"

#include <QVariantMap>

namespace velmora {

class Interaction;

class RequestSearchDialogLogic : public SearchLogic {
public:
    enum Column {
        ColFullPap,
        ColPapNo,
        ColName,
        ColPop,
        ColAge,
        ColObtainDate,
        ColAddress,
        ColHospital,
        ColReportDate,
        ColLab
    };

    RequestSearchDialogLogic(DataModule& dm, Interaction& ui);

    static const QVector<SearchColumn>& columns();
    // The first columns stay in place when the list scrolls sideways.
    static constexpr int kFixedColumns = 3;

    RequestSearchCriteria criteria;

    // On show: both dates today and the local hospital list read.
    void open();
    const QVector<LocalHospital>& hospitals() const { return m_hospitals; }

    void clear() override { criteria.clearTexts(); }
    bool search() override;
    bool sortByColumn(int column) override;

private:
    QVector<LocalHospital> m_hospitals;
    DataModule& m_dm;
};

}  // namespace velmora
