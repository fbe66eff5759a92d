// A fresh database in a temporary folder for each test, and a set-up site.
#pragma once

#include "core/datamodule.h"

#include <QSqlDatabase>
#include <QTemporaryDir>
#include <memory>

namespace velmora::test {

class TestDb {
public:
    // Creates pap.db (schema and reference data) in a new temporary folder.
    TestDb();
    ~TestDb();

    QString path() const { return m_dir.filePath(QStringLiteral("pap.db")); }
    QString dir() const { return m_dir.path(); }
    QSqlDatabase db() const { return m_db; }
    Tdm& dm() { return *m_dm; }

    // Writes a settings row for site 12345 (machine 1) and loads the site values.
    void setUpSite(const QString& orgCode = QStringLiteral("12345"));

private:
    QTemporaryDir m_dir;
    QSqlDatabase m_db;
    std::unique_ptr<Tdm> m_dm;
};

}  // namespace velmora::test
