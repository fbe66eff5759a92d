/*
 * Keeps one process-wide program-folder setting, falling back to a Velmora folder under the home
 * directory while it is empty. It also makes single folders and numbered dated export folders;
 * failures are reported through the Interaction or as an empty path.
 */
#include "Folders.h"

#include "Clock.h"
#include "Interaction.h"

#include <QDir>
#include <QFileInfo>

namespace velmora {

namespace {
// A function-local static, so the setting is created on first use.
QString& folderSetting() {
    static QString folder;
    return folder;
}
}  // namespace

QString programFolder() {
    if (folderSetting().isEmpty())
        return QDir::homePath() + QStringLiteral("/Velmora");
    return folderSetting();
}

void setProgramFolder(const QString& path) {
    folderSetting() = path;
}

bool makeFolder(const QString& path, Interaction& ui) {
    if (QFileInfo(path).isDir())
        return true;
    if (QDir().mkdir(path))
        return true;
    ui.showMessage(QStringLiteral("สร้าง Folder ไม่ได้ ") + path);
    return false;
}

QString newExportFolder(const QString& prefix, const QString& parent) {
    const QString stem = (parent.isEmpty() ? programFolder() : parent) + QLatin1Char('/') + prefix +
                         QStringLiteral("Export") +
                         Clock::today().toString(QStringLiteral("yyMMdd"));
    for (int n = 1; n <= 1000; ++n) {
        const QString path = stem + QStringLiteral("(%1)").arg(n);
        if (QFileInfo::exists(path))
            continue;
        if (QDir().mkdir(path))
            return path;
        return {};
    }
    return {};
}

}  // namespace velmora
