// A fresh database for each test, and a set-up site. The database is an SQLite file in a
// temporary folder, or, when VELMORA_TEST_POSTGRES names the URL file of a test cluster
// (tools/pg-test-cluster), a new PostgreSQL database on it that is dropped afterwards.
#pragma once

#include "records/DataModule.h"

#include <QSqlDatabase>
#include <QTemporaryDir>
#include <memory>

namespace velmora::test {

// Whether the tests run on a PostgreSQL server.
bool onServer();

class TestDb {
public:
    // Creates the database with its schema and reference data.
    TestDb();
    ~TestDb();

    // Where the database is, as Database::open takes it: the file, or the server's URL.
    QString path() const { return m_location; }
    // A temporary folder of the test's own, for other files.
    QString dir() const { return m_dir.path(); }
    QSqlDatabase db() const { return m_db; }
    DataModule& dm() { return *m_dm; }

    // Writes a settings row for site 12345 (machine 1) and loads the site values.
    void setUpSite(const QString& orgCode = QStringLiteral("12345"));

private:
    QTemporaryDir m_dir;
    QString m_location;
    QString m_serverName;  // the database on the server, dropped at the end
    QSqlDatabase m_db;
    std::unique_ptr<DataModule> m_dm;
};

// On the server: a new empty database for a test of its own (dropped by dropServerDatabase),
// as a URL for Database::open.
QString newServerDatabase(const QString& name);
void dropServerDatabase(const QString& name);

}  // namespace velmora::test
