#include "Database.h"

#include "records/Schema.h"

#include "platform/Connection.h"
#include "platform/CsvTable.h"
#include "platform/DatabaseLocation.h"
#include "platform/Errors.h"
#include "platform/SharedFile.h"
#include "platform/SortKeys.h"
#include "platform/SqlDialect.h"
#include "platform/SqlQuery.h"
#include "platform/Transaction.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

#include <algorithm>
#include <iterator>

namespace velmora {

namespace {

QString readResource(const QString& name) {
    QFile file(QStringLiteral(":/data/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("missing built-in file %1").arg(name));
    return QString::fromUtf8(file.readAll());
}

QStringList splitStatements(const QString& script) {
    QStringList statements;
    QString current;
    for (const QString& line : script.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1String("--")) || trimmed.isEmpty())
            continue;
        current += line + QLatin1Char('\n');
        if (trimmed.endsWith(QLatin1Char(';'))) {
            current.chop(2);  // ";\n"
            statements << current.trimmed();
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}

void execAll(const QSqlDatabase& db, const QStringList& statements) {
    for (const QString& sql : statements)
        SqlQuery(db, sql).exec();
}

struct ColumnInfo {
    QString name;
    QString type;
    bool notNull = false;
    QVariant defaultValue;
    int pk = 0;
};

QList<ColumnInfo> tableColumns(const QSqlDatabase& db, const QString& table) {
    QList<ColumnInfo> columns;
    SqlQuery q(db, SqlDialect::forDatabase(db).columnDetails(sqlName(db, table)));
    q.exec();
    while (q.next()) {
        ColumnInfo c;
        c.name = q.text(QStringLiteral("name"));
        c.type = q.text(QStringLiteral("type"));
        c.notNull = q.value(QStringLiteral("notnull")).toInt() != 0;
        c.defaultValue = q.value(QStringLiteral("dflt_value"));
        c.pk = q.value(QStringLiteral("pk")).toInt();
        columns << c;
    }
    return columns;
}

// A declared type as the column's definition takes it back. SQLite keeps a type as words with
// an optional size and gives a quoted one without its quotes: what is not words and a size is
// quoted again, so that it stays one type, with the same affinity, whatever it holds.
QString typeSql(const QSqlDatabase& db, const QString& type) {
    static const QRegularExpression plain(
        QStringLiteral("^\\s*[A-Za-z_]\\w*(\\s+[A-Za-z_]\\w*)*\\s*(\\(\\s*[+-]?\\d+\\s*(,\\s*[+-]?"
                       "\\d+\\s*)?\\))?\\s*$"));
    return plain.match(type).hasMatch() ? type : sqlName(db, type);
}

// The columns that were narrower in older files; they are widened to the schema's width.
constexpr const db::Column* kWidened[] = {
    &db::pap_activity::MORPHO,
    &db::pap_activity::ICD_CODE,
    &db::pap_activity::RESULT_GRADE,
    &db::pap_activity::TITLE_CODE,
    &db::pap_activity::RESULT_CODE,
    &db::pap_tran::PREV_RESULT,
    &db::pap_tran::PREV_PAP_NO,
    &db::pap_lab::CATE_100,
    // Site position codes are longer than one character.
    &db::pap_tran::PERFORM_POS,
    &db::via_tran::PERFORM_POS,
};

// Indexes that later versions replaced.
constexpr const char* kRetiredIndexes[] = {
    "pop_tran_first_name", "pop_tran_last_name",    "pap_tran_first_name",     "pap_tran_last_name",
    "via_tran_first_name", "refer_tran_first_name", "pap_activity_first_name", "id_hospital_name",
};

// Version 3: every name that lists sort in Thai order gets its sort key beside it.
// Tables of later versions are not there yet: their names are keyed as their rows are written.
void addSortKeys(const QSqlDatabase& db) {
    const QVector<SortedColumn> every = SortKeys::columns();
    QVector<SortedColumn> present;
    for (const SortedColumn& c : every)
        if (!Database::declaredType(db, c.table, c.column).isEmpty())
            present << c;
    SortKeys::use(present);
    const auto restore = qScopeGuard([&every] { SortKeys::use(every); });
    for (const SortedColumn& c : present) {
        if (!Database::declaredType(db, c.table, c.key()).isEmpty())
            continue;
        SqlQuery(db, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                         .arg(sqlName(db, c.table), sqlName(db, c.key()),
                              SqlDialect::forDatabase(db).blobType()))
            .exec();
    }
    for (const char* index : kRetiredIndexes)
        SqlQuery(
            db,
            QStringLiteral("DROP INDEX IF EXISTS %1").arg(sqlName(db, QString::fromLatin1(index))))
            .exec();
    SortKeys::fill(db, true);
}

// Version 5: the site's screening interval, five years until the site sets another.
void addRecallYears(const QSqlDatabase& db) {
    if (Database::declaredType(db, db::pap_init::table, db::pap_init::RECALL_YEARS).isEmpty())
        SqlQuery(db,
                 QStringLiteral("ALTER TABLE pap_init ADD COLUMN RECALL_YEARS INTEGER DEFAULT 5"))
            .exec();
}

// Rows of a reference-data file into `table`; each column must be one of the table's.
void insertCsvRows(const QSqlDatabase& db, const QString& table, const CsvTable& csv,
                   const QString& source) {
    QStringList columns, marks;
    for (const QString& column : csv.columns) {
        const auto known = std::find_if(
            std::begin(db::allColumns), std::end(db::allColumns), [&](const db::Column& c) {
                return table == QLatin1StringView(c.table) && column == c;
            });
        if (known == std::end(db::allColumns))
            throw FileError(
                QStringLiteral("%1: table %2 has no column %3").arg(source, table, column));
        columns << sqlName(db, column);
        marks << QStringLiteral("?");
    }
    SqlQuery insert(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(sqlName(db, table), columns.join(QLatin1Char(',')),
                                 marks.join(QLatin1Char(','))));
    for (const QVariantList& row : csv.rows) {
        for (const QVariant& v : row)
            insert.bind(v);
        insert.exec();
    }
}

// Version 6: HPV DNA tests. Their table as the schema has it, the links from a triage smear and a
// triage VIA to the test, the tests' counter, the site's telephone for the letters to the women,
// and the shipped rows of the lists they use (a list
// row the site already has under the same code is kept as it is).
void addHpvTests(const QSqlDatabase& db) {
    static const QRegularExpression hpvTable(QStringLiteral("^CREATE\\s+TABLE\\s+hpv_tran\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    if (Database::declaredType(db, db::hpv_tran::table, db::hpv_tran::TR_NO).isEmpty())
        execAll(db, Database::schema(db).filter(hpvTable));
    const db::Column* added[] = {&db::pap_tran::HPV_TR_NO, &db::via_tran::HPV_TR_NO,
                                 &db::pap_init::HPV_NO, &db::pap_init::ORG_TEL};
    for (const db::Column* c : added) {
        const QString table = QString::fromLatin1(c->table);
        if (Database::declaredType(db, table, c->text()).isEmpty())
            SqlQuery(db, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 VARCHAR(%3)")
                             .arg(sqlName(db, table), c->text())
                             .arg(c->width))
                .exec();
    }
    const CsvTable seed =
        parseCsv(readResource(QStringLiteral("id_setup.csv")), QStringLiteral("id_setup.csv"));
    const int type = int(seed.columns.indexOf(db::id_setup::ID_TYPE));
    const int code = int(seed.columns.indexOf(db::id_setup::ID_CODE));
    SqlQuery has(db, QStringLiteral("SELECT 1 FROM id_setup WHERE ID_TYPE = ? AND ID_CODE = ?"));
    CsvTable missing{seed.columns, {}};
    for (const QVariantList& row : seed.rows) {
        const QString listType = row.value(type).toString();
        const bool hpvRow = listType == QLatin1String("HPV_TEST") ||
                            (listType == QLatin1String("PAP_REA") &&
                             row.value(code).toString() == QLatin1String("HPV"));
        if (!hpvRow)
            continue;
        has.bindAt(0, listType).bindAt(1, row.value(code)).exec();
        const bool present = has.next();
        has.raw().finish();
        if (!present)
            missing.rows << row;
    }
    insertCsvRows(db, db::id_setup::table, missing, QStringLiteral("id_setup.csv"));
}

// Version 2: the version is kept in a table of its own, and the narrow columns are widened.
void keepVersionAndWiden(const QSqlDatabase& db) {
    SqlQuery(db,
             QStringLiteral("CREATE TABLE IF NOT EXISTS schema_version (VERSION INTEGER NOT NULL)"))
        .exec();
    Database::widenColumns(db);
}

// Version 4 changed only views, version 7 only indexes (the abnormal results of the safety net):
// both are made again after the steps.
void indexesAndViewsOnly(const QSqlDatabase&) {}

// Version 8: indexes for the searches (the list by age; the requests' name index, under a new
// name, also holds what a search by a name's beginning reads), made after the steps.
void searchIndexes(const QSqlDatabase& db) {
    SqlQuery(db, QStringLiteral("DROP INDEX IF EXISTS pap_tran_name_sort")).exec();
}

// One step a version: `step` brings a database of version `to - 1` to version `to`.
struct Migration {
    int to;
    void (*step)(const QSqlDatabase&);
};
constexpr Migration kMigrations[] = {
    {2, keepVersionAndWiden}, {3, addSortKeys}, {4, indexesAndViewsOnly},
    {5, addRecallYears},      {6, addHpvTests}, {7, indexesAndViewsOnly},
    {8, searchIndexes},
};
static_assert(std::size(kMigrations) == Database::kSchemaVersion - 1 &&
                  kMigrations[std::size(kMigrations) - 1].to == Database::kSchemaVersion,
              "a step for every version after the first");

// The schema's views, as CREATE statements, in schema order.
QStringList schemaViews(const QSqlDatabase& db) {
    static const QRegularExpression view(QStringLiteral("^CREATE\\s+VIEW\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    return Database::schema(db).filter(view);
}

void dropViews(const QSqlDatabase& db) {
    SqlQuery q(db, SqlDialect::forDatabase(db).viewNames());
    q.exec();
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    for (const QString& name : names)
        SqlQuery(db, SqlDialect::forDatabase(db).dropView(sqlName(db, name))).exec();
}

// PostgreSQL: its views are made again and missing indexes added (the server keeps an index's
// definition in its own words, so they are known by name).
void rebuildServerIndexesAndViews(const QSqlDatabase& db) {
    static const QRegularExpression index(
        QStringLiteral("^CREATE\\s+(?:UNIQUE\\s+)?INDEX\\s+(\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    QSet<QString> existing;
    SqlQuery q(db, QStringLiteral("SELECT indexname FROM pg_indexes "
                                  "WHERE schemaname = current_schema()"));
    q.exec();
    while (q.next())
        existing.insert(q.value(0).toString().toLower());
    for (const QString& sql : Database::schema(db)) {
        const QRegularExpressionMatch m = index.match(sql);
        if (m.hasMatch() && !existing.contains(m.captured(1).toLower()))
            SqlQuery(db, sql).exec();
    }
    dropViews(db);
    execAll(db, schemaViews(db));
}

// Indexes and views hold no data of their own: after the steps they are made as the newest
// schema has them, whichever version the file came from.
void rebuildIndexesAndViews(const QSqlDatabase& db) {
    if (SqlDialect::forDatabase(db).engine() == SqlDialect::Engine::PostgreSQL) {
        rebuildServerIndexesAndViews(db);
        return;
    }
    static const QRegularExpression named(
        QStringLiteral("^CREATE\\s+(?:UNIQUE\\s+)?(INDEX|VIEW)\\s+(\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    QHash<QString, QString> existing;
    {
        SqlQuery q(db, SqlDialect::forDatabase(db).indexAndViewDefinitions());
        q.exec();
        while (q.next())
            existing.insert(q.text(QStringLiteral("name")),
                            q.text(QStringLiteral("sql")).simplified());
    }
    QStringList views, indexes;
    for (const QString& sql : splitStatements(readResource(QStringLiteral("schema.sql")))) {
        const QRegularExpressionMatch m = named.match(sql);
        if (!m.hasMatch())
            continue;
        const QString name = m.captured(2);
        if (existing.value(name) == sql.simplified())
            continue;
        const bool view = m.captured(1).compare(QLatin1String("VIEW"), Qt::CaseInsensitive) == 0;
        if (existing.contains(name))
            SqlQuery(db, QStringLiteral("DROP %1 %2")
                             .arg(view ? QStringLiteral("VIEW") : QStringLiteral("INDEX"),
                                  sqlName(db, name)))
                .exec();
        (view ? views : indexes) << sql;
    }
    execAll(db, indexes);
    execAll(db, views);
}

}  // namespace

QVector<SortedColumn> Database::sortedColumns() {
    static const QLatin1StringView suffix("_SORT");
    QVector<SortedColumn> out;
    for (const db::Column& c : db::allColumns)
        if (c.view().endsWith(suffix))
            out << SortedColumn{QString::fromLatin1(c.table), c.text().chopped(suffix.size())};
    return out;
}

QSqlDatabase Database::open(const QString& location, const QString& connectionName) {
    SortKeys::use(sortedColumns());
    const DatabaseLocation at = DatabaseLocation::parse(location);
    const bool newFile = !at.isServer() && !QFileInfo::exists(at.path);
    if (QSqlDatabase::contains(connectionName))
        QSqlDatabase::removeDatabase(connectionName);
    QSqlDatabase db = Connection::open(location, connectionName);
    const SqlDialect dialect = SqlDialect::forDatabase(db);
    const auto fail = [&](const QString& why) {
        db.close();
        if (newFile)
            QFile::remove(at.path);
        return DbError(Connection::failure(at, why));
    };
    const bool readOnly = !at.isServer() && SharedFile::isReadOnly(db);
    try {
        if (!at.isServer() && !readOnly)
            SharedFile::chooseJournal(db, at.path);
        QSqlQuery probe(db);
        if (!probe.exec(dialect.tableCount()))
            throw fail(databaseErrorMessage(db, probe.lastError()));
        probe.next();
        const bool empty = probe.value(0).toInt() == 0;
        probe.finish();
        const auto cannotWrite = [&](const QString& what) {
            return fail(QStringLiteral("%1 แต่เขียนแฟ้มนี้ไม่ได้ เพราะ%2")
                            .arg(what, SharedFile::whyReadOnly(at.path)));
        };
        if (empty && readOnly)
            throw cannotWrite(QStringLiteral("แฟ้มนี้ยังว่างอยู่ ต้องสร้างตารางก่อนใช้"));
        if (empty) {
            create(db);
        } else {
            if (version(db) <= 0)
                throw fail(at.isServer()
                               ? QStringLiteral("ฐานข้อมูลนี้มีตารางอื่นอยู่แล้ว ไม่ใช่ฐานข้อมูลของ Velmora")
                               : QStringLiteral("แฟ้มนี้ไม่ใช่ฐานข้อมูลของ Velmora"));
            if (version(db) > kSchemaVersion)
                throw fail(QStringLiteral("ฐานข้อมูลรุ่น %1 ใหม่กว่าโปรแกรมนี้ (รุ่น %2)")
                               .arg(version(db))
                               .arg(kSchemaVersion));
            if (version(db) < kSchemaVersion && readOnly)
                throw cannotWrite(QStringLiteral("แฟ้มนี้เป็นฐานข้อมูลรุ่นเก่า ต้องปรับรุ่นก่อนใช้"));
            migrate(db);
        }
        SortKeys::install(db);
        // Names that other programs added are keyed now, or at the first list when the file is
        // busy: a lock never stops the program from opening.
        SortKeys::keepUp(db, true);
    } catch (const DbError& e) {
        if (e.message().startsWith(QStringLiteral("เปิดฐานข้อมูลไม่ได้")))
            throw;
        DbError failure = fail(e.message());
        throw DbError(failure.message(), e.detail());
    } catch (const VelmoraError& e) {
        DbError failure = fail(e.message());
        throw DbError(failure.message(), e.detail());
    }
    return db;
}

QStringList Database::schema(const QSqlDatabase& db) {
    const SqlDialect dialect = SqlDialect::forDatabase(db);
    QStringList statements;
    for (const QString& sql : splitStatements(readResource(QStringLiteral("schema.sql"))))
        statements << dialect.schemaStatement(sql);
    return statements;
}

void Database::create(const QSqlDatabase& db) {
    Transaction tx(db);
    execAll(db, schema(db));
    for (const QString& table : seedTables()) {
        const QString file = table + QStringLiteral(".csv");
        loadSeed(db, table, readResource(file), file);
    }
    tx.commit();
}

QStringList Database::seedTables() {
    return {db::id_pap::table, db::id_setup::table, db::pap_age::table, db::id_area::table};
}

void Database::loadSeed(const QSqlDatabase& db, const QString& table, const QString& csvText,
                        const QString& source) {
    insertCsvRows(db, table, parseCsv(csvText, source), source);
}

int Database::version(const QSqlDatabase& db) {
    const QString tableExists = SqlDialect::forDatabase(db).tableExists();
    const QVariant hasTable = scalar(db, tableExists, {QStringLiteral("schema_version")});
    if (hasTable.toInt() == 0) {
        // A file made before versions were kept has the tables but no version table.
        const QVariant hasInit = scalar(db, tableExists, {QStringLiteral("pap_init")});
        return hasInit.toInt() > 0 ? 1 : 0;
    }
    return scalar(db, QStringLiteral("SELECT MAX(VERSION) FROM schema_version")).toInt();
}

void Database::migrate(const QSqlDatabase& db) {
    // Each step in its own transaction, one version at a time.
    const int from = version(db);
    for (const Migration& m : kMigrations) {
        if (m.to <= from)
            continue;
        Transaction tx(db);
        m.step(db);
        SqlQuery(db, QStringLiteral("DELETE FROM schema_version")).exec();
        SqlQuery(db, QStringLiteral("INSERT INTO schema_version (VERSION) VALUES (?)"))
            .bind(m.to)
            .exec();
        tx.commit();
    }
    if (from < kSchemaVersion) {
        Transaction tx(db);
        rebuildIndexesAndViews(db);
        tx.commit();
    }
}

void Database::widenColumns(const QSqlDatabase& db) {
    Transaction tx(db);
    bool rebuilt = false;
    for (const db::Column* c : kWidened)
        rebuilt |= redeclareColumn(db, QString::fromLatin1(c->table), c->text(),
                                   QStringLiteral("VARCHAR(%1)").arg(c->width));
    tx.commit();
    // A rebuilt table lost the connection's triggers that keep its sort keys.
    if (rebuilt && version(db) == kSchemaVersion)
        SortKeys::install(db);
}

QString Database::declaredType(const QSqlDatabase& db, const QString& table,
                               const QString& column) {
    SqlQuery q(db, SqlDialect::forDatabase(db).columnTypes());
    q.bind(table).exec();
    while (q.next()) {
        if (q.text(QStringLiteral("name")).compare(column, Qt::CaseInsensitive) != 0)
            continue;
        // PostgreSQL names VARCHAR in words of its own.
        return q.text(QStringLiteral("type"))
            .replace(QLatin1String("CHARACTER VARYING"), QLatin1String("VARCHAR"));
    }
    return {};
}

bool Database::redeclareColumn(const QSqlDatabase& db, const QString& table, const QString& column,
                               const QString& type) {
    const SqlDialect dialect = SqlDialect::forDatabase(db);
    if (dialect.engine() == SqlDialect::Engine::PostgreSQL) {
        const QString declared = declaredType(db, table, column);
        if (declared.isEmpty())
            throw DbError(QStringLiteral("no column %1 in table %2").arg(column, table));
        if (declared.compare(type, Qt::CaseInsensitive) == 0)
            return false;
        // The server changes the type in place, rows and indexes kept; a view that reads the
        // column is in the way, so the views are made again around it.
        Transaction tx(db);
        dropViews(db);
        SqlQuery(db, dialect.alterColumnType(sqlName(db, table), sqlName(db, column), type)).exec();
        execAll(db, schemaViews(db));
        tx.commit();
        return true;
    }
    QList<ColumnInfo> columns = tableColumns(db, table);
    bool found = false;
    for (ColumnInfo& c : columns) {
        if (c.name.compare(column, Qt::CaseInsensitive) != 0)
            continue;
        found = true;
        if (c.type.compare(type, Qt::CaseInsensitive) == 0)
            return false;
        c.type = type;
    }
    if (!found)
        throw DbError(QStringLiteral("no column %1 in table %2").arg(column, table));
    // The rebuild keeps columns, defaults, NOT NULL and the key; a CHECK would be lost.
    const QString tableSql =
        scalar(db, SqlDialect::forDatabase(db).tableDefinition(), {table}).toString();
    static const QRegularExpression check(QStringLiteral("\\bCHECK\\s*\\("),
                                          QRegularExpression::CaseInsensitiveOption);
    if (tableSql.contains(check))
        throw DbError(QStringLiteral("cannot redeclare a column of %1: it has a CHECK").arg(table));

    Transaction tx(db);
    // Views and indexes refer to the table by name: keep their text and make them again.
    QStringList views, indexes;
    {
        SqlQuery q(db, SqlDialect::forDatabase(db).viewAndIndexDefinitionsOf());
        q.bind(table).exec();
        while (q.next())
            (q.text(QStringLiteral("type")) == QLatin1String("view") ? views : indexes)
                << q.text(QStringLiteral("sql"));
    }
    dropViews(db);

    QStringList definitions, keys, names;
    QList<std::pair<int, QString>> keyOrder;
    for (const ColumnInfo& c : columns) {
        QString def = sqlName(db, c.name);
        if (!c.type.isEmpty())
            def += QLatin1Char(' ') + typeSql(db, c.type);
        if (c.notNull)
            def += QStringLiteral(" NOT NULL");
        if (!c.defaultValue.isNull())
            def += QStringLiteral(" DEFAULT ") + c.defaultValue.toString();
        definitions << def;
        names << sqlName(db, c.name);
        if (c.pk > 0)
            keyOrder << std::pair{c.pk, sqlName(db, c.name)};
    }
    std::sort(keyOrder.begin(), keyOrder.end());
    for (const auto& k : keyOrder)
        keys << k.second;
    if (!keys.isEmpty())
        definitions << QStringLiteral("PRIMARY KEY (%1)").arg(keys.join(QStringLiteral(", ")));

    const QString quotedTable = sqlName(db, table);
    const QString rebuilt = sqlName(db, table + QStringLiteral("_rebuild"));
    SqlQuery(db, QStringLiteral("CREATE TABLE %1 (\n  %2\n)")
                     .arg(rebuilt, definitions.join(QStringLiteral(",\n  "))))
        .exec();
    SqlQuery(db, QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3")
                     .arg(rebuilt, names.join(QStringLiteral(", ")), quotedTable))
        .exec();
    SqlQuery(db, QStringLiteral("DROP TABLE %1").arg(quotedTable)).exec();
    SqlQuery(db, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(rebuilt, quotedTable)).exec();
    execAll(db, indexes);
    execAll(db, views);
    tx.commit();
    return true;
}

}  // namespace velmora
