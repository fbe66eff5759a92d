#include "sqlquery.h"

#include "errors.h"

#include <QSqlError>

namespace velmora {

namespace {
QString describe(const QSqlError& error, const QString& sql) {
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.text();
    return QStringLiteral("%1\n[%2]").arg(text, sql.simplified());
}
}  // namespace

SqlQuery::SqlQuery(const QSqlDatabase& db, const QString& sql) : m_query(db), m_sql(sql) {
    m_query.setForwardOnly(true);
    if (!m_query.prepare(sql))
        throw DbError(describe(m_query.lastError(), sql));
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
    if (!m_query.exec())
        throw DbError(describe(m_query.lastError(), m_sql));
    return *this;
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
