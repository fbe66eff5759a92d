// The record layouts of the exchange files and the record kinds that use them: one table of
// columns per layout, shared by the export, the import, the summaries and the tools.
#pragma once

#include <QHash>
#include <QString>
#include <QVector>
#include <optional>

namespace velmora::exchange {

enum class ColumnKind {
    Text,     // at most `width` characters
    Date,     // a date with an optional time of day
    Number,   // a decimal number (the request's AGE)
    Integer,  // a whole number
};

struct LayoutColumn {
    QString name;
    ColumnKind kind = ColumnKind::Text;
    int width = 0;          // characters, for text columns
    bool display = false;   // computed for the file and the summaries, never stored
    bool dateText = false;  // a text column that carries a date column of the database as text
};

enum class LayoutId { PapTran, PapTr, PapLab, PapLabSub, PopTran, ReferTran, PapActivity };

class RecordLayout {
public:
    RecordLayout(LayoutId id, QString table, QVector<LayoutColumn> columns);

    LayoutId id() const { return m_id; }
    const QString& table() const { return m_table; }  // the database table the records come from
    const QVector<LayoutColumn>& columns() const { return m_columns; }
    int columnCount() const { return int(m_columns.size()); }
    const LayoutColumn& column(int index) const { return m_columns[index]; }
    // Case-insensitive; -1 when the layout has no such column.
    int indexOf(const QString& name) const;

private:
    LayoutId m_id;
    QString m_table;
    QVector<LayoutColumn> m_columns;
    QHash<QString, int> m_byName;     // upper-case name -> index
    QHash<QString, int> m_asWritten;  // name as the layout writes it -> index
};

const RecordLayout& recordLayout(LayoutId id);
// Every layout is LayoutId(0) ... LayoutId(recordLayoutCount() - 1).
int recordLayoutCount();

// What one export writes: a main file and, for some kinds, an items file beside it. Each kind
// is defined in ExchangeKinds.h.
enum class ExchangeKind { Pap, Cyto, Population, Referral, FollowUp };

}  // namespace velmora::exchange
