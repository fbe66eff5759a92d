#include "SqlDialect.h"
#include "SqlQuery.h"

#include "Errors.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDriver>

namespace velmora {

SqlDialect SqlDialect::forDatabase(const QSqlDatabase& db) {
    if (db.driverName() == QLatin1String("QSQLITE"))
        return SqlDialect(Engine::SQLite);
    if (db.driverName() == QLatin1String("QPSQL"))
        return SqlDialect(Engine::PostgreSQL);
    throw DbError(QStringLiteral("no SQL dialect for the database driver %1").arg(db.driverName()));
}

QString SqlDialect::yearOf(const QString& expr) const {
    if (m_engine == Engine::PostgreSQL)
        return QStringLiteral("CAST(EXTRACT(YEAR FROM CAST(%1 AS DATE)) AS INTEGER)").arg(expr);
    return QStringLiteral("CAST(substr(%1, 1, 4) AS INTEGER)").arg(expr);
}

QString SqlDialect::monthOf(const QString& expr) const {
    if (m_engine == Engine::PostgreSQL)
        return QStringLiteral("CAST(EXTRACT(MONTH FROM CAST(%1 AS DATE)) AS INTEGER)").arg(expr);
    return QStringLiteral("CAST(substr(%1, 6, 2) AS INTEGER)").arg(expr);
}

QString SqlDialect::dateAfterDays(const QString& expr, const QString& days) const {
    if (m_engine == Engine::PostgreSQL)
        return QStringLiteral(
                   "to_char(CAST(substr(%1, 1, 10) AS DATE) + CAST(%2 AS INTEGER), 'YYYY-MM-DD')")
            .arg(expr, days);
    return QStringLiteral("date(substr(%1, 1, 10), '+' || CAST(%2 AS INTEGER) || ' days')")
        .arg(expr, days);
}

QString SqlDialect::integerOf(const QString& expr) const {
    if (m_engine == Engine::PostgreSQL)
        // Plain digits, nearly every text, are read without a pattern match.
        return QStringLiteral(
                   "CASE WHEN %1 IS NULL THEN NULL "
                   "WHEN length(%1) BETWEEN 1 AND 9 AND translate(%1, '0123456789', '') = '' "
                   "THEN CAST(%1 AS INTEGER) "
                   "ELSE COALESCE(CAST(substring(%1 FROM '^\\s*([-+]?[0-9]{1,9})') AS INTEGER), 0) "
                   "END")
            .arg(expr);
    return QStringLiteral("CAST(%1 AS INTEGER)").arg(expr);
}

QString SqlDialect::upsert(const QString& table, const QStringList& columns,
                           const QStringList& keyColumns) const {
    const QString values =
        QStringLiteral("(%1) VALUES (%2)")
            .arg(columns.join(QStringLiteral(", ")), parameterMarks(columns.size()));
    if (m_engine == Engine::SQLite)
        return QStringLiteral("INSERT OR REPLACE INTO %1 %2").arg(table, values);
    QStringList updates;
    for (const QString& c : columns)
        if (!keyColumns.contains(c))
            updates << QStringLiteral("%1 = EXCLUDED.%1").arg(c);
    return QStringLiteral("INSERT INTO %1 %2 ON CONFLICT (%3) DO UPDATE SET %4")
        .arg(table, values, keyColumns.join(QStringLiteral(", ")),
             updates.join(QStringLiteral(", ")));
}

namespace {
// The terms of an ORDER BY list: split at its commas outside parentheses, trimmed.
QStringList splitTerms(const QString& terms) {
    QStringList out;
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= terms.size(); ++i) {
        const QChar c = i < terms.size() ? terms[i] : QLatin1Char(',');
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        else if (c == QLatin1Char(',') && depth == 0) {
            out << terms.mid(start, i - start).trimmed();
            start = i + 1;
        }
    }
    return out;
}

// "table.column" (lower case) of every single-column primary key of the schema: such a column
// holds no NULL, so its order needs no NULLS clause, and its key's index gives the order.
const QSet<QString>& keyColumns() {
    static const QSet<QString> keys = [] {
        QSet<QString> out;
        QFile file(QStringLiteral(":/data/schema.sql"));
        if (!file.open(QIODevice::ReadOnly))
            return out;
        static const QRegularExpression table(QStringLiteral("^CREATE TABLE (\\w+)"));
        static const QRegularExpression key(
            QStringLiteral("^\\s*(\\w+)\\s.*\\bNOT NULL PRIMARY KEY\\b"));
        QString current;
        for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            if (const QRegularExpressionMatch m = table.match(line); m.hasMatch())
                current = m.captured(1).toLower();
            else if (const QRegularExpressionMatch k = key.match(line); k.hasMatch())
                out.insert(current + QLatin1Char('.') + k.captured(1).toLower());
        }
        return out;
    }();
    return keys;
}

// The text between the parenthesis at `open` and the one that closes it.
QString insideParentheses(const QString& text, qsizetype open) {
    int depth = 0;
    for (qsizetype i = open; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('('))
            ++depth;
        else if (text[i] == QLatin1Char(')') && --depth == 0)
            return text.mid(open + 1, i - open - 1);
    }
    return {};
}

// An index term of the schema (a column or the whole number a column starts with, as
// `CAST(column AS INTEGER)`) as `engine` writes it: PostgreSQL's CAST would stop at the first
// text that is not a number, so there it is SqlDialect::integerOf, in parentheses.
QString indexTerm(SqlDialect::Engine engine, const QString& term) {
    static const QRegularExpression cast(
        QStringLiteral("^CAST\\s*\\(\\s*(\\w+)\\s+AS\\s+INTEGER\\s*\\)(\\s+(?:ASC|DESC))?$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = cast.match(term);
    if (engine == SqlDialect::Engine::SQLite || !m.hasMatch())
        return term;
    return QLatin1Char('(') + SqlDialect(engine).integerOf(m.captured(1)) + QLatin1Char(')') +
           m.captured(2);
}

// An ORDER BY term or index term as the two are compared: without its table, ASC or
// parentheses around the whole, in lower case with single blanks.
QString comparableTerm(QString term) {
    static const QRegularExpression table(QStringLiteral("^\\w+\\.(?=\\w+$)"));
    static const QRegularExpression ascending(QStringLiteral("\\s+ASC$"),
                                              QRegularExpression::CaseInsensitiveOption);
    term = term.simplified().remove(ascending).remove(table);
    if (term.startsWith(QLatin1Char('(')) && insideParentheses(term, 0).size() == term.size() - 2)
        term = term.mid(1, term.size() - 2).trimmed();
    return term.toLower();
}

// The terms (SQLite's words) of the schema's indexes that hold every row, and of its
// single-column primary keys, by table (lower case).
const QHash<QString, QList<QStringList>>& indexTerms() {
    static const QHash<QString, QList<QStringList>> indexes = [] {
        QHash<QString, QList<QStringList>> out;
        for (const QString& key : keyColumns())
            out[key.section(QLatin1Char('.'), 0, 0)]
                << QStringList{key.section(QLatin1Char('.'), 1)};
        QFile file(QStringLiteral(":/data/schema.sql"));
        if (!file.open(QIODevice::ReadOnly))
            return out;
        static const QRegularExpression index(
            QStringLiteral("^CREATE (?:UNIQUE )?INDEX \\w+ ON (\\w+) \\("));
        for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch m = index.match(line);
            if (!m.hasMatch())
                continue;
            const QString terms = insideParentheses(line, m.capturedEnd() - 1);
            // A partial index holds only some rows: it cannot give a whole list's order.
            if (line.mid(m.capturedEnd() + terms.size()).contains(QLatin1String(" WHERE ")))
                continue;
            out[m.captured(1).toLower()] << splitTerms(terms);
        }
        return out;
    }();
    return indexes;
}

// Whether an index of `table` gives the rows in the order of `orderBy` (as `engine` writes
// it): its terms, all ascending or all descending, leading the index's terms; a column may be
// named with its table.
bool indexGivesOrder(SqlDialect::Engine engine, const QString& table, const QString& orderBy) {
    static const QRegularExpression descending(QStringLiteral("\\s+DESC$"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression otherTable(QStringLiteral("^(\\w+)\\.\\w+(\\s|$)"));
    QStringList terms;
    QSet<bool> directions;
    for (QString part : splitTerms(orderBy)) {
        part = part.simplified();
        const QRegularExpressionMatch t = otherTable.match(part);
        if (t.hasMatch() && t.captured(1).compare(table, Qt::CaseInsensitive) != 0)
            return false;
        directions.insert(part.contains(descending));
        terms << comparableTerm(part.remove(descending));
    }
    if (terms.isEmpty() || directions.size() > 1)
        return false;
    for (const QStringList& index : indexTerms().value(table.toLower())) {
        QStringList written;
        for (const QString& term : index.mid(0, terms.size()))
            written << comparableTerm(indexTerm(engine, term));
        if (written == terms)
            return true;
    }
    return false;
}

}  // namespace

QString SqlDialect::rowId(const QString& table) const {
    // A PostgreSQL row's place in its table: it moves when the row is changed, but holds
    // within one statement, which is all a join back needs.
    if (m_engine == Engine::PostgreSQL)
        return table + QStringLiteral(".ctid");
    return table + QStringLiteral(".rowid");
}

bool SqlDialect::sortsRowIdsFirst(const QString& orderBy, const QString& table) const {
    if (m_engine == Engine::SQLite)
        return true;
    // PostgreSQL plans the plain statement to give its first rows early along an index that
    // gives the order; without one, sorting the plain statement's rows would copy every column
    // of every row.
    return !indexGivesOrder(m_engine, table, orderBy);
}

QString SqlDialect::rowsInKeyOrder(const QString& select, const QString& keySelect,
                                   const QString& keyFromWhere, const QString& orderBy,
                                   const QString& rowFrom) const {
    if (m_engine == Engine::PostgreSQL) {
        // The keys carry their order's values out, and the rows are ordered by those again:
        // the server sees that the keys come so ordered and keeps their order through the join.
        static const QRegularExpression direction(
            QStringLiteral("(\\s+(ASC|DESC))?(\\s+NULLS\\s+(FIRST|LAST))?$"),
            QRegularExpression::CaseInsensitiveOption);
        const QString ordered = this->orderBy(orderBy);
        QStringList values, outer;
        int n = 0;
        for (const QString& term : splitTerms(ordered)) {
            const QRegularExpressionMatch m = direction.match(term);
            const QString name = QStringLiteral("K_ORDER_%1").arg(++n);
            values << QStringLiteral("%1 AS %2").arg(term.left(m.capturedStart()), name);
            outer << QStringLiteral("k.") + name + m.captured(0);
        }
        return QStringLiteral(
                   "SELECT %1 FROM (SELECT %2, %3 FROM %4 ORDER BY %5) k JOIN %6 "
                   "ORDER BY %7")
            .arg(select, keySelect, values.join(QStringLiteral(", ")), keyFromWhere, ordered,
                 rowFrom, outer.join(QStringLiteral(", ")));
    }
    // The LIMIT stops SQLite from merging the subquery into the join or dropping its ORDER BY,
    // and CROSS JOIN keeps it the outer loop, so the rows follow the keys one by one.
    return QStringLiteral("SELECT %1 FROM (SELECT %2 FROM %3 ORDER BY %4 LIMIT -1) k CROSS JOIN %5")
        .arg(select, keySelect, keyFromWhere, orderBy, rowFrom);
}

QString SqlDialect::keyRange(const QString& keyColumn) const {
    // A BLOB in SQLite and a bytea in PostgreSQL both compare as memcmp does.
    return QStringLiteral("%1 >= ? AND %1 < ?").arg(keyColumn);
}

QString SqlDialect::likeIgnoringCase(const QString& expr) const {
    // SQLite's LIKE ignores the case of Latin letters already; PostgreSQL's keeps it.
    if (m_engine == Engine::PostgreSQL)
        return expr + QStringLiteral(" ILIKE ?");
    return expr + QStringLiteral(" LIKE ?");
}

QStringList SqlDialect::sortKeyTriggers(
    const QString& table, const QList<std::pair<QString, QString>>& nameAndKey) const {
    if (m_engine == Engine::PostgreSQL)
        return postgresSortKeyTriggers(table, nameAndKey);
    QStringList sets, stale, watched;
    for (const auto& [name, key] : nameAndKey) {
        sets << QStringLiteral("%1 = thai_sort_key(NEW.%2)").arg(key, name);
        stale << QStringLiteral("NEW.%1 IS NOT thai_sort_key(NEW.%2)").arg(key, name);
        watched << name << key;
    }
    // Temporary triggers live in the connection, not in the file, so another program that
    // lacks thai_sort_key() can still write the tables. A writer that copied a row's key along
    // with other columns is put right as well.
    const QString body =
        QStringLiteral("WHEN %1 BEGIN UPDATE %2 SET %3 WHERE rowid = NEW.rowid; END")
            .arg(stale.join(QStringLiteral(" OR ")), table, sets.join(QStringLiteral(", ")));
    return {QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS %1_sort_keys_insert "
                           "AFTER INSERT ON main.%1 %2")
                .arg(table, body),
            QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS %1_sort_keys_update "
                           "AFTER UPDATE OF %2 ON main.%1 %3")
                .arg(table, watched.join(QStringLiteral(", ")), body)};
}

QStringList SqlDialect::postgresSortKeyTriggers(
    const QString& table, const QList<std::pair<QString, QString>>& nameAndKey) const {
    // PostgreSQL cannot run the program's own function, so its trigger (stored with the table,
    // for every writer) clears the key of a new row, of a changed name and a key written by
    // anyone but the program keying rows (velmora.keying on, see keyedByProgram()), and the
    // program keys those rows after its write (SortKeys::afterWrite) and at start.
    QString clearNew, clearChanged;
    QStringList statements;
    for (const auto& [name, key] : nameAndKey) {
        clearNew += QStringLiteral("    NEW.%1 := NULL;\n").arg(key);
        clearChanged += QStringLiteral(
                            "    IF NEW.%1 IS DISTINCT FROM OLD.%1 OR (NOT keying AND "
                            "NEW.%2 IS DISTINCT FROM OLD.%2) THEN NEW.%2 := NULL; "
                            "END IF;\n")
                            .arg(name, key);
        statements << QStringLiteral(
                          "CREATE INDEX IF NOT EXISTS %1_%2_unkeyed ON %1 (%3) "
                          "WHERE %2 IS NULL AND %3 IS NOT NULL")
                          .arg(table, key.toLower(), name);
    }
    statements.prepend(QStringLiteral("CREATE OR REPLACE TRIGGER %1_sort_keys BEFORE INSERT OR "
                                      "UPDATE ON %1 FOR EACH ROW EXECUTE FUNCTION %1_sort_keys()")
                           .arg(table));
    statements.prepend(
        QStringLiteral("CREATE OR REPLACE FUNCTION %1_sort_keys() RETURNS trigger "
                       "LANGUAGE plpgsql AS $$\nDECLARE\n  keying boolean := "
                       "coalesce(current_setting('velmora.keying', true), '') = 'on';\n"
                       "BEGIN\n  IF TG_OP = 'INSERT' THEN\n  IF NOT keying THEN\n%2  END IF;\n"
                       "  ELSE\n%3  END IF;\n  RETURN NEW;\nEND\n$$")
            .arg(table, clearNew, clearChanged));
    return statements;
}

QString SqlDialect::keyedByProgram() const {
    // Evaluated for each row the UPDATE changes, before the row's trigger runs; the mark lasts
    // to the end of the transaction, in which the program writes keys only through here.
    return QStringLiteral("set_config('velmora.keying', 'on', true) = 'on'");
}

QString SqlDialect::readingTransaction() const {
    return QStringLiteral("BEGIN READ ONLY");
}

QStringList SqlDialect::declareCursor(const QString& name, const QString& sql, bool fewRows) const {
    const QString declare = QStringLiteral("DECLARE %1 NO SCROLL CURSOR FOR %2").arg(name, sql);
    if (!fewRows)
        return {declare};
    return {QStringLiteral("SET LOCAL cursor_tuple_fraction TO 1"), declare,
            QStringLiteral("SET LOCAL cursor_tuple_fraction TO DEFAULT")};
}

QString SqlDialect::fetchFromCursor(const QString& name, int rows) const {
    return QStringLiteral("FETCH %1 FROM %2").arg(rows).arg(name);
}

QString SqlDialect::closeCursor(const QString& name) const {
    return QStringLiteral("CLOSE %1").arg(name);
}

QStringList SqlDialect::sortKeyTriggerEnabled(const QString& table, bool enabled) const {
    if (m_engine == Engine::SQLite)
        return {};
    // ALTER TABLE is transactional: a load that fails leaves the trigger as it was.
    return {QStringLiteral("ALTER TABLE %1 %2 TRIGGER %1_sort_keys")
                .arg(table, enabled ? QStringLiteral("ENABLE") : QStringLiteral("DISABLE"))};
}

QString SqlDialect::readOnlyOptions() const {
    if (m_engine == Engine::PostgreSQL)
        return QStringLiteral("options='-c default_transaction_read_only=on'");
    return QStringLiteral("QSQLITE_OPEN_READONLY");
}

QString SqlDialect::schemaStatement(const QString& sql) const {
    if (m_engine == Engine::SQLite)
        return sql;
    static const QRegularExpression index(
        QStringLiteral(
            "^(CREATE\\s+(?:UNIQUE\\s+)?INDEX\\s+\\w+\\s+ON\\s+\\w+\\s*)\\((.*)\\)\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    if (const QRegularExpressionMatch m = index.match(sql); m.hasMatch()) {
        QStringList terms;
        for (const QString& term : splitTerms(m.captured(2)))
            terms << indexTerm(m_engine, term);
        return m.captured(1) + QLatin1Char('(') + orderBy(terms.join(QStringLiteral(", "))) +
               QLatin1Char(')');
    }
    static const QRegularExpression type(QStringLiteral(
        "\\b(BLOB|DATE|TEXT|VARCHAR\\s*\\(\\s*\\d+\\s*\\))(?=\\s*(?:[,\\n)]|NOT\\b|DEFAULT\\b))"));
    QString out;
    qsizetype from = 0;
    for (auto it = type.globalMatch(sql); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += sql.mid(from, m.capturedStart() - from) + columnType(m.captured(1));
        from = m.capturedEnd();
    }
    return out + sql.mid(from);
}

QString SqlDialect::columnType(const QString& declared) const {
    if (m_engine == Engine::SQLite)
        return declared;
    const QString upper = declared.toUpper();
    if (upper == QLatin1String("BLOB"))
        return blobType();
    // Texts compare and sort byte by byte, as SQLite's do, whatever the server's locale.
    if (upper == QLatin1String("DATE"))
        return QStringLiteral("VARCHAR(19) COLLATE \"C\"");
    if (upper == QLatin1String("TEXT") || upper.startsWith(QLatin1String("VARCHAR")))
        return declared + QStringLiteral(" COLLATE \"C\"");
    return declared;
}

QString SqlDialect::orderBy(const QString& terms) const {
    if (m_engine == Engine::SQLite)
        return terms;
    // SQLite takes NULL as the smallest value; PostgreSQL as the largest unless told.
    static const QRegularExpression descending(QStringLiteral("\\s+DESC$"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression nulls(QStringLiteral("\\bNULLS\\s+(FIRST|LAST)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    for (const QString& term : splitTerms(terms)) {
        const QString column = QString(term).remove(descending).trimmed().toLower();
        if (term.contains(nulls) || keyColumns().contains(column))
            out << term;
        else
            out << term + (term.contains(descending) ? QStringLiteral(" NULLS LAST")
                                                     : QStringLiteral(" NULLS FIRST"));
    }
    return out.join(QStringLiteral(", "));
}

QString SqlDialect::blobType() const {
    return m_engine == Engine::PostgreSQL ? QStringLiteral("BYTEA") : QStringLiteral("BLOB");
}

QStringList SqlDialect::sessionSetup() const {
    if (m_engine == Engine::SQLite)
        return {};
    // Quiet notices; a lock another workstation holds is waited for, but not for ever; no
    // parallel workers, so that a statement gives its rows in the order of its plan; and no
    // compiling of a big statement's expressions, which costs a list more time before its first
    // rows than it could save; and the registers' pages are taken to be in memory or on a
    // solid-state disk, where a row looked up by an index costs little more than one read in
    // order (the server's default cost suits spinning disks and overrates lookups).
    return {QStringLiteral("SET client_min_messages TO warning"),
            QStringLiteral("SET lock_timeout TO '20s'"),
            QStringLiteral("SET max_parallel_workers_per_gather TO 0"),
            QStringLiteral("SET jit TO off"), QStringLiteral("SET random_page_cost TO 1.1")};
}

QString SqlDialect::tableCount() const {
    if (m_engine == Engine::PostgreSQL)
        return QStringLiteral(
            "SELECT count(*) FROM information_schema.tables "
            "WHERE table_schema = current_schema()");
    return QStringLiteral("SELECT count(*) FROM sqlite_master");
}

QString SqlDialect::tableExists() const {
    if (m_engine == Engine::PostgreSQL)
        return QStringLiteral(
            "SELECT count(*) FROM information_schema.tables "
            "WHERE table_schema = current_schema() AND table_name = lower(?)");
    return QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?");
}

QString SqlDialect::columnTypes() const {
    if (m_engine == Engine::PostgreSQL)
        return QStringLiteral(
            "SELECT a.attname AS name, upper(format_type(a.atttypid, a.atttypmod)) AS type "
            "FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
            "WHERE c.relnamespace = current_schema()::regnamespace AND c.relname = lower(?) "
            "AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum");
    return QStringLiteral("SELECT name, type FROM pragma_table_info(?)");
}

QString SqlDialect::viewNames() const {
    if (m_engine == Engine::PostgreSQL)
        return QStringLiteral(
            "SELECT table_name FROM information_schema.views "
            "WHERE table_schema = current_schema()");
    return QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'view'");
}

QString SqlDialect::dropView(const QString& name) const {
    if (m_engine == Engine::PostgreSQL)
        return QStringLiteral("DROP VIEW IF EXISTS %1 CASCADE").arg(name);
    return QStringLiteral("DROP VIEW IF EXISTS %1").arg(name);
}

QString SqlDialect::columnDetails(const QString& table) const {
    sqliteOnly("a table's column details");
    return QStringLiteral("PRAGMA table_info(%1)").arg(table);
}

QString SqlDialect::tableDefinition() const {
    sqliteOnly("a table's definition");
    return QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?");
}

QString SqlDialect::indexAndViewDefinitions() const {
    sqliteOnly("index and view definitions");
    return QStringLiteral(
        "SELECT name, sql FROM sqlite_master "
        "WHERE type IN ('index', 'view') AND sql IS NOT NULL");
}

QString SqlDialect::viewAndIndexDefinitionsOf() const {
    sqliteOnly("index and view definitions");
    return QStringLiteral(
        "SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL AND "
        "(type = 'view' OR (type = 'index' AND tbl_name = ?))");
}

void SqlDialect::sqliteOnly(const char* what) const {
    if (m_engine != Engine::SQLite)
        throw DbError(QStringLiteral("%1: SQLite only").arg(QLatin1String(what)));
}

QString SqlDialect::alterColumnType(const QString& table, const QString& column,
                                    const QString& type) const {
    if (m_engine == Engine::SQLite)
        throw DbError(QStringLiteral("SQLite changes a column's type by rebuilding its table"));
    return QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3")
        .arg(table, column, columnType(type));
}

QString SqlDialect::forUpdate() const {
    // SQLite's writer holds the whole file for its transaction already.
    return m_engine == Engine::PostgreSQL ? QStringLiteral(" FOR UPDATE") : QString();
}

bool SqlDialect::isConflict(const QString& code) const {
    if (m_engine == Engine::PostgreSQL)
        return code == QLatin1String("40001") || code == QLatin1String("40P01") ||
               code == QLatin1String("55P03");
    return code == QLatin1String("5") || code == QLatin1String("6");  // SQLITE_BUSY, _LOCKED
}

namespace {

// Whether `quoted` is `name` between one pair of delimiters with the delimiter doubled inside.
bool quotesExactly(const QString& quoted, const QString& name) {
    if (quoted.size() < 2 || quoted.front().isLetterOrNumber() || quoted.back() != quoted.front())
        return false;
    const QChar delimiter = quoted.front();
    const QString inner = quoted.mid(1, quoted.size() - 2);
    return inner == QString(name).replace(delimiter, QString(2, delimiter));
}

}  // namespace

QString sqlName(const QSqlDatabase& db, const QString& name) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (db.driverName() == QLatin1String("QPSQL") && plain.match(name).hasMatch())
        return QLatin1Char('"') + name.toLower() + QLatin1Char('"');
    // A table name would be split at its dots, so every name is escaped as a field's. The
    // drivers hand back as it is a name that looks quoted already (one that begins or ends with
    // a quote, or holds brackets); a name read from a file is never quoted, so such a result is
    // replaced by the standard quoting, which both engines read.
    const QString escaped = db.driver()->escapeIdentifier(name, QSqlDriver::FieldName);
    if (quotesExactly(escaped, name))
        return escaped;
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

}  // namespace velmora
