#include "Choices.h"

#include "CodeList.h"
#include "DataModule.h"

namespace velmora {

Choices codeRows(const CodeList& list, bool withCode) {
    Choices rows;
    for (const CodeEntry& e : list.rows())
        rows.append({e.code, withCode ? e.code + QStringLiteral("  ") + e.desc : e.desc});
    return rows;
}

Choices hospitalRows(const QVector<LocalHospital>& hospitals) {
    Choices rows;
    for (const LocalHospital& h : hospitals)
        rows.append({h.code, h.nameWithProvince});
    return rows;
}

}  // namespace velmora
