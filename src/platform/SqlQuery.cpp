#include "SqlQuery.h"

#include "Errors.h"
#include "SortKeys.h"
#include "SqlDialect.h"
#include "StatementLog.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>

namespace velmora {

namespace {

// PostgreSQL prepares only statements that read or change rows; the others run as they are.
bool preparable(const QString& sql) {
    static const QRegularExpression dml(
        QStringLiteral("^\\s*(SELECT|INSERT|UPDATE|DELETE|VALUES|WITH)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return dml.match(sql).hasMatch();
}

// The table an INSERT or UPDATE writes, or empty.
QString writtenTable(const QString& sql) {
    static const QRegularExpression write(
        QStringLiteral("^\\s*(?:INSERT\\s+INTO|UPDATE)\\s+\"?(\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = write.match(sql);
    return m.hasMatch() ? m.captured(1).toLower() : QString();
}

}  // namespace

SqlQuery::SqlQuery(const QSqlDatabase& db, const QString& sql)
    : m_query(db), m_db(db), m_sql(sql), m_server(db.driverName() == QLatin1String("QPSQL")) {
    StatementLog::note(sql);
    // PostgreSQL's driver reads the rows of a forward-only query one by one from the connection,
    // and loses the rest when another statement runs on it meanwhile: there every query takes
    // its rows at once, as SQLite's statements keep theirs however the connection is used.
    // Its driver also makes each prepared statement three trips to the server (prepare,
    // execute, deallocate): there the values are written into the statement by the driver's
    // own quoting, the one it uses for the values of a prepared statement, and it runs in one.
    m_query.setForwardOnly(!m_server);
    if (m_server)
        return;
    if (!m_query.prepare(sql))
        throwDatabaseError(db, m_query.lastError(), sql);
}

SqlQuery& SqlQuery::bind(const QVariant& value) {
    if (m_server)
        return bindAt(m_bound, value);
    m_query.addBindValue(value);
    return *this;
}

SqlQuery& SqlQuery::bindAt(int index, const QVariant& value) {
    if (!m_server) {
        m_query.bindValue(index, value);
        return *this;
    }
    if (m_values.size() <= index)
        m_values.resize(index + 1);
    m_values[index] = value;
    m_bound = index + 1;
    return *this;
}

SqlQuery& SqlQuery::exec() {
    bool done = false;
    if (m_server) {
        // As with a prepared statement, the next bind() starts again at the first value.
        m_bound = 0;
        done = m_query.exec(m_values.isEmpty() && !preparable(m_sql)
                                ? m_sql
                                : sqlWithLiterals(m_db, m_sql, m_values));
    } else {
        done = m_query.exec();
    }
    if (!done)
        throwDatabaseError(m_db, m_query.lastError(), m_sql);
    if (m_server)
        if (const QString table = writtenTable(m_sql); !table.isEmpty())
            SortKeys::afterWrite(m_db, table);
    return *this;
}

QSqlRecord SqlQuery::record() const {
    QSqlRecord record = m_query.record();
    if (m_server) {
        for (int i = 0; i < record.count(); ++i) {
            QSqlField field = record.field(i);
            field.setName(field.name().toUpper());
            record.replace(i, field);
        }
    }
    return record;
}

QVariantMap SqlQuery::row() const {
    QVariantMap out;
    const QSqlRecord r = record();
    for (int i = 0; i < r.count(); ++i)
        out.insert(r.fieldName(i), m_query.value(i));
    return out;
}

QVariantMap firstRow(SqlQuery& q) {
    return q.next() ? q.row() : QVariantMap();
}

QVariant SqlQuery::value(const QString& column) const {
    const int index = m_query.record().indexOf(column);
    if (index < 0)
        throw DbError(QStringLiteral("no column %1 in [%2]").arg(column, m_sql.simplified()));
    return m_query.value(index);
}

QString SqlQuery::text(const QString& column) const {
    const QVariant v = value(column);
    return v.isNull() ? QString() : v.toString();
}

namespace {

// The first line of what the database said.
QString databaseWords(const QSqlError& error) {
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    return text.section(QLatin1Char('\n'), 0, 0).trimmed();
}

bool connectionLost(const QSqlDatabase& db, const QSqlError& error) {
    if (db.driverName() != QLatin1String("QPSQL"))
        return false;
    // SQLSTATE class 08 is a connection exception; a connection that is gone gives no state at
    // all, only libpq's words.
    const QString code = error.nativeErrorCode();
    if (code.startsWith(QLatin1String("08")) || code == QLatin1String("57P01"))
        return true;
    const QString words = error.databaseText() + error.driverText();
    return code.isEmpty() && (words.contains(QLatin1String("server closed the connection")) ||
                              words.contains(QLatin1String("no connection to the server")) ||
                              words.contains(QLatin1String("connection to server")) ||
                              words.contains(QLatin1String("terminating connection")));
}

}  // namespace

QString databaseErrorMessage(const QSqlDatabase& db, const QSqlError& error) {
    if (connectionLost(db, error))
        return QStringLiteral(
            "การเชื่อมต่อกับฐานข้อมูลขาดหาย (เครื่องแม่ข่ายหยุดทำงานหรือเครือข่ายขัดข้อง) "
            "งานที่ทำค้างอยู่ไม่ได้ถูกบันทึก กรุณาตรวจสอบการเชื่อมต่อแล้วเปิดโปรแกรมใหม่");
    if (db.driverName() == QLatin1String("QSQLITE")) {
        // SQLite's primary result codes, as its driver gives them.
        switch (error.nativeErrorCode().toInt()) {
            case 8:  // SQLITE_READONLY
                return QStringLiteral("แฟ้มฐานข้อมูลนี้เปิดได้เพื่ออ่านอย่างเดียว จึงบันทึกหรือแก้ไขข้อมูลไม่ได้");
            case 10:  // SQLITE_IOERR
                return QStringLiteral("อ่านหรือเขียนแฟ้มฐานข้อมูลไม่ได้ เพราะดิสก์หรือเครือข่ายขัดข้อง (%1)")
                    .arg(databaseWords(error));
            case 11:  // SQLITE_CORRUPT
                return QStringLiteral("แฟ้มฐานข้อมูลเสียหาย กรุณาใช้แฟ้มสำรองล่าสุด (%1)")
                    .arg(databaseWords(error));
            case 13:  // SQLITE_FULL
                return QStringLiteral(
                    "พื้นที่บนดิสก์เต็ม จึงบันทึกข้อมูลไม่ได้ ยังไม่มีข้อมูลใดถูกบันทึก "
                    "กรุณาเพิ่มพื้นที่ว่างแล้วลองอีกครั้ง");
            case 14:  // SQLITE_CANTOPEN
                return QStringLiteral("เปิดแฟ้มฐานข้อมูลไม่ได้ (%1)").arg(databaseWords(error));
            case 26:  // SQLITE_NOTADB
                return QStringLiteral("แฟ้มนี้ไม่ใช่ฐานข้อมูล หรือเสียหาย");
            default:
                break;
        }
    }
    return databaseWords(error);
}

void throwDatabaseError(const QSqlDatabase& db, const QSqlError& error, const QString& sql) {
    const QString words = error.databaseText().trimmed().isEmpty() ? error.text().trimmed()
                                                                   : error.databaseText().trimmed();
    const QString detail =
        sql.isEmpty() ? words : words + QStringLiteral("\n[") + sql.simplified() + QLatin1Char(']');
    if (!connectionLost(db, error) &&
        SqlDialect::forDatabase(db).isConflict(error.nativeErrorCode()))
        throw ConflictError(detail);
    throw DbError(databaseErrorMessage(db, error), detail);
}

QString sqlWithLiterals(const QSqlDatabase& db, const QString& sql, const QVariantList& values) {
    QString out;
    out.reserve(sql.size() + 16 * values.size());
    qsizetype next = 0;
    QChar quote;
    for (const QChar c : sql) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();  // a doubled quote closes and opens again: the same text
            out += c;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            out += c;
        } else if (c == QLatin1Char('?')) {
            if (next >= values.size())
                throw DbError(QStringLiteral("too few values for [%1]").arg(sql.simplified()));
            const QVariant& v = values[next++];
            QSqlField field(QString(), v.metaType());
            if (!v.isNull())
                field.setValue(v);
            out += db.driver()->formatValue(field);
        } else {
            out += c;
        }
    }
    if (next != values.size())
        throw DbError(QStringLiteral("too many values for [%1]").arg(sql.simplified()));
    return out;
}

QVariant scalar(const QSqlDatabase& db, const QString& sql, const QVariantList& values) {
    SqlQuery q(db, sql);
    for (const QVariant& v : values)
        q.bind(v);
    q.exec();
    return q.next() ? q.value(0) : QVariant();
}

QVariant dbDate(const QDate& d) {
    if (!d.isValid())
        return QVariant(QMetaType::fromType<QString>());
    return d.toString(Qt::ISODate);
}

QVariant dbDateTime(const QDateTime& dt) {
    if (!dt.isValid())
        return QVariant(QMetaType::fromType<QString>());
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

namespace {

// The number written by the `n` digits at `from`; -1 when one of them is not a digit.
int digitsAt(QStringView s, qsizetype from, int n) {
    int value = 0;
    for (qsizetype i = from; i < from + n; ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// "YYYY-MM-DD" at the start of `s` (read by hand: the general parsers of Qt cost microseconds
// a value, which a list or an export of millions of dates feels).
QDate isoDate(QStringView s) {
    if (s.size() < 10 || s[4] != u'-' || s[7] != u'-')
        return {};
    const int y = digitsAt(s, 0, 4), m = digitsAt(s, 5, 2), d = digitsAt(s, 8, 2);
    if (y < 0 || m < 0 || d < 0)
        return {};
    return QDate(y, m, d);
}

}  // namespace

QDate dateFromDb(const QVariant& v) {
    if (v.isNull())
        return {};
    return isoDate(v.toString());
}

QDateTime dateTimeFromDb(const QVariant& v) {
    if (v.isNull())
        return {};
    const QString s = v.toString();
    const QDate d = isoDate(s);
    if (!d.isValid())
        return {};
    if (s.size() >= 19 && s[10] == u' ' && s[13] == u':' && s[16] == u':') {
        const QTime t(digitsAt(s, 11, 2), digitsAt(s, 14, 2), digitsAt(s, 17, 2));
        if (t.isValid())
            return QDateTime(d, t);
    }
    return QDateTime(d, QTime(0, 0));
}

QVariant textOrNull(const QString& s) {
    if (s.isEmpty())
        return QVariant(QMetaType::fromType<QString>());
    return s;
}

QString parameterMarks(qsizetype count) {
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

}  // namespace velmora
