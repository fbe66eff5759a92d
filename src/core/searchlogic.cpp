#include "searchlogic.h"

#include "datamodule.h"
#include "errors.h"
#include "interaction.h"

namespace velmora {

qsizetype SearchLogic::rowCount() {
    try {
        return m_result.count();
    } catch (const VelmoraError& e) {
        m_ui.errorBox(e.message());
        return m_result.fetched();
    }
}

QVariantMap SearchLogic::chosen() {
    return m_current >= 0 ? m_result.row(m_current).toMap() : QVariantMap();
}

bool SearchLogic::openResult(const SearchStatement& statement, const QStringList& computed,
                             SearchResult::Compute compute) {
    m_current = -1;
    try {
        m_result.open(m_dm.db(), statement, computed, std::move(compute));
    } catch (const VelmoraError& e) {
        m_ui.errorBox(e.message());
        return false;
    }
    if (m_result.fetched() > 0)
        m_current = 0;
    return true;
}

}  // namespace velmora
