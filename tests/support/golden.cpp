/*
 * Compares a list of texts with a golden file line by line, or rewrites the file from them when
 * VELMORA_UPDATE_GOLDEN is 1. Newlines inside a text are escaped first, so each text stays one
 * line of the file. Every differing line is gathered into one failure message instead of stopping
 * at the first.
 */
#include "golden.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

namespace velmora::test {

QString goldenPath(const QString& name) {
    return QDir(QStringLiteral(VELMORA_GOLDEN_DIR)).filePath(name);
}

void expectGolden(const QStringList& actual, const QString& name) {
    QStringList lines = actual;
    for (QString& line : lines)
        line.replace(QLatin1Char('\n'), QStringLiteral("\\n"));

    QFile f(goldenPath(name));
    if (qEnvironmentVariableIntValue("VELMORA_UPDATE_GOLDEN") == 1) {
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            << f.fileName().toStdString();
        f.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        return;
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "missing golden file " << name.toStdString();
    QStringList expected = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    // The file is written with a trailing newline, so splitting it leaves a final empty entry that
    // would otherwise count as an extra expected line.
    if (!expected.isEmpty() && expected.last().isEmpty())
        expected.removeLast();

    QString diff;
    for (qsizetype i = 0; i < std::max(lines.size(), expected.size()); ++i) {
        const QString a = lines.value(i, QStringLiteral("<none>"));
        const QString e = expected.value(i, QStringLiteral("<none>"));
        if (a != e)
            diff += QStringLiteral("line %1\n  expected: [%2]\n  actual:   [%3]\n")
                        .arg(i + 1)
                        .arg(e, a);
    }
    EXPECT_TRUE(diff.isEmpty()) << name.toStdString() << " differs:\n" << diff.toStdString();
}

}  // namespace velmora::test
