#include "sqldialect.h"

namespace velmora {

SqlDialect SqlDialect::forDatabase(const QSqlDatabase& db) {
    return SqlDialect(db.driverName() == QLatin1String("QPSQL") ? Engine::PostgreSQL
                                                                 : Engine::SQLite);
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

QString SqlDialect::upsert(const QString& table, const QStringList& columns,
                           const QStringList& keyColumns) const {
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    const QString values = QStringLiteral("(%1) VALUES (%2)")
                               .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    if (m_engine == Engine::SQLite)
        return QStringLiteral("INSERT OR REPLACE INTO %1 %2").arg(table, values);
    QStringList updates;
    for (const QString& c : columns)
        if (!keyColumns.contains(c))
            updates << QStringLiteral("%1 = EXCLUDED.%1").arg(c);
    return QStringLiteral("INSERT INTO %1 %2 ON CONFLICT (%3) DO UPDATE SET %4")
        .arg(table, values, keyColumns.join(QStringLiteral(", ")), updates.join(QStringLiteral(", ")));
}

}  // namespace velmora
