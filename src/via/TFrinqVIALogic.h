// VIA search: lists VIA screenings of every site by service date, document number and name;
// the VIA form reads the chosen screening's TR_NO.
#pragma once

#include "core/searchquery.h"
#include "core/searchqueryresult.h"

#include <QDate>
#include <QVariantMap>

namespace velmora {

class Tdm;
class Interaction;

class TFrinqVIALogic {
public:
    TFrinqVIALogic(Tdm& dm, Interaction& ui);

    static const QVector<SearchColumn>& columns();

    QString viaNo;                // "หมายเลขเอกสาร", the whole number
    QString firstName, lastName;  // prefixes
    QDate from, to;
    bool allDates = false;

    void open();   // both dates today
    void clear();  // F2: the three texts
    bool search();

    SearchResult& result() { return m_result; }
    qsizetype rowCount();
    const SearchRow& row(qsizetype i) { return m_result.row(i); }

    int current() const { return m_current; }
    void setCurrent(int row) { m_current = row; }
    // The current screening's columns (TR_NO, VIA_NO, ...) and display fields; empty when none.
    QVariantMap chosen();

private:
    Tdm& m_dm;
    Interaction& m_ui;
    SearchResult m_result;
    int m_current = -1;
};

}  // namespace velmora
