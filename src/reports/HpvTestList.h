// The list of HPV DNA tests: one line per test collected in a period, by collecting unit and
// laboratory, with its result and the next step the triage rule gives, in collection order.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

namespace velmora {

class DataModule;

struct HpvTestListCriteria {
    QDate from, to;  // collection dates, both ends included; either may be left open
    QString unit;    // the collecting unit (HOSPITAL_CODE); empty: every unit
    QString lab;     // the testing laboratory (LAB_CODE); empty: every laboratory
};

class HpvTestList {
public:
    // Column titles first, then the tests. Throws DbError.
    static QVector<QStringList> lines(DataModule& dm, const HpvTestListCriteria& criteria);
};

}  // namespace velmora
