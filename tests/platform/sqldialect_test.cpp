#include "platform/SqlDialect.h"
#include "platform/Errors.h"
#include "platform/SqlQuery.h"
#include "testdb.h"

#include <gtest/gtest.h>

using namespace velmora;
using velmora::test::TestDb;

// The same pieces give the same rows on either engine.
TEST(SqlDialect, PiecesRunAsMeant) {
    TestDb t;
    const QSqlDatabase db = t.db();
    const SqlDialect sql = SqlDialect::forDatabase(db);
    SqlQuery(db, sql.schemaStatement("CREATE TABLE d (K TEXT PRIMARY KEY, V TEXT, D TEXT)")).exec();

    const QString upsert = sql.upsert("d", {"K", "V", "D"}, {"K"});
    SqlQuery(db, upsert).bind("a").bind("first").bind("2024-03-05").exec();
    SqlQuery(db, upsert).bind("a").bind("second").bind("2023-12-31 23:59:59").exec();
    SqlQuery(db, upsert).bind("b").bind("Smith").bind("2024-11-01").exec();
    EXPECT_EQ(scalar(db, "SELECT count(*) FROM d").toInt(), 2);
    EXPECT_EQ(scalar(db, "SELECT V FROM d WHERE K = 'a'").toString(), "second");

    SqlQuery years(
        db,
        QStringLiteral("SELECT %1, %2 FROM d ORDER BY K").arg(sql.yearOf("D"), sql.monthOf("D")));
    years.exec();
    QStringList seen;
    while (years.next())
        seen << years.value(0).toString() + "/" + years.value(1).toString();
    EXPECT_EQ(seen, QStringList({"2023/12", "2024/11"}));

    EXPECT_EQ(
        scalar(db, "SELECT count(*) FROM d WHERE " + sql.likeIgnoringCase("V"), {"sMI%"}).toInt(),
        1);

    // Rows come back in the order of the keys' query, not in the order of the joined table,
    // NULLs first, also when the order reads a joined table.
    SqlQuery(db, "CREATE TABLE r (N INTEGER, M INTEGER)").exec();
    SqlQuery(db, "CREATE TABLE s (M INTEGER, W TEXT)").exec();
    SqlQuery(db, "INSERT INTO r VALUES (1, 1), (2, 2), (3, NULL), (4, 1), (5, 3)").exec();
    SqlQuery(db, "INSERT INTO s VALUES (1, 'b'), (3, 'a')").exec();
    const auto listed = [&](const QString& order) {
        SqlQuery q(db, sql.rowsInKeyOrder("r.N", sql.rowId("r") + " AS K",
                                          "r LEFT JOIN s ON s.M = r.M WHERE r.N <> 2", order,
                                          "r ON " + sql.rowId("r") + " = k.K"));
        q.exec();
        QString out;
        while (q.next())
            out += q.value(0).toString();
        return out;
    };
    EXPECT_EQ(listed("r.N DESC"), "5431");
    EXPECT_EQ(listed("s.W, r.N DESC"), "3541");
    EXPECT_EQ(listed("s.W DESC, r.N"), "1453");
    // The server sorts row ids first only where no index gives the order.
    const bool sqlite = sql.engine() == SqlDialect::Engine::SQLite;
    const struct {
        const char* order;
        bool indexed;
    } orders[] = {
        {"pap_tran.FIRST_NAME_SORT, pap_tran.LAST_NAME_SORT", true},
        {"FIRST_NAME_SORT DESC, LAST_NAME_SORT DESC", true},
        {"pap_tran.TR_NO DESC", true},
        {"pap_tran.AGE", true},
        {"pap_tran.FIRST_NAME_SORT, pap_tran.LAST_NAME_SORT DESC", false},
        {"pap_tran.LAST_NAME_SORT, pap_tran.FIRST_NAME_SORT", false},
        {"pap_tran.AREA_CODE", false},
        {"pop_tran.ID_NO DESC", false},
        {"CAST(pap_tran.AGE AS INTEGER)", false},
    };
    for (const auto& o : orders)
        EXPECT_EQ(sql.sortsRowIdsFirst(o.order, "pap_tran"), sqlite || !o.indexed) << o.order;

    // A text reads as the whole number it starts with, as SQLite's CAST reads it.
    SqlQuery(db, sql.schemaStatement("CREATE TABLE y (T VARCHAR(10))")).exec();
    SqlQuery(db, "INSERT INTO y VALUES ('2520'), (''), (NULL), (' 12'), ('7x'), ('abc'), ('-3')")
        .exec();
    SqlQuery numbers(db, QStringLiteral("SELECT %1 FROM y ORDER BY %2")
                             .arg(sql.integerOf("T"), sql.orderBy(sql.integerOf("T"))));
    numbers.exec();
    QStringList read;
    while (numbers.next())
        read << (numbers.value(0).isNull() ? QStringLiteral("NULL") : numbers.value(0).toString());
    EXPECT_EQ(read, QStringList({"NULL", "-3", "0", "0", "7", "12", "2520"}));

    // NULL is the smallest value, and texts compare byte by byte, whatever the server's locale.
    SqlQuery(db, sql.schemaStatement("CREATE TABLE o (N INTEGER, T VARCHAR(10))")).exec();
    SqlQuery(db, "INSERT INTO o VALUES (1, 'b'), (NULL, 'B'), (2, NULL), (3, 'a'), (4, '_')")
        .exec();
    const auto sorted = [&](const QString& terms) {
        SqlQuery q(db, "SELECT coalesce(T, '-') FROM o ORDER BY " + sql.orderBy(terms));
        q.exec();
        QString out;
        while (q.next())
            out += q.value(0).toString();
        return out;
    };
    EXPECT_EQ(sorted("N, T"), "Bb-a_");
    EXPECT_EQ(sorted("N DESC, T"), "_a-bB");
    EXPECT_EQ(sorted("T"), "-B_ab");
    EXPECT_EQ(sorted("T DESC, N"), "ba_B-");
    EXPECT_EQ(sorted("coalesce(N, 9) DESC"), "B_a-b");
}

// Whatever a name holds, it reaches SQL as one identifier, also where the driver takes it
// for one quoted already.
TEST(SqlDialect, NamesAreQuotedWhole) {
    TestDb t;
    const QSqlDatabase db = t.db();
    const QString names[] = {"plain",    "with space",  "quo\"te", "\"begins",     "ends\"",
                             "\"both\"", "[bracketed]", "dot.ted", "comma, x) --", "ชื่อ"};
    for (const QString& name : names) {
        SqlQuery(db, QStringLiteral("CREATE TABLE %1 (%1 TEXT)").arg(sqlName(db, name))).exec();
        SqlQuery(db, QStringLiteral("INSERT INTO %1 (%1) VALUES (?)").arg(sqlName(db, name)))
            .bind(name)
            .exec();
        EXPECT_EQ(scalar(db, QStringLiteral("SELECT %1 FROM %1").arg(sqlName(db, name))).toString(),
                  name);
        EXPECT_EQ(scalar(db, SqlDialect::forDatabase(db).tableExists(), {name}).toInt(), 1)
            << name.toStdString();
    }
}

// PostgreSQL sorts NULL last unless told; a primary key holds none, and is left as it is so that
// its index gives the order.
TEST(SqlDialect, OrderTermsForPostgres) {
    const SqlDialect pg(SqlDialect::Engine::PostgreSQL);
    EXPECT_EQ(pg.orderBy("pap_tran.TR_NO, pap_tran.MANUAL_NO"),
              "pap_tran.TR_NO, pap_tran.MANUAL_NO NULLS FIRST");
    EXPECT_EQ(pg.orderBy("pap_lab.TRAN_NO DESC, pap_lab.TR_NO DESC"),
              "pap_lab.TRAN_NO DESC, pap_lab.TR_NO DESC NULLS LAST");
    EXPECT_EQ(pg.orderBy("substr(AREA, 1, 2), NAME_SORT NULLS LAST"),
              "substr(AREA, 1, 2) NULLS FIRST, NAME_SORT NULLS LAST");
    const SqlDialect lite(SqlDialect::Engine::SQLite);
    EXPECT_EQ(lite.orderBy("pap_lab.TR_NO DESC"), "pap_lab.TR_NO DESC");
}
