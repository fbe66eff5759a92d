/*
 * Presents HospitalRow records as a flat read-only table whose columns are picked by field name.
 */
#include "HospitalRowsModel.h"
#include "records/Schema.h"

namespace velmora {

namespace hos = db::id_hospital;

// Only a reference to rows is kept, so the vector must outlive the model, and changes to it show
// after reload.
HospitalRowsModel::HospitalRowsModel(const QVector<HospitalRow>& rows, QStringList titles,
                                     QStringList fields, QObject* parent)
    : QAbstractTableModel(parent),
      m_rows(rows),
      m_titles(std::move(titles)),
      m_fields(std::move(fields)) {}

void HospitalRowsModel::reload() {
    // An empty reset makes attached views drop their state and read the counts and cells again.
    beginResetModel();
    endResetModel();
}

int HospitalRowsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int HospitalRowsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_fields.size());
}

QVariant HospitalRowsModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_rows.size())
        return {};
    const HospitalRow& r = m_rows[index.row()];
    const QString& f = m_fields[index.column()];
    if (f == hos::CODE)
        return r.code;
    if (f == hos::TITLE)
        return r.title;
    if (f == hos::AREA)
        return r.area;
    // NAME, and any field not matched above, both show the name.
    return r.name;
}

QVariant HospitalRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return m_titles.value(section);
    // Row headers count from 1, so section 0 shows 1.
    return section + 1;
}

}  // namespace velmora
