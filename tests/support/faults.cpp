/*
 * Test helpers that make a database refuse writes to a table and undo it, or drop a table, writing
 * statements for the engine in use: on SQLite a trigger that raises ABORT, on PostgreSQL a plpgsql
 * function with a per-row trigger calling it. allowWrites must get the name given to refuseWrites,
 * and on PostgreSQL the same table.
 */
#include "faults.h"

#include "platform/SqlDialect.h"
#include "platform/SqlQuery.h"

namespace velmora::test {

namespace {
bool server(const QSqlDatabase& db) {
    return SqlDialect::forDatabase(db).engine() == SqlDialect::Engine::PostgreSQL;
}
}  // namespace

void refuseWrites(const QSqlDatabase& db, const QString& name, const QString& event,
                  const QString& table, const QString& message, const QString& when) {
    if (!server(db)) {
        SqlQuery(db, QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 %4 BEGIN "
                                    "SELECT RAISE(ABORT, '%5'); END")
                         .arg(name, event, table,
                              when.isEmpty() ? QString() : QStringLiteral("WHEN ") + when, message))
            .exec();
        return;
    }
    // DELETE triggers see only OLD; returning the row lets the writes the condition spares go
    // ahead, where NULL would skip them.
    const QString row =
        event == QLatin1String("DELETE") ? QStringLiteral("OLD") : QStringLiteral("NEW");
    // An empty condition becomes true, so every row is refused.
    SqlQuery(db, QStringLiteral("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                                "IF %2 THEN RAISE EXCEPTION '%3'; END IF; RETURN %4; END $$")
                     .arg(name, when.isEmpty() ? QStringLiteral("true") : when, message, row))
        .exec();
    SqlQuery(db, QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW "
                                "EXECUTE FUNCTION %1()")
                     .arg(name, event, table))
        .exec();
}

void allowWrites(const QSqlDatabase& db, const QString& name, const QString& table) {
    if (!server(db)) {
        SqlQuery(db, QStringLiteral("DROP TRIGGER %1").arg(name)).exec();
        return;
    }
    SqlQuery(db, QStringLiteral("DROP TRIGGER %1 ON %2").arg(name, table)).exec();
    // The function goes after the trigger that calls it.
    SqlQuery(db, QStringLiteral("DROP FUNCTION %1()").arg(name)).exec();
}

void dropTable(const QSqlDatabase& db, const QString& table) {
    // CASCADE on PostgreSQL also drops the objects that depend on the table.
    SqlQuery(db, QStringLiteral("DROP TABLE %1%2")
                     .arg(table, server(db) ? QStringLiteral(" CASCADE") : QString()))
        .exec();
}

}  // namespace velmora::test
