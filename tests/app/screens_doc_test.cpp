// docs/screens.md against the program: the names its "- Registered:" lines give are the names
// registerAllScreens() registers, so a screen added, renamed or dropped without its entry fails.
#include "app/ui/Screens.h"
#include "platform/ui/ScreenRegistry.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

using namespace velmora;

namespace {

// The plain names in backquotes on the catalogue's "- Registered:" lines; a file (`x/y.cpp`) or a
// call (`main()`) on such a line is not a name.
QSet<QString> documentedNames(const QString& text) {
    static const QRegularExpression quoted(QStringLiteral("`([^`]*)`"));
    static const QRegularExpression name(QStringLiteral("^[A-Za-z][A-Za-z0-9]*$"));
    QSet<QString> names;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (!line.startsWith(QLatin1String("- Registered:")))
            continue;
        for (auto it = quoted.globalMatch(line); it.hasNext();) {
            const QString token = it.next().captured(1);
            if (name.match(token).hasMatch())
                names.insert(token);
        }
    }
    return names;
}

QStringList sorted(const QSet<QString>& set) {
    QStringList list(set.begin(), set.end());
    list.sort();
    return list;
}

}  // namespace

TEST(ScreensDoc, NamesExactlyTheRegisteredScreens) {
    QFile file(QStringLiteral(VELMORA_SOURCE_DIR "/docs/screens.md"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const QSet<QString> documented = documentedNames(QString::fromUtf8(file.readAll()));

    registerAllScreens();
    const QStringList registeredList = ScreenRegistry::names();
    const QSet<QString> registered(registeredList.begin(), registeredList.end());
    ASSERT_FALSE(registered.isEmpty());

    EXPECT_EQ(sorted(registered - documented).join(QStringLiteral(", ")).toStdString(), "")
        << "registered but missing from a \"- Registered:\" line of docs/screens.md";
    EXPECT_EQ(sorted(documented - registered).join(QStringLiteral(", ")).toStdString(), "")
        << "named on a \"- Registered:\" line of docs/screens.md but not registered";
}
