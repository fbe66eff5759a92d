#include "testdb.h"

#include "core/database.h"

#include <QFile>

namespace velmora::test {

namespace {
// Creating the reference data (8,000-odd areas) once per program and copying the file keeps
// each test's fresh database cheap.
QString templateFile() {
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
}  // namespace

TestDb::TestDb() {
    QFile::copy(templateFile(), path());
    QFile(path()).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    m_db = Database::open(path());
    m_dm = std::make_unique<Tdm>(m_db);
}

TestDb::~TestDb() {
    m_dm.reset();
    const QString name = m_db.connectionName();
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
}

void TestDb::setUpSite(const QString& orgCode) {
    m_dm->site().write_init({{InitColumn::OrgCode, orgCode},
                             {InitColumn::OrgName, QStringLiteral("ทดสอบ")},
                             {InitColumn::OrgTitle, QStringLiteral("รพ.")},
                             {InitColumn::AreaCode, QStringLiteral("500101")},
                             {InitColumn::MachineNo, QStringLiteral("1")},
                             {InitColumn::OrgCw, QStringLiteral("N")}});
    m_dm->site().reload();
}

}  // namespace velmora::test
