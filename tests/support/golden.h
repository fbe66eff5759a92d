// Texts checked against golden files kept in tests/golden/: one expected line a line, a text of
// several lines written as one line with "\n" between its lines. A difference fails the test
// and lists every line that differs. With VELMORA_UPDATE_GOLDEN=1 in the environment the file is
// written from the actual texts instead (review the change with git diff before committing it).
#pragma once

#include <QString>
#include <QStringList>

namespace velmora::test {

QString goldenPath(const QString& name);
void expectGolden(const QStringList& actual, const QString& name);

}  // namespace velmora::test
