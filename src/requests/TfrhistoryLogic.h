// The client history: every request, referral and activity recorded under one national ID,
// newest first, with the detail lines of each, and its printout.
#pragma once

#include "core/report.h"
#include "historyrow.h"

#include <QDateTime>
#include <QVector>

namespace velmora {

class Interaction;
class Tdm;

class TfrhistoryLogic {
public:
    static inline const QString kCaption = QStringLiteral("ประวัติผู้รับบริการ");

    TfrhistoryLogic(Tdm& dm, Interaction& ui);

    // Reads the history of a national ID; a database failure is shown and leaves it empty.
    void open(const QString& idNo);

    const QVector<HistoryRow>& rows() const { return m_rows; }
    int current() const { return m_current; }
    void setCurrent(int row);

    // Header of the window: the current row's name, birth date text and national ID.
    QString full_name() const;
    QString birth_string() const;
    QString id_no() const;

    // "พิมพ์ทางเครื่องพิมพ์": the printed history with the current row's person in its header.
    Report print_report() const;

    // The history rows of a national ID with their detail lines (also used by the printout).
    static QVector<HistoryRow> read_history(Tdm& dm, const QString& idNo);

private:
    const HistoryRow* currentRow() const;

    Tdm& m_dm;
    Interaction& m_ui;
    QString m_idNo;
    QVector<HistoryRow> m_rows;
    int m_current = -1;
};

}  // namespace velmora
