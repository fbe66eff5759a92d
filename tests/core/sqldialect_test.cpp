/*
 * Checks that SqlDialect builds SQL pieces that behave as intended on SQLite, and that its
 * PostgreSQL form raises DbError for pieces it has no form for. The SQLite test runs each piece
 * against TestDb tables: an upsert keyed on K, year and month extraction, a case-ignoring LIKE
 * with a bound pattern, a join that keeps a key query's order, and a union whose parts keep their
 * own ORDER BY. sqlName is checked by creating, filling and reading back a table for each awkward
 * name.
 */
#include "core/sqldialect.h"
#include "core/errors.h"
#include "core/sqlquery.h"
#include "testdb.h"

#include <gtest/gtest.h>

using namespace velmora;
using velmora::test::TestDb;

TEST(SqlDialect, SqlitePiecesRunAsMeant) {
    TestDb t;
    const QSqlDatabase db = t.db();
    const SqlDialect sql = SqlDialect::forDatabase(db);
    ASSERT_EQ(sql.engine(), SqlDialect::Engine::SQLite);
    SqlQuery(db, "CREATE TABLE d (K TEXT PRIMARY KEY, V TEXT, D TEXT)").exec();

    const QString upsert = sql.upsert("d", {"K", "V", "D"}, {"K"});
    SqlQuery(db, upsert).bind("a").bind("first").bind("2024-03-05").exec();
    // The second upsert for key a replaces V and D instead of adding a row, so two rows remain.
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
    // Rows are ordered by K, and row a now holds the 2023 date from its second upsert.
    EXPECT_EQ(seen, QStringList({"2023/12", "2024/11"}));

    // Only one V value starts with smi in any letter case, so a count of 1 shows the case is
    // ignored.
    EXPECT_EQ(
        scalar(db, "SELECT count(*) FROM d WHERE " + sql.likeIgnoringCase("V"), {"sMI%"}).toInt(),
        1);

    // Rows come back in the order of the keys' query, not in the order of the joined table.
    SqlQuery(db, "CREATE TABLE r (N INTEGER)").exec();
    SqlQuery(db, "INSERT INTO r VALUES (1), (2), (3), (4)").exec();
    SqlQuery ordered(
        db, sql.rowsInKeyOrder(
                "r.N", "SELECT " + sql.rowId("r") + " AS K FROM r WHERE N <> 2 ORDER BY N DESC",
                "r ON " + sql.rowId("r") + " = k.K"));
    ordered.exec();
    QStringList order;
    while (ordered.next())
        order << ordered.value(0).toString();
    // The key query drops 2 and sorts descending, and the joined rows come back as 4, 3, 1.
    EXPECT_EQ(order, QStringList({"4", "3", "1"}));
    SqlQuery parts(db, sql.orderedUnionAll("SELECT N FROM r WHERE N < 3 ORDER BY N DESC",
                                           "SELECT N FROM r WHERE N >= 3 ORDER BY N"));
    parts.exec();
    order.clear();
    while (parts.next())
        order << parts.value(0).toString();
    // Each part keeps its own ORDER BY: 2 then 1 from the first, followed by 3 then 4.
    EXPECT_EQ(order, QStringList({"2", "1", "3", "4"}));
}

// What has no PostgreSQL form yet says so instead of giving SQL that would do something else.
TEST(SqlDialect, PostgresPiecesWithoutAFormRaise) {
    const SqlDialect pg(SqlDialect::Engine::PostgreSQL);
    EXPECT_THROW(pg.rowId("t"), DbError);
    EXPECT_THROW(pg.rowsInKeyOrder("*", "SELECT 1", "t"), DbError);
    EXPECT_THROW(pg.orderedUnionAll("SELECT 1", "SELECT 2"), DbError);
    EXPECT_THROW(pg.sortKeyTriggers("t", {{"NAME", "NAME_SORT"}}), DbError);
    // The pattern is left as a placeholder for the caller to bind.
    EXPECT_EQ(pg.likeIgnoringCase("NAME"), "NAME ILIKE ?");
}

// Whatever a name holds, it reaches SQL as one identifier, also where the driver takes it
// for one quoted already.
TEST(SqlDialect, NamesAreQuotedWhole) {
    TestDb t;
    const QSqlDatabase db = t.db();
    const QString names[] = {"plain",    "with space",  "quo\"te", "\"begins",     "ends\"",
                             "\"both\"", "[bracketed]", "dot.ted", "comma, x) --", "ชื่อ"};
    for (const QString& name : names) {
        // The same quoted name serves as both the table name and its column name.
        SqlQuery(db, QStringLiteral("CREATE TABLE %1 (%1 TEXT)").arg(sqlName(db, name))).exec();
        SqlQuery(db, QStringLiteral("INSERT INTO %1 (%1) VALUES (?)").arg(sqlName(db, name)))
            .bind(name)
            .exec();
        EXPECT_EQ(scalar(db, QStringLiteral("SELECT %1 FROM %1").arg(sqlName(db, name))).toString(),
                  name);
        // sqlite_master must hold the name exactly as given, with no quote, bracket or dot
        // dropped, and the dot not read as a schema prefix.
        EXPECT_EQ(scalar(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?",
                         {name})
                      .toInt(),
                  1)
            << name.toStdString();
    }
}
