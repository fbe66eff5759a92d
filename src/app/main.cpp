// velmora: the desktop program. Opens the database (pap.db in the working folder, or --db PATH),
// runs first-run settings on a site that is not set up, and shows the main menu.
#include "app/screens.h"
#include "core/database.h"
#include "core/datamodule.h"
#include "core/errors.h"
#include "core/folders.h"
#include "core/guarded.h"
#include "core/ui/AppInteraction.h"
#include "core/ui/SingleInstance.h"
#include "core/ui/Tfrfirst.h"
#include "core/ui/Tfrpapmain.h"
#include "version.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFontDatabase>
#include <QMessageBox>
#include <QScreen>

using namespace velmora;

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral(VELMORA_PRODUCT));
    QApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    if (QFontDatabase::families().contains(QStringLiteral("Loma")))
        QApplication::setFont(QFont(QStringLiteral("Loma"), 10));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Velmora cervical screening registry"));
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption dbOption(QStringLiteral("db"),
                                QStringLiteral("Database file (default pap.db)."),
                                QStringLiteral("PATH"), Database::kDefaultFile);
    parser.addOption(dbOption);
    parser.process(app);

    // One copy per user session; a second start brings the first forward and ends. Checked
    // before the database is touched, so two first-run screens never edit one settings row.
    SingleInstance single;
    if (!single.claim())
        return 0;

    QSqlDatabase db;
    try {
        db = Database::open(parser.value(dbOption));
    } catch (const VelmoraError& e) {
        QMessageBox::critical(nullptr, QStringLiteral(VELMORA_PRODUCT), e.message());
        return 1;
    }
    Tdm dm(db);
    AppInteraction ui(dm);
    registerAllScreens();
    make_folder(programFolder(), ui);

    const std::optional<bool> setUp = guarded(ui, [&] {
        if (dm.site().is_set_up())
            return true;
        Tfrfirst first(dm, ui);
        return first.exec() == QDialog::Accepted;
    });
    if (!setUp)
        return 1;
    if (!*setUp)
        return 0;

    Tfrpapmain menu(dm, ui);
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
