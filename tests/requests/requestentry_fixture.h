// Shared fixture of the request form's tests: a set-up site, a smear taker, a frozen clock and
// helpers that fill a request so that it passes every save check.
#pragma once

#include "frozenclock.h"
#include "platform/SqlQuery.h"
#include "records/Screens.h"
#include "requests/RequestFormLogic.h"
#include "requests/Screens.h"
#include "scriptedinteraction.h"
#include "setup/Screens.h"
#include "tablerows.h"
#include "testdb.h"
#include "validrequest.h"

#include <gtest/gtest.h>

namespace velmora::test {

class RequestEntryTest : public ::testing::Test {
protected:
    static constexpr const char* kValidId = kValidRequestId;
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
        ASSERT_EQ(logic.state(), RequestFormLogic::State::Add);
        fillValid();
    }
    void fillValid() { fillValid(logic); }
    static void fillValid(RequestFormLogic& l) { fillValidRequest(l, kPerformer); }

    int requests() { return countRows(db.db(), "SELECT count(*) FROM pap_tran"); }
    int items() { return countRows(db.db(), "SELECT count(*) FROM pap_tr"); }

    FrozenClock clock{QDateTime(QDate(2024, 6, 15), QTime(10, 30))};
    TestDb db;
    ScriptedInteraction ui;
    RequestFormLogic logic{db.dm(), ui};
};

}  // namespace velmora::test
