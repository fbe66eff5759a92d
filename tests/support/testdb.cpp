/*
 * Gives each test a fresh database: a copy of a once-per-program SQLite template file or, when a
 * PostgreSQL test cluster is configured, a new database cloned from a once-per-cluster template
 * database. All server work goes through one named admin connection to the cluster's maintenance
 * database. TestDb opens the copy and wraps it in a DataModule, and its destructor tears these
 * down in reverse order and drops the server database.
 */
#include "testdb.h"
#include "platform/Connection.h"

#include "platform/DatabaseLocation.h"
#include "platform/Errors.h"
#include "platform/SqlQuery.h"
#include "records/Database.h"

#include <QCoreApplication>
#include <QFile>
#include <QScopeGuard>
#include <QSqlError>
#include <QUrl>

namespace velmora::test {

namespace {

// The test cluster's URL (of its maintenance database), or empty.
QString serverUrl() {
    // The URL file is read once per program. A set variable naming an unreadable file throws
    // DbError from the first call, while an unset variable gives every caller an empty URL and so
    // SQLite.
    static const QString url = [] {
        const QString file = qEnvironmentVariable("VELMORA_TEST_POSTGRES");
        if (file.isEmpty())
            return QString();
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            throw DbError(QStringLiteral("no test cluster: cannot read %1").arg(file));
        return QString::fromUtf8(f.readAll()).trimmed();
    }();
    return url;
}

QString urlOf(const QString& database) {
    QUrl url(serverUrl());
    // Only the path is replaced, so host, port and credentials stay those of the maintenance URL.
    url.setPath(QLatin1Char('/') + database);
    return url.toString();
}

// One connection to the maintenance database per test program, for creating and dropping.
QSqlDatabase admin() {
    const QString name = QStringLiteral("velmora-test-admin");
    // Reusing the named connection avoids opening a new one each time a database is created or
    // dropped.
    if (QSqlDatabase::contains(name))
        return QSqlDatabase::database(name);
    return Connection::open(serverUrl(), name);
}

void run(const QString& sql) {
    SqlQuery(admin(), sql).exec();
}

// The schema and reference data (8,000-odd areas) are made once per cluster, in a template
// that each test's database is copied from; the first test program to need it makes it.
const QString kServerTemplate = QStringLiteral("velmora_template");

void makeServerTemplate() {
    static bool made = false;
    if (made)
        return;
    // The advisory lock serialises test programs that run at once against the same cluster, so
    // only one of them builds the template.
    run(QStringLiteral("SELECT pg_advisory_lock(2634)"));
    const auto unlock = qScopeGuard([] { run(QStringLiteral("SELECT pg_advisory_unlock(2634)")); });
    if (scalar(admin(), QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = ?"),
               {kServerTemplate})
            .toInt() == 0) {
        // The template is built under another name and renamed only after Database::open has
        // created the schema, so the template name never points at a half-built database that
        // others would copy.
        run(QStringLiteral("CREATE DATABASE velmora_building_template"));
        {
            QSqlDatabase db = Database::open(urlOf(QStringLiteral("velmora_building_template")),
                                             QStringLiteral("velmora-template"));
            // The connection is closed and its handle released in this scope before
            // removeDatabase. PostgreSQL refuses to rename a database that still has sessions.
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("velmora-template"));
        run(QStringLiteral("ALTER DATABASE velmora_building_template RENAME TO ") +
            kServerTemplate);
    }
    // made is set only after success, so if an exception leaves early the next TestDb tries again.
    made = true;
}

// SQLite: creating the reference data once per program and copying the file keeps each
// test's fresh database cheap.
QString templateFile() {
    // The folder is static so the template file lives until the program ends.
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("template.db"));
        {
            QSqlDatabase db = Database::open(file, QStringLiteral("velmora-template"));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("velmora-template"));
        return file;
    }();
    return path;
}

QString uniqueName() {
    static int serial = 0;
    // The process id plus a counter keeps names unique among programs sharing a cluster and among
    // the tests of one program, e.g. test_4711_3 for the third.
    return QStringLiteral("test_%1_%2").arg(QCoreApplication::applicationPid()).arg(++serial);
}

}  // namespace

bool onServer() {
    return !serverUrl().isEmpty();
}

QString newServerDatabase(const QString& name) {
    // FORCE ends other sessions on an old database of that name, so a leftover from an earlier run
    // is dropped even while a connection to it is open.
    run(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
    run(QStringLiteral("CREATE DATABASE %1").arg(name));
    return urlOf(name);
}

void dropServerDatabase(const QString& name) {
    run(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
}

TestDb::TestDb() {
    if (onServer()) {
        makeServerTemplate();
        m_serverName = uniqueName();
        // Cloning the template gives each test the schema and reference data without building them
        // again.
        run(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(m_serverName, kServerTemplate));
        m_location = urlOf(m_serverName);
    } else {
        m_location = m_dir.filePath(QStringLiteral("pap.db"));
        QFile::copy(templateFile(), m_location);
        // Sets the copy to owner read and write, so the test can write to it whatever permissions
        // the copy came with.
        QFile(m_location).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    m_db = Database::open(m_location);
    m_dm = std::make_unique<DataModule>(m_db);
}

TestDb::~TestDb() {
    // The DataModule, built on m_db, goes first. The handle is then cleared so no copy of it
    // remains in use when removeDatabase runs.
    m_dm.reset();
    const QString name = m_db.connectionName();
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
    if (!m_serverName.isEmpty()) {
        try {
            // A DbError while dropping is swallowed so the destructor never throws.
            dropServerDatabase(m_serverName);
        } catch (const DbError&) {
            // The cluster and all its databases go when the tests end.
        }
    }
}

void TestDb::setUpSite(const QString& orgCode) {
    // writeInit stores the settings row, and reload makes the site read it back so later calls see
    // these values.
    m_dm->site().writeInit({{InitColumn::OrgCode, orgCode},
                            {InitColumn::OrgName, QStringLiteral("ทดสอบ")},
                            {InitColumn::OrgTitle, QStringLiteral("รพ.")},
                            {InitColumn::AreaCode, QStringLiteral("500101")},
                            {InitColumn::MachineNo, QStringLiteral("1")},
                            {InitColumn::OrgCw, QStringLiteral("N")}});
    m_dm->site().reload();
}

}  // namespace velmora::test
