/*
 * Shows one client's history from TfrhistoryLogic as a grid of dates and detail text, with the
 * name, birth date and ID number above it. open_history loads the logic and fills the grid. Moving
 * the current cell tells the logic which row is current and then refreshes the header from it.
 * print hands the logic's report to ReportPreview.
 */
#include "Tfrhistory.h"

#include "core/thaicalendar.h"
#include "core/ui/editcolor.h"
#include "core/ui/reportpreview.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velmora {

Tfrhistory::Tfrhistory(Tdm& dm, Interaction& ui, QWidget* parent)
    : QDialog(parent), m_ui(ui), m_logic(dm, ui) {
    setWindowTitle(TfrhistoryLogic::kCaption);
    auto* layout = new QVBoxLayout(this);

    auto* header = new QGridLayout;
    // Each header box is a read-only line edit without the edit colour, with its caption
    // right-aligned in the column before it.
    auto addBox = [this, header](int row, int column, const QString& caption) {
        header->addWidget(new QLabel(caption, this), row, column, Qt::AlignRight);
        auto* box = new QLineEdit(this);
        box->setReadOnly(true);
        set_edit_color(box, false);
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
    // Rows grow to fit the word-wrapped detail lines.
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(m_grid, 1);
    // Only the new row is passed on; the column and the previous cell are dropped.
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
    connect(m_print, &QPushButton::clicked, this, &Tfrhistory::print);
    resize(860, 560);
}

void Tfrhistory::open_history(const QString& idNo) {
    m_logic.open(idNo);
    const QVector<HistoryRow>& rows = m_logic.rows();
    // setRowCount trims or adds rows, and setItem replaces every remaining cell, so a second
    // open_history leaves nothing of the first.
    m_grid->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        auto* date = new QTableWidgetItem(thai_date_short(rows[i].tr_date));
        date->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_grid->setItem(i, 0, date);
        // The four detail lines stacked in one tall cell.
        auto* detail = new QTableWidgetItem(rows[i].detailLines().join(QLatin1Char('\n')));
        detail->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_grid->setItem(i, 1, detail);
    }
    // Making row 0 current lets the logic follow it through currentCellChanged when the cell
    // changes. showHeader is called either way, so the header is refreshed even with no rows or no
    // change.
    if (!rows.isEmpty())
        m_grid->setCurrentCell(0, 0);
    showHeader();
}

void Tfrhistory::showHeader() {
    m_name->setText(m_logic.full_name());
    m_birth->setText(m_logic.birth_string());
    m_idNo->setText(m_logic.id_no());
}

void Tfrhistory::print() {
    ReportPreview::show(m_logic.print_report(), m_ui, this);
}

}  // namespace velmora
