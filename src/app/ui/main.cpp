// velmora: the desktop program. Opens the database (--db, else the one this computer remembers,
// else pap.db in the working folder), runs first-run settings on a site that is not set up, and
// shows the main menu.
#include "app/ui/FirstRunDialog.h"
#include "app/ui/MainMenu.h"
#include "app/ui/Screens.h"
#include "app/ui/SingleInstance.h"
#include "platform/Clock.h"
#include "platform/DatabaseLocation.h"
#include "platform/Errors.h"
#include "platform/Folders.h"
#include "platform/Guarded.h"
#include "platform/SharedFile.h"
#include "platform/ui/AppInteraction.h"
#include "records/DataModule.h"
#include "records/Database.h"
#include "version.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QTimer>

using namespace velmora;

int main(int argc, char* argv[]) {
    Clock::keepTimeZoneLoaded();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral(VELMORA_PRODUCT));
    QApplication::setOrganizationName(QStringLiteral(VELMORA_PRODUCT));
    QApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    if (QFontDatabase::families().contains(QStringLiteral("Loma")))
        QApplication::setFont(QFont(QStringLiteral("Loma"), 10));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Velmora cervical screening registry"));
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption dbOption(
        QStringLiteral("db"),
        QStringLiteral("Database: a file, or postgresql://user@host[:port]/dbname for an office "
                       "server (default: the remembered one, else pap.db)."),
        QStringLiteral("LOCATION"));
    QCommandLineOption rememberOption(
        QStringLiteral("remember"),
        QStringLiteral("Remember --db for later starts on this computer (without its password)."));
    parser.addOption(dbOption);
    parser.addOption(rememberOption);
    parser.process(app);

    // One copy per user session; a second start brings the first forward and ends. Checked
    // before the database is touched, so two first-run screens never edit one settings row.
    SingleInstance single;
    if (!single.claim())
        return 0;

    // A workstation of an office keeps the location of the office's database in its settings.
    QSettings settings;
    const QString location =
        parser.isSet(dbOption)
            ? parser.value(dbOption)
            : settings.value(QStringLiteral("database"), Database::kDefaultFile).toString();
    // A statement that waits for another program's lock shows the busy pointer until the
    // program is back in its loop.
    SharedFile::setWaitNotifier([] {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        QTimer::singleShot(0, [] { QGuiApplication::restoreOverrideCursor(); });
    });
    QSqlDatabase db;
    try {
        db = Database::open(location);
        if (parser.isSet(rememberOption)) {
            const DatabaseLocation at = DatabaseLocation::parse(location);
            settings.setValue(QStringLiteral("database"),
                              at.isServer() ? at.display() : QFileInfo(at.path).absoluteFilePath());
        }
    } catch (const VelmoraError& e) {
        QMessageBox::critical(nullptr, QStringLiteral(VELMORA_PRODUCT), e.message());
        return 1;
    }
    DataModule dm(db);
    AppInteraction ui(dm);
    registerAllScreens();
    makeFolder(programFolder(), ui);

    const std::optional<bool> setUp = guarded(ui, [&] {
        if (dm.site().isSetUp())
            return true;
        FirstRunDialog first(dm, ui);
        return first.exec() == QDialog::Accepted;
    });
    if (!setUp)
        return 1;
    if (!*setUp)
        return 0;

    MainMenu menu(dm, ui);
    ui.setParent(&menu);
    QObject::connect(&single, &SingleInstance::raiseRequested, &menu, [&menu] {
        if (menu.isMinimized())
            menu.showMaximized();
        menu.raise();
        menu.activateWindow();
    });
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        menu.setGeometry(screen->availableGeometry());
    menu.showMaximized();
    return app.exec();
}
