// The few pieces of SQL that differ between engines: SQLite today, PostgreSQL later.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace velmora {

class SqlDialect {
public:
    enum class Engine { SQLite, PostgreSQL };

    static SqlDialect forDatabase(const QSqlDatabase& db);
    explicit SqlDialect(Engine engine) : m_engine(engine) {}

    Engine engine() const { return m_engine; }

    // Calendar year / month (1..12) of a date column holding ISO text.
    QString yearOf(const QString& expr) const;
    QString monthOf(const QString& expr) const;

    // INSERT that replaces the row with the same key.
    QString upsert(const QString& table, const QStringList& columns,
                   const QStringList& keyColumns) const;

private:
    Engine m_engine;
};

}  // namespace velmora
