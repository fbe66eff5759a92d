// Request search: finds Pap smear requests by number, name, smear date, unit, result status and
// target group; openers read the chosen request's TR_NO, or run it without showing it and count.
#pragma once

#include "core/datamodule.h"
#include "core/searchquery.h"
#include "core/searchqueryresult.h"
#include "requestsearchcriteria.h"

#include <QVariantMap>

namespace velmora {

class Interaction;

class TFrinqpaptranLogic {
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

    TFrinqpaptranLogic(Tdm& dm, Interaction& ui);

    static const QVector<SearchColumn>& columns();
    // The first columns stay in place when the list scrolls sideways.
    static constexpr int kFixedColumns = 3;

    RequestSearchCriteria criteria;

    // On show: both dates today and the local hospital list read.
    void open();
    const QVector<LocalHospital>& hospitals() const { return m_hospitals; }

    void clear() { criteria.clearTexts(); }  // F2
    bool search();                           // F6; errors are shown, then false
    bool sortByColumn(int column);           // a click on a column title
    const QString& sortOrder() const { return m_sortOrder; }

    SearchResult& result() { return m_result; }
    qsizetype rowCount();
    const SearchRow& row(qsizetype i) { return m_result.row(i); }

    int current() const { return m_current; }
    void setCurrent(int row) { m_current = row; }
    // The current row: the columns of kRequestColumns (TR_NO is the request's) and POP_ID_NO; empty
    // when none is current.
    QVariantMap chosen();

private:
    Tdm& m_dm;
    Interaction& m_ui;
    QVector<LocalHospital> m_hospitals;
    QString m_sortOrder;
    SearchResult m_result;
    int m_current = -1;
};

}  // namespace velmora
