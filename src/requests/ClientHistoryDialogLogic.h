// The client history: every request, referral and activity recorded under one national ID,
// newest first, with the detail lines of each, and its printout.
#pragma once

#include "HistoryRow.h"
#include "platform/Report.h"

#include <QDateTime>
#include <QVector>

namespace velmora {

class Interaction;
class DataModule;

class ClientHistoryDialogLogic {
public:
    static inline const QString kCaption = QStringLiteral("ประวัติผู้รับบริการ");

    ClientHistoryDialogLogic(DataModule& dm, Interaction& ui);

    // Reads the history of a national ID; a database failure is shown and leaves it empty.
    void open(const QString& idNo);

    const QVector<HistoryRow>& rows() const { return m_rows; }
    int current() const { return m_current; }
    void setCurrent(int row);

    // Header of the window: the current row's name, birth date text and national ID.
    QString fullName() const;
    QString birthString() const;
    QString idNo() const;

    // "พิมพ์ทางเครื่องพิมพ์": the printed history with the current row's person in its header.
    Report printReport() const;

    // The history rows of a national ID with their detail lines (also used by the printout).
    static QVector<HistoryRow> readHistory(DataModule& dm, const QString& idNo);

private:
    const HistoryRow* currentRow() const;

    DataModule& m_dm;
    Interaction& m_ui;
    QString m_idNo;
    QVector<HistoryRow> m_rows;
    int m_current = -1;
};

}  // namespace velmora
