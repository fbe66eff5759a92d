// HPV test search: lists the HPV DNA tests of every unit by test and specimen number, national
// ID, name, collection or report dates, unit, laboratory, result and next step, or those whose
// next step is due; the HPV form reads the chosen test's TR_NO.
#pragma once

#include "platform/SearchLogic.h"
#include "platform/SearchQuery.h"
#include "platform/SearchResult.h"

#include <QDate>

namespace velmora {

class DataModule;
class Interaction;

class HpvSearchDialogLogic : public SearchLogic {
public:
    HpvSearchDialogLogic(DataModule& dm, Interaction& ui);

    static const QVector<SearchColumn>& columns();

    enum class DateKind { Collected, Reported };

    QString trNo, specimenNo, idNo;  // whole numbers
    QString firstName, lastName;     // prefixes
    DateKind dateKind = DateKind::Collected;
    QDate from, to;
    bool allDates = true;
    QString unit, laboratory;  // HOSPITAL_CODE, LAB_CODE
    QString result, nextStep;  // codes; empty: any
    // "ถึงกำหนดแล้ว": an open next step due on or before today, on her latest test.
    bool dueNow = false;

    void open();            // the dates today, every date ticked
    void clear() override;  // F2: the texts and choices
    bool search() override;
};

}  // namespace velmora
