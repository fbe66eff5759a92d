/*
 * Tests RowCursor, which reads a query's rows in batches while the same connection keeps running
 * other statements. It can also read several statements as parts, either one after another or
 * merged by key columns, and it writes bound values into the SQL as literals. Each test builds its
 * tables through `run`, which passes the text through the connection's dialect and binds values
 * positionally, in list order.
 */
#include "platform/RowCursor.h"
#include "platform/Errors.h"
#include "platform/SqlDialect.h"
#include "platform/SqlQuery.h"
#include "platform/Transaction.h"
#include "testdb.h"

#include <gtest/gtest.h>

using namespace velmora;
using velmora::test::TestDb;

namespace {
void run(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {}) {
    SqlQuery q(db, SqlDialect::forDatabase(db).schemaStatement(sql));
    for (const QVariant& v : values)
        q.bind(v);
    q.exec();
}
}  // namespace

// A long list is read a batch at a time while the program's connection goes on working.
TEST(RowCursor, ListKeepsItsPlaceWhileTheConnectionWorks) {
    TestDb t;
    const QSqlDatabase db = t.db();
    run(db, "CREATE TABLE t (N INTEGER)");
    run(db,
        "INSERT INTO t (N) WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c "
        "WHERE n < 1300) SELECT n FROM c");
    // With 100 bound, reading starts at 101 and must end with `expected` at 1301, 1200 rows later.
    RowCursor rows(db, "SELECT N FROM t WHERE N > ? ORDER BY N", {100});
    EXPECT_EQ(rows.record().fieldName(0), "N");
    int expected = 101;
    while (rows.next()) {
        ASSERT_EQ(rows.value(0).toInt(), expected) << "row " << expected;
        // Every 250th row the same connection writes and counts mid-read; the cursor must keep its
        // place and `t` must still hold 1300 rows.
        if (expected % 250 == 0) {
            run(db, "INSERT INTO id_hospital (CODE, NAME) VALUES (?, 'x')", {expected});
            EXPECT_EQ(scalar(db, "SELECT count(*) FROM t").toInt(), 1300);
        }
        ++expected;
    }
    EXPECT_EQ(expected, 1301);

    // Parts read one after the other, each in its own order.
    RowCursor parts(db,
                    QStringList{"SELECT N FROM t WHERE N < ? ORDER BY N DESC",
                                "SELECT N FROM t WHERE N > 1290 AND N > ? ORDER BY N"},
                    {3});
    QStringList order;
    while (parts.next())
        order << parts.value(0).toString();
    // The one bound value serves each part: N < 3 descending gives "2 1", then N > 1290 and N > 3
    // gives 1291 to 1300.
    EXPECT_EQ(order.join(' '), "2 1 1291 1292 1293 1294 1295 1296 1297 1298 1299 1300");
    // One insert was made for each of 250, 500, 750, 1000 and 1250, which is five in all.
    EXPECT_EQ(scalar(db, "SELECT count(*) FROM id_hospital").toInt(), 5);
    EXPECT_THROW(RowCursor(db, "SELECT N FROM no_such_table", {}), DbError);
}

// Parts each in order merge into one list in that order: byte keys compared as unsigned bytes,
// NULLs first, ties broken by the next key, across the batches each part is read in.
TEST(RowCursor, PartsMergeInOrder) {
    TestDb t;
    const QSqlDatabase db = t.db();
    run(db, "CREATE TABLE m (P INTEGER, K BLOB, N INTEGER)");
    struct Row {
        QByteArray key;  // empty: NULL
        int n;
    };
    std::vector<Row> rows;
    Transaction tx(db);
    for (int n = 1; n <= 1400; ++n) {
        QByteArray key;
        if (n % 97 != 0)
            key = QByteArray(1, char((n * 37) % 256)) + QByteArray(n % 2, '\x01');
        run(db, "INSERT INTO m (P, K, N) VALUES (?, ?, ?)",
            {n % 3, key.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(key), n});
        // Only rows with N above 10 are expected, matching the bound 10 used below.
        if (n > 10)
            rows.push_back({key, n});
    }
    tx.commit();
    // The expected order puts NULL keys first, then compares the byte arrays, then breaks ties on
    // N.
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        if (a.key.isEmpty() != b.key.isEmpty())
            return a.key.isEmpty();
        const int c = a.key.compare(b.key);
        return c != 0 ? c < 0 : a.n < b.n;
    });
    const QString order = SqlDialect::forDatabase(db).orderBy("K, N");
    QStringList parts;
    for (int p = 0; p < 3; ++p)
        parts << QStringLiteral("SELECT N, K FROM m WHERE P = %1 AND N > ? ORDER BY %2")
                     .arg(p)
                     .arg(order);
    // K and N are the merge keys, the same columns each part is sorted by.
    RowCursor merged(db, parts, {10}, {"K", "N"});
    size_t i = 0;
    while (merged.next()) {
        ASSERT_LT(i, rows.size());
        ASSERT_EQ(merged.value(0).toInt(), rows[i].n) << "place " << i;
        ++i;
    }
    EXPECT_EQ(i, rows.size());
    EXPECT_THROW(RowCursor(db, parts, {10}, {"NO_SUCH"}), DbError);
}

// Values written into the statement as literals find exactly the rows they are equal to.
TEST(RowCursor, ValuesWrittenAsLiteralsStayTheSame) {
    TestDb t;
    const QSqlDatabase db = t.db();
    run(db, "CREATE TABLE v (K INTEGER, T TEXT, B BLOB, R DOUBLE PRECISION)");
    const QVariantList texts = {"O'Brien", "back\\slash", "?", "'; DROP TABLE v; --",
                                "ก'ข\"ค",  "two\nlines"};
    for (int i = 0; i < texts.size(); ++i)
        run(db, "INSERT INTO v VALUES (?, ?, ?, ?)",
            {i, texts[i], QByteArray("\x00\x01'\\\xff", 5) + char(i), i + 0.5});
    for (int i = 0; i < texts.size(); ++i) {
        // The '?' inside a quoted literal must stay text and not be taken as a placeholder, even
        // though three values are bound.
        RowCursor rows(db, "SELECT K FROM v WHERE T = ? AND B = ? AND R = ? AND '?' = '?'",
                       {texts[i], QByteArray("\x00\x01'\\\xff", 5) + char(i), i + 0.5});
        ASSERT_TRUE(rows.next()) << texts[i].toString().toStdString();
        EXPECT_EQ(rows.value(0).toInt(), i);
        EXPECT_FALSE(rows.next());
    }
    // A NULL text matches no row, because T = NULL is never true.
    RowCursor none(db, "SELECT K FROM v WHERE T = ?", {QVariant(QMetaType::fromType<QString>())});
    EXPECT_FALSE(none.next());
    EXPECT_EQ(scalar(db, "SELECT count(*) FROM v").toInt(), texts.size());
    // Fewer values than placeholders, and more values than placeholders, both raise DbError.
    EXPECT_THROW(sqlWithLiterals(db, "SELECT ?, ?", {1}), DbError);
    EXPECT_THROW(sqlWithLiterals(db, "SELECT ?", {1, 2}), DbError);
}
