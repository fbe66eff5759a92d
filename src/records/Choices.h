// The rows of a drop-down list made from the register's lists: the code and the text shown for it.
#pragma once

#include <QPair>
#include <QString>
#include <QVector>

namespace velmora {

class CodeList;
struct LocalHospital;

using Choices = QVector<QPair<QString, QString>>;

// The rows of a code list: the description, after the code when `withCode`.
Choices codeRows(const CodeList& list, bool withCode);
// The local hospitals by code, each shown with its province.
Choices hospitalRows(const QVector<LocalHospital>& hospitals);

}  // namespace velmora
