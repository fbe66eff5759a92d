// velmora: the desktop program. Opens the database (pap.db in the working folder, or --db PATH)
// and starts the screens.
#include "core/database.h"
#include "core/datamodule.h"
#include "core/errors.h"
#include "version.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>

using namespace velmora;

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral(VELMORA_PRODUCT));
    QApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Velmora cervical screening registry"));
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption dbOption(QStringLiteral("db"), QStringLiteral("Database file (default pap.db)."),
                                QStringLiteral("PATH"), Database::kDefaultFile);
    parser.addOption(dbOption);
    parser.process(app);

    QSqlDatabase db;
    try {
        db = Database::open(parser.value(dbOption));
    } catch (const VelmoraError& e) {
        QMessageBox::critical(nullptr, QStringLiteral(VELMORA_PRODUCT), e.message());
        return 1;
    }
    Tdm dm(db);
    dm.load_site_values();
    QMessageBox::information(
        nullptr, QStringLiteral(VELMORA_PRODUCT),
        QStringLiteral("ฐานข้อมูล %1 พร้อมใช้งาน\nหน้าจอของโปรแกรมยังไม่พร้อม").arg(parser.value(dbOption)));
    return 0;
}
