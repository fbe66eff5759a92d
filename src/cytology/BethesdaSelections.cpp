#include "BethesdaSelections.h"

#include "platform/SqlQuery.h"
#include "records/DataModule.h"
#include "records/Schema.h"

namespace velmora {

namespace lab = db::pap_lab;
namespace sub = db::pap_lab_sub;

namespace {
const QString kLoad =
    QStringLiteral("SELECT * FROM pap_lab_sub WHERE TR_NO = ? AND CATE_TYPE = ? ORDER BY TRAN_NO");
}  // namespace

BethesdaSelections::BethesdaSelections(DataModule& dm, RecordBuffer& result)
    : m_dm(dm),
      m_result(result),
      m_limits(dm.db(), sub::table, {sub::TRAN_NO}),
      m_subItems(dm.db(), sub::table, {sub::TRAN_NO}) {}

void BethesdaSelections::load(const QString& trNo) {
    m_limits.load(m_dm.db(), kLoad, {trNo, kLimitType});
    m_subItems.load(m_dm.db(), kLoad, {trNo, kSubItemType});
}

void BethesdaSelections::clear() {
    const QString none = QStringLiteral("SELECT * FROM pap_lab_sub WHERE 0 = 1");
    m_limits.load(m_dm.db(), none);
    m_subItems.load(m_dm.db(), none);
}

void BethesdaSelections::appendRow(RowSet& set, const QString& code, const QString& type) {
    // The counter moves at once: a number taken for a row that is never saved is not reused.
    set.append({{sub::TRAN_NO, m_dm.numbers().nextTranNo()},
                {sub::TR_NO, m_result.text(lab::TR_NO)},
                {sub::CATE_SUB, code},
                {sub::CATE_TYPE, type}});
}

void BethesdaSelections::createLimits(const QString& trNo) {
    load(trNo);
    for (const CodeEntry& e : m_dm.codes().list(CodeListId::Limit).rows())
        appendRow(m_limits, e.code, kLimitType);
}

QString BethesdaSelections::code(List list, qsizetype row) const {
    return rows(list).row(row).text(sub::CATE_SUB);
}

QString BethesdaSelections::tranNo(List list, qsizetype row) const {
    return rows(list).row(row).text(sub::TRAN_NO);
}

QString BethesdaSelections::desc(List list, qsizetype row) const {
    const CodeListId id = list == Limits ? CodeListId::Limit : CodeListId::Cate100;
    return m_dm.codes().list(id).desc(code(list, row));
}

bool BethesdaSelections::ticked(List list, qsizetype row) const {
    return rows(list).row(row).text(sub::SELECT_FLAG) == QLatin1String("Y");
}

QString BethesdaSelections::other(List list, qsizetype row) const {
    return rows(list).row(row).text(sub::CATE_OTHER);
}

QString BethesdaSelections::group(qsizetype row) const {
    const CodeEntry* e = m_dm.codes().list(CodeListId::Cate100).find(code(SubItems, row));
    return e ? e->parent : QString();
}

QString BethesdaSelections::hint(qsizetype row) const {
    if (row < 0 || row >= m_subItems.size())
        return {};
    const CodeEntry* e = m_dm.codes().list(CodeListId::Cate100).find(code(SubItems, row));
    return e && !e->fullDescription.isEmpty() ? QStringLiteral("Hint : ") + e->fullDescription
                                              : QString();
}

void BethesdaSelections::toggle(List list, qsizetype row) {
    rows(list).row(row).setValue(sub::SELECT_FLAG,
                                 ticked(list, row) ? QVariant() : QVariant(QStringLiteral("Y")));
}

void BethesdaSelections::setOther(List list, qsizetype row, const QString& text) {
    rows(list).row(row).setValue(sub::CATE_OTHER, text.left(sub::CATE_OTHER.width));
}

void BethesdaSelections::removeSubItems() {
    while (m_subItems.size() > 0)
        m_subItems.removeRow(m_subItems.size() - 1);
}

void BethesdaSelections::adequacyChanged(bool editing) {
    if (!editing)
        return;  // only the display follows a loaded result
    if (m_result.text(lab::ADEQUACY) == kSatisfactory) {
        m_result.setValue(lab::ADEQUACY_REJECT, QVariant());
        return;
    }
    m_result.setValue(lab::ADEQUACY_PRESENCE, QVariant());
    m_result.setValue(lab::CATE, QVariant());
    removeSubItems();
}

void BethesdaSelections::categoryChanged() {
    removeSubItems();
    const QString digit = m_result.text(lab::CATE).left(1);
    if (digit.isEmpty())
        return;
    for (const CodeEntry& e : m_dm.codes().list(CodeListId::Cate100).rows())
        if (e.parent.left(1) == digit)
            appendRow(m_subItems, e.code, kSubItemType);
}

bool BethesdaSelections::presenceShown() const {
    return m_result.state() == RecordBuffer::State::Empty ||
           m_result.text(lab::ADEQUACY) == kSatisfactory;
}

QStringList BethesdaSelections::resultDisplay() const {
    QStringList lines;
    for (qsizetype i = 0; i < m_subItems.size(); ++i)
        if (ticked(SubItems, i))
            lines << QStringLiteral("%1:%2").arg(lines.size() + 1).arg(desc(SubItems, i));
    return lines;
}

QString BethesdaSelections::suggestion() const {
    bool a = false, b = false, c = false;
    for (qsizetype i = 0; i < m_subItems.size(); ++i) {
        if (!ticked(SubItems, i))
            continue;
        const QString code = this->code(SubItems, i);
        a |= code == QLatin1String("211") || code == QLatin1String("221") ||
             code == QLatin1String("222");
        b |= code == QLatin1String("212") || code == QLatin1String("231") ||
             code == QLatin1String("232") || code == QLatin1String("233");
        c |= code.startsWith(QLatin1String("10"));
    }
    QString recommend;
    if (a)
        recommend = QStringLiteral("1");
    if (b)
        recommend = QStringLiteral("4");
    if (c)
        recommend = QStringLiteral("3");
    // A missing endocervical component asks for a repeat smear, but never in place of the
    // follow-up an abnormal finding needs.
    if (m_result.text(lab::ADEQUACY_PRESENCE) == QLatin1String("012") && !a && !b)
        recommend = QStringLiteral("2");
    return recommend;
}

QString BethesdaSelections::categoryCheck() const {
    int squamousOrGlandular = 0, malignant = 0;
    for (qsizetype i = 0; i < m_subItems.size(); ++i) {
        if (!ticked(SubItems, i))
            continue;
        const QString g = group(i);
        if (g == QLatin1String("200") || g == QLatin1String("220"))
            ++squamousOrGlandular;
        else if (g == QLatin1String("300"))
            ++malignant;
    }
    const QString cate = m_result.text(lab::CATE);
    if (cate == QLatin1String("200") && squamousOrGlandular == 0)
        return QStringLiteral("โปรดระบุ ข้อเลือกของ General Categorization");
    if (cate == QLatin1String("300") && malignant == 0)
        return QStringLiteral("โปรดระบุ ข้อเลือกของ General Categorization ให้ถูกต้อง");
    return {};
}

bool BethesdaSelections::hasPending() const {
    return m_limits.hasPending() || m_subItems.hasPending();
}

void BethesdaSelections::write(const QSqlDatabase& db) const {
    m_limits.applyUpdates(db);
    m_subItems.applyUpdates(db);
}

void BethesdaSelections::markSaved() {
    m_limits.markSaved();
    m_subItems.markSaved();
}

void BethesdaSelections::cancel() {
    m_limits.cancelUpdates();
    m_subItems.cancelUpdates();
}

void BethesdaSelections::removeAll(const QSqlDatabase& db, const QString& trNo) {
    SqlQuery(db, QStringLiteral("DELETE FROM pap_lab_sub WHERE TR_NO = ? AND CATE_TYPE = ?"))
        .bind(trNo)
        .bind(kLimitType)
        .exec();
    SqlQuery(db, QStringLiteral("DELETE FROM pap_lab_sub WHERE TR_NO = ? AND CATE_TYPE = ?"))
        .bind(trNo)
        .bind(kSubItemType)
        .exec();
}

}  // namespace velmora
