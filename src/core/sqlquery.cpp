#include "sqlquery.h"

#include "errors.h"
#include "sortkeys.h"
#include "sqldialect.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>

namespace velmora {

namespace {

QString describe(const QSqlError& error, const QString& sql) {
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.text();
    return QStringLiteral("%1\n[%2]").arg(text, sql.simplified());
}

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
    // PostgreSQL's driver reads the rows of a forward-only query one by one from the connection,
    // and loses the rest when another statement runs on it meanwhile: there every query takes
    // its rows at once, as SQLite's statements keep theirs however the connection is used.
    m_query.setForwardOnly(!m_server);
    if (m_server && !preparable(sql))
        return;
    if (!m_query.prepare(sql))
        throw DbError(describe(m_query.lastError(), sql));
    m_prepared = true;
}

SqlQuery& SqlQuery::bind(const QVariant& value) {
    m_query.addBindValue(value);
    return *this;
}

SqlQuery& SqlQuery::bind(const QString& placeholder, const QVariant& value) {
    m_query.bindValue(placeholder, value);
    return *this;
}

SqlQuery& SqlQuery::bindAt(int index, const QVariant& value) {
    m_query.bindValue(index, value);
    return *this;
}

SqlQuery& SqlQuery::exec() {
    const bool done = m_prepared ? m_query.exec() : m_query.exec(m_sql);
    if (!done) {
        const QSqlError error = m_query.lastError();
        const SqlDialect dialect(m_server ? SqlDialect::Engine::PostgreSQL
                                          : SqlDialect::Engine::SQLite);
        if (dialect.isConflict(error.nativeErrorCode()))
            throw ConflictError(describe(error, m_sql));
        throw DbError(describe(error, m_sql));
    }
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

QDate dateFromDb(const QVariant& v) {
    if (v.isNull())
        return {};
    const QString s = v.toString();
    if (s.size() < 10)
        return {};
    return QDate::fromString(s.left(10), Qt::ISODate);
}

QDateTime dateTimeFromDb(const QVariant& v) {
    if (v.isNull())
        return {};
    const QString s = v.toString();
    if (s.size() >= 19) {
        const QDateTime dt =
            QDateTime::fromString(s.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (dt.isValid())
            return dt;
    }
    const QDate d = dateFromDb(v);
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

QVariant textOrNull(const QString& s) {
    if (s.isEmpty())
        return QVariant(QMetaType::fromType<QString>());
    return s;
}

}  // namespace velmora
