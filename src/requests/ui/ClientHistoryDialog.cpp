/*
 * Shows a read-only service history for one person. openHistory has ClientHistoryDialogLogic load
 * the rows for an ID number, then fills a two-column table with each row's short Thai date and its
 * stacked detail lines. The header boxes show the name, birth and ID that the logic reports. When
 * the table's current row changes, the logic is told first and the header is redrawn after it. The
 * print button passes the logic's report to the preview window.
 */
#include "ClientHistoryDialog.h"

#include "platform/ThaiCalendar.h"
#include "platform/ui/EditColor.h"
#include "platform/ui/ReportPreview.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velmora {

ClientHistoryDialog::ClientHistoryDialog(DataModule& dm, Interaction& ui, QWidget* parent)
    : QDialog(parent), m_ui(ui), m_logic(dm, ui) {
    setWindowTitle(ClientHistoryDialogLogic::kCaption);
    auto* layout = new QVBoxLayout(this);

    auto* header = new QGridLayout;
    // Each call puts a right-aligned caption in the given column and a read-only box in the next,
    // so captions sit in columns 0 and 2 and boxes in 1 and 3; the stretches below let the name
    // box grow twice as fast as the birth box.
    auto addBox = [this, header](int row, int column, const QString& caption) {
        header->addWidget(new QLabel(caption, this), row, column, Qt::AlignRight);
        auto* box = new QLineEdit(this);
        box->setReadOnly(true);
        setEditColor(box, false);
        header->addWidget(box, row, column + 1);
        return box;
    };
    m_name = addBox(0, 0, QStringLiteral("ชื่อ-นามสกุล"));
    m_birth = addBox(0, 2, QStringLiteral("วันเดือนปีเกิด"));
    m_idNo = addBox(1, 0, QStringLiteral("เลขประจำตัวประชาชน"));
    header->setColumnStretch(1, 2);
    header->setColumnStretch(3, 1);
    layout->addLayout(header);

    m_grid = new QTableWidget(0, 2, this);
    m_grid->setHorizontalHeaderLabels({QStringLiteral("วันที่"), QStringLiteral("รายละเอียด")});
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setWordWrap(true);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(m_grid, 1);
    // Only the new row number is taken from the signal, and the logic is updated before showHeader
    // reads it.
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row) {
        m_logic.setCurrent(row);
        showHeader();
    });

    auto* buttons = new QHBoxLayout;
    m_close = new QPushButton(QStringLiteral("กลับหน้าจอหลัก"), this);
    m_print = new QPushButton(QStringLiteral("พิมพ์ทางเครื่องพิมพ์"), this);
    buttons->addWidget(m_print);
    buttons->addStretch();
    buttons->addWidget(m_close);
    layout->addLayout(buttons);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_print, &QPushButton::clicked, this, &ClientHistoryDialog::print);
    resize(860, 560);
}

// The row count is set to exactly the number of loaded rows, so rows left from an earlier person
// are dropped.
void ClientHistoryDialog::openHistory(const QString& idNo) {
    m_logic.open(idNo);
    const QVector<HistoryRow>& rows = m_logic.rows();
    m_grid->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        auto* date = new QTableWidgetItem(thaiDateShort(rows[i].trDate));
        date->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_grid->setItem(i, 0, date);
        // The four detail lines stacked in one tall cell.
        auto* detail = new QTableWidgetItem(rows[i].detailLines().join(QLatin1Char('\n')));
        detail->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_grid->setItem(i, 1, detail);
    }
    // Selecting the first cell raises currentCellChanged when the current cell moves, which
    // updates the logic. With no rows nothing is selected, and the header is still filled once
    // from the logic below.
    if (!rows.isEmpty())
        m_grid->setCurrentCell(0, 0);
    showHeader();
}

void ClientHistoryDialog::showHeader() {
    m_name->setText(m_logic.fullName());
    m_birth->setText(m_logic.birthString());
    m_idNo->setText(m_logic.idNo());
}

void ClientHistoryDialog::print() {
    ReportPreview::show(m_logic.printReport(), m_ui, this);
}

}  // namespace velmora
