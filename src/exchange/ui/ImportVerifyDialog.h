// The verification screens of an import of a verified kind, requests or results ("ตรวจสอบข้อมูล
// Import"): the counts, the conflict warning, the records read and the three choices, in the
// kind's words and columns (ImportVerification).
#pragma once

#include "exchange/RecordImport.h"

#include <QDialog>

class QLabel;
class QTableView;

namespace velmora::exchange {

class ImportVerifyDialog : public QDialog {
public:
    // `kind` is verified. `records` are read a page at a time as the grid shows them; they must
    // outlive the dialog.
    ImportVerifyDialog(ExchangeKind kind, const ImportCounts& counts, const StagedRecords& records,
                       QWidget* parent = nullptr);

    // "All", "New", or empty when the import was cancelled.
    const QString& choice() const { return m_choice; }
    QLabel* warning() const { return m_warning; }
    QTableView* grid() const { return m_grid; }

private:
    QString m_choice;
    QLabel* m_warning = nullptr;
    QTableView* m_grid = nullptr;
};

}  // namespace velmora::exchange
