// A read-only grid model over rows of the hospital registers, with the columns a screen names.
#pragma once

#include "setup/HospitalRows.h"

#include <QAbstractTableModel>
#include <QStringList>

namespace velmora {

class HospitalRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // `fields` are CODE, NAME, TITLE or AREA, shown under `titles`.
    HospitalRowsModel(const QVector<HospitalRow>& rows, QStringList titles, QStringList fields,
                      QObject* parent = nullptr);

    void reload();  // the rows were replaced

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    const QString& field(int column) const { return m_fields[column]; }

private:
    const QVector<HospitalRow>& m_rows;
    QStringList m_titles, m_fields;
};

}  // namespace velmora
