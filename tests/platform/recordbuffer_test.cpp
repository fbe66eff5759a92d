/*
 * Tests RecordBuffer, which holds one row's values with a state, writes it inside the caller's
 * transaction, and becomes Unchanged only after markSaved. It also tests RowSet, which loads rows
 * by query and applies their deletes, updates and inserts in one call. Column names match
 * regardless of case, and values with quotes or percent signs are stored as given. A failed write
 * keeps the pending edit for another try.
 */
#include "platform/RecordBuffer.h"
#include "platform/Errors.h"
#include "platform/SqlQuery.h"
#include "platform/Transaction.h"
#include "testdb.h"

#include <gtest/gtest.h>

using namespace velmora;
using velmora::test::TestDb;

TEST(RecordBuffer, InsertUpdateCancelWithQuotesInValues) {
    TestDb t;
    RecordBuffer rec(t.db(), "pop_tran", {"POP_NO"});
    rec.startInsert({{"POP_NO", "P1"}, {"first_name", "O'Neil 100%"}});
    // Values from startInsert leave the buffer in the Inserted state until it is saved.
    EXPECT_EQ(rec.state(), RecordBuffer::State::Inserted);
    {
        Transaction tx(t.db());
        rec.write(t.db());
        tx.commit();
    }
    // Writing and committing do not settle the buffer; markSaved does.
    rec.markSaved();
    EXPECT_EQ(scalar(t.db(), "SELECT FIRST_NAME FROM pop_tran WHERE POP_NO = ?", {"P1"}).toString(),
              "O'Neil 100%");

    rec.setValue("LAST_NAME", "ใจดี");
    // The column is set in upper case and checked in lower case.
    EXPECT_TRUE(rec.isChanged("last_name"));
    // Cancel drops the unsaved LAST_NAME and returns to the saved values.
    rec.cancel();
    EXPECT_TRUE(rec.text("LAST_NAME").isEmpty());
    EXPECT_EQ(rec.state(), RecordBuffer::State::Unchanged);
    // Asking for a column the table lacks throws a DbError.
    EXPECT_THROW(rec.value("NO_SUCH"), DbError);
}

TEST(RecordBuffer, FailedSaveKeepsThePendingRowForAnotherTry) {
    TestDb t;
    // P1 already exists, so the insert below breaks the key.
    SqlQuery(t.db(), "INSERT INTO pop_tran (POP_NO) VALUES ('P1')").exec();
    RecordBuffer rec(t.db(), "pop_tran", {"POP_NO"});
    rec.startInsert({{"POP_NO", "P1"}, {"FIRST_NAME", "ซ้ำ"}});
    EXPECT_THROW(
        {
            Transaction tx(t.db());
            rec.write(t.db());
            tx.commit();
        },
        DbError);
    // After the failed write the buffer is still Inserted with its values. Changing only the key
    // lets the same buffer insert, giving two rows.
    EXPECT_EQ(rec.state(), RecordBuffer::State::Inserted);
    EXPECT_EQ(rec.text("FIRST_NAME"), QStringLiteral("ซ้ำ"));
    rec.setValue("POP_NO", "P2");
    Transaction tx(t.db());
    rec.write(t.db());
    tx.commit();
    EXPECT_EQ(scalar(t.db(), "SELECT count(*) FROM pop_tran").toInt(), 2);
}

// An update that finds no row must not pass for a save: another writer deleted the row or
// changed its key since it was read. The whole save is abandoned and the edit stays pending.
TEST(RecordBuffer, UpdateOfARowGoneElsewhereFailsTheSave) {
    const struct {
        const char* what;
        const char* otherWriter;
    } cases[] = {
        {"deleted", "DELETE FROM pop_tran WHERE POP_NO = 'P1'"},
        {"key changed", "UPDATE pop_tran SET POP_NO = 'P9' WHERE POP_NO = 'P1'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestDb t;
        SqlQuery(t.db(), "INSERT INTO pop_tran (POP_NO, FIRST_NAME) VALUES ('P1', 'เดิม')").exec();
        RecordBuffer rec(t.db(), "pop_tran", {"POP_NO"});
        SqlQuery read(t.db(), "SELECT * FROM pop_tran WHERE POP_NO = 'P1'");
        read.exec();
        ASSERT_TRUE(read.next());
        // The buffer is loaded from the read row before the other writer acts, so its key points
        // at a row that no longer exists as read.
        rec.load(read.record());
        SqlQuery(t.db(), c.otherWriter).exec();

        rec.setValue("FIRST_NAME", "ใหม่");
        try {
            Transaction tx(t.db());
            // This insert shares the uncommitted transaction, so when write throws it is discarded
            // too and P2 is never found.
            SqlQuery(t.db(), "INSERT INTO pop_tran (POP_NO) VALUES ('P2')").exec();
            rec.write(t.db());
            tx.commit();
            ADD_FAILURE() << "the save went through";
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("แถวข้อมูลใน pop_tran ถูกลบหรือเปลี่ยนไปแล้ว"));
        }
        // The edit stays Modified, pending for another try.
        EXPECT_EQ(rec.state(), RecordBuffer::State::Modified);
        EXPECT_EQ(scalar(t.db(), "SELECT count(*) FROM pop_tran WHERE POP_NO = 'P2'").toInt(), 0);
        EXPECT_EQ(scalar(t.db(), "SELECT count(*) FROM pop_tran WHERE FIRST_NAME = 'ใหม่'").toInt(),
                  0);
    }
}

TEST(RowSet, AppliesDeletesUpdatesAndInsertsAndCancelsBack) {
    TestDb t;
    for (const char* no : {"I1", "I2", "I3"})
        SqlQuery(t.db(), "INSERT INTO pap_tr (TRAN_NO, TR_NO, SELECT_FLAG) VALUES (?, 'R', 'N')")
            .bind(no)
            .exec();
    // Rows are matched for update and delete by TRAN_NO.
    RowSet items(t.db(), "pap_tr", {"TRAN_NO"});
    items.load(t.db(), "SELECT * FROM pap_tr WHERE TR_NO = ? ORDER BY TRAN_NO", {"R"});
    ASSERT_EQ(items.size(), 3);
    items.row(0).setValue("SELECT_FLAG", "Y");
    // Removes I2, the second row in TRAN_NO order.
    items.removeRow(1);
    items.append({{"TRAN_NO", "I4"}, {"TR_NO", "R"}});
    EXPECT_TRUE(items.hasPending());

    // Cancelling on a copy restores three rows with flag N and leaves items' pending changes
    // untouched.
    RowSet copy = items;
    copy.cancelUpdates();
    EXPECT_EQ(copy.size(), 3);
    EXPECT_EQ(copy.row(0).text("SELECT_FLAG"), "N");

    Transaction tx(t.db());
    items.applyUpdates(t.db());
    tx.commit();
    items.markSaved();
    EXPECT_FALSE(items.hasPending());
    // COALESCE shows I4's unset flag as '-', giving I1Y, I3N and I4-.
    SqlQuery q(t.db(), "SELECT TRAN_NO || COALESCE(SELECT_FLAG, '-') FROM pap_tr ORDER BY TRAN_NO");
    q.exec();
    QStringList rows;
    while (q.next())
        rows << q.value(0).toString();
    EXPECT_EQ(rows, QStringList({"I1Y", "I3N", "I4-"}));
}
