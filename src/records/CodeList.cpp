#include "CodeList.h"

namespace velmora {

const CodeEntry* CodeList::find(const QString& code) const {
    for (const CodeEntry& e : m_rows)
        if (e.code == code)
            return &e;
    return nullptr;
}

QString CodeList::desc(const QString& code) const {
    const CodeEntry* e = find(code);
    return e ? e->desc : QString();
}

}  // namespace velmora
