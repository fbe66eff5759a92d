// What the analysis windows share: the white heading band with its buttons, the criteria band,
// and the summary grids with their footer row.
#pragma once

#include "reports/PapAnalysisFormLogic.h"

#include <QHash>

class QDialog;
class QLabel;
class QPushButton;
class QTableWidget;
class QVBoxLayout;
class QWidget;

namespace velmora {

struct AnalysisBands {
    QLabel* heading = nullptr;
    QLabel* criteria = nullptr;
    QPushButton* print = nullptr;  // "พิมพ์ทางเครื่องพิมพ์"
    QPushButton* csv = nullptr;    // "บันทึกเป็น CSV"
    QPushButton* close = nullptr;  // "กลับหน้าจอหลัก", closes the window
};
// Adds the heading band and the criteria band ("เ งื่ อ น ไ ข ข้ อ มู ล") to `layout`.
AnalysisBands addAnalysisBands(QDialog* window, QVBoxLayout* layout);

// A read-only grid of whole rows, one chosen at a time.
QTableWidget* newSummaryTable(QWidget* parent);
// A summary's rows, then its footer row in bold when it has footers; figures to the right.
void fillSummaryTable(QTableWidget* table, const QVector<SummaryColumn>& columns,
                      const SummaryTable& rows, const QHash<QString, QString>& footers);

}  // namespace velmora
