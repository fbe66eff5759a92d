// Shared fixture of the request form's tests: a set-up site, a smear taker, a frozen clock and
// helpers that fill a request so that it passes every save check.
#pragma once

#include "core/sqlquery.h"
#include "frozenclock.h"
#include "requests/TfrpapLogic.h"
#include "scriptedinteraction.h"
#include "tablerows.h"
#include "testdb.h"

#include <gtest/gtest.h>

namespace velmora::test {

class RequestEntryTest : public ::testing::Test {
protected:
    static constexpr const char* kValidId = "1101700203450";  // passes check_id13
    static constexpr const char* kPerformer = "P01";

    void SetUp() override {
        db.setUpSite();
        insertRow(db.db(), "id_setup",
                  {{"ID_TYPE", "PER_CODE"},
                   {"ID_CODE", kPerformer},
                   {"ID_DESC", "สมใจ รักงาน"},
                   {"ID_PARENT", "2"}});
        logic.open();
    }

    // A new request that passes every check of save.
    void addValid() {
        logic.add();
        ASSERT_EQ(logic.state(), TfrpapLogic::State::Add);
        fillValid();
    }
    void fillValid() { fillValid(logic); }
    static void fillValid(TfrpapLogic& l) {
        l.setText("ID_NO", kValidId);
        l.setText("FIRST_NAME", "สมศรี");
        l.setText("LAST_NAME", "ใจดี");
        l.setText("BIRTH_YEAR", "2522");
        l.setAgeText("45");
        l.setDateText("LMP", "01/06/2567");
        l.setText("PERFORM_CODE", kPerformer);
        l.leavePerformer();
        l.setItemTicked(RequestItems::Specimen, 1, true);  // Cervical
    }

    int requests() { return countRows(db.db(), "SELECT count(*) FROM pap_tran"); }
    int items() { return countRows(db.db(), "SELECT count(*) FROM pap_tr"); }

    FrozenClock clock{QDateTime(QDate(2024, 6, 15), QTime(10, 30))};
    TestDb db;
    ScriptedInteraction ui;
    TfrpapLogic logic{db.dm(), ui};
};

}  // namespace velmora::test
