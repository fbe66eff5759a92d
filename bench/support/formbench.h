// What the form benchmarks share: an Interaction that answers OK and counts what it showed,
// and the timings of one measured step.
#pragma once

#include "DemoData.h"
#include "platform/Interaction.h"
#include "platform/ScreenContract.h"
#include "records/Database.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace velmora::bench {

// Answers every question with OK and every screen with Cancel; counts what was shown.
class BenchInteraction : public Interaction {
public:
    int messages = 0;
    int messageBox(const QString&, const QString& m, MessageTone) override {
        ++messages;
        std::fprintf(stderr, "message: %s\n", m.toUtf8().constData());
        return 1;
    }
    int questionBox(const QString&, const QString&, MessageTone) override { return 1; }
    int questionBoxWithCaptions(const QString&, const QString&, MessageTone, const QString&,
                                const QString&) override {
        return 1;
    }
    void showMessage(const QString&) override {}
    void errorBox(const QString& t, const QString& = {}) override {
        ++messages;
        std::fprintf(stderr, "error: %s\n", t.toUtf8().constData());
    }
    bool confirmYesNo(const QString&, const QString&) override { return true; }
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    QString chooseOpenFile(const QString&, const QString&) override { return {}; }
    QString chooseSaveFile(const QString&, const QString&, const QString&) override { return {}; }
    QVariantMap openScreen(const QString&, const QVariantMap&) override {
        return ScreenReply::cancel();
    }
    void showReport(const Report&) override {}
};

struct Timing {
    std::vector<double> ms;
    void add(double v) { ms.push_back(v); }
    double median() {
        std::sort(ms.begin(), ms.end());
        return ms[ms.size() / 2];
    }
    void print(const char* what) {
        const double m = median();
        std::printf("%-34s median %7.2f ms   max %7.2f ms   (%zu rounds)\n", what, m, ms.back(),
                    ms.size());
    }
};

// The database file the form benchmarks write to: `path`, copied from bench-demo.db or made
// with the default demo size when missing.
inline QString prepareDemoFile(const QString& path) {
    if (QFileInfo::exists(path))
        return path;
    const QString demo = QStringLiteral("bench-demo.db");
    if (QFileInfo::exists(demo)) {
        std::printf("copying %s to %s\n", qPrintable(demo), qPrintable(path));
        QFile::copy(demo, path);
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }
    std::printf("making the demo database %s\n", qPrintable(path));
    {
        QSqlDatabase db = Database::open(path, QStringLiteral("make"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("make"));
    makeDemo(path, DemoSize{}, 2634);
    return path;
}

}  // namespace velmora::bench
