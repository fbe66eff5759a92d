// The bulk writer stores rows as a bound statement would, and a row the table refuses is the
// database's error or, when asked, passed over.
#include "platform/BulkTableWriter.h"
#include "platform/Errors.h"
#include "platform/SqlQuery.h"
#include "platform/Transaction.h"
#include "testdb.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QDateTime>

using namespace velmora;
using velmora::test::TestDb;

// Each value lands with the same storage class and the same value as the driver's binding gives
// it: a column without a type keeps what it was given.
TEST(BulkTableWriter, StoresEachValueAsABoundStatementDoes) {
    TestDb t;
    if (test::onServer())
        GTEST_SKIP() << "a server's rows go by COPY, whose fields are written as text";
    const QSqlDatabase db = t.db();
    SqlQuery(db, "CREATE TABLE scratch (WHO TEXT, V)").exec();
    const struct {
        const char* what;
        QVariant value;
    } cases[] = {
        {"no value", QVariant()},
        {"null text", textOrNull(QString())},
        {"empty text", QVariant(QString(""))},
        {"Thai text", QVariant(QStringLiteral("นางสาวเยาวลักษณ์ สุขใจ"))},
        {"two-byte letters", QVariant(QStringLiteral("Ñandú café"))},
        {"text past the basic plane", QVariant(QStringLiteral("a\U0001F600b"))},
        {"a lone surrogate", QVariant(QStringLiteral("a") + QChar(0xDC00) + QStringLiteral("b"))},
        {"int", QVariant(-42)},
        {"bool", QVariant(true)},
        {"unsigned", QVariant(4'000'000'000u)},
        {"long long", QVariant(qint64(1) << 53)},
        {"double", QVariant(0.1)},
        {"bytes with a zero", QVariant(QByteArray("a\0b", 3))},
        {"date", QVariant(QDate(2024, 2, 29))},
        {"date and time", QVariant(QDateTime(QDate(2024, 2, 29), QTime(8, 5, 7, 30)))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SqlQuery(db, "DELETE FROM scratch").exec();
        SqlQuery(db, "INSERT INTO scratch (WHO, V) VALUES ('bound', ?)").bind(c.value).exec();
        BulkTableWriter writer(db, QStringLiteral("scratch"),
                               {QStringLiteral("WHO"), QStringLiteral("V")});
        writer.add({QStringLiteral("bulk"), c.value});
        writer.finish();
        const QString stored =
            QStringLiteral("SELECT typeof(V) || ':' || quote(V) FROM scratch WHERE WHO = ?");
        EXPECT_EQ(scalar(db, stored, {QStringLiteral("bulk")}).toString(),
                  scalar(db, stored, {QStringLiteral("bound")}).toString());
    }
}

// A row whose key is stored already fails the write with the database's words, or is passed
// over and left out of the rows written; the rows before it stay in the transaction.
TEST(BulkTableWriter, ARowWithAStoredKeyFailsOrIsPassedOver) {
    TestDb t;
    const QSqlDatabase db = t.db();
    const QStringList columns{QStringLiteral("POP_NO"), QStringLiteral("FIRST_NAME")};
    SqlQuery(db, "INSERT INTO pop_tran (POP_NO, FIRST_NAME) VALUES ('P1', 'มาลี')").exec();
    {
        Transaction tx(db);
        BulkTableWriter skip(db, QStringLiteral("pop_tran"), columns,
                             BulkTableWriter::OnConflict::Skip);
        for (const char* no : {"P2", "P1", "P3"})
            skip.add({QString::fromLatin1(no), QStringLiteral("สุดา")});
        skip.finish();
        tx.commit();
        EXPECT_EQ(skip.rows(), 3);
        EXPECT_EQ(skip.written(), 2);
    }
    EXPECT_EQ(scalar(db, "SELECT FIRST_NAME FROM pop_tran WHERE POP_NO = 'P1'").toString(), "มาลี");
    EXPECT_EQ(scalar(db, "SELECT count(*) FROM pop_tran").toInt(), 3);

    Transaction tx(db);
    try {
        BulkTableWriter fail(db, QStringLiteral("pop_tran"), columns);
        fail.add({QStringLiteral("P4"), QStringLiteral("วิไล")});
        fail.add({QStringLiteral("P2"), QStringLiteral("วิไล")});
        fail.finish();
        ADD_FAILURE() << "no error";
    } catch (const DbError& e) {
        const QString words = e.message() + e.detail();
        EXPECT_TRUE(words.contains("UNIQUE constraint failed") || words.contains("duplicate key"))
            << words.toStdString();
    }
}
