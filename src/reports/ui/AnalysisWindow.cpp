#include "AnalysisWindow.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velmora {

AnalysisBands addAnalysisBands(QDialog* window, QVBoxLayout* layout) {
    AnalysisBands b;
    auto* band = new QWidget(window);
    band->setAutoFillBackground(true);
    QPalette white = band->palette();
    white.setColor(QPalette::Window, Qt::white);
    band->setPalette(white);
    auto* bandLayout = new QHBoxLayout(band);
    b.heading = new QLabel(band);
    b.heading->setWordWrap(true);
    QFont big = b.heading->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    b.heading->setFont(big);
    bandLayout->addWidget(b.heading, 1);
    b.print = new QPushButton(QStringLiteral("พิมพ์ทางเครื่องพิมพ์"), band);
    b.csv = new QPushButton(QStringLiteral("บันทึกเป็น CSV"), band);
    b.close = new QPushButton(QStringLiteral("กลับหน้าจอหลัก"), band);
    for (QPushButton* button : {b.print, b.csv, b.close}) {
        button->setAutoDefault(false);
        bandLayout->addWidget(button);
    }
    layout->addWidget(band);
    QObject::connect(b.close, &QPushButton::clicked, window, &QDialog::reject);

    auto* criteriaRow = new QHBoxLayout;
    criteriaRow->addWidget(new QLabel(QStringLiteral("เ งื่ อ น ไ ข ข้ อ มู ล"), window));
    b.criteria = new QLabel(window);
    b.criteria->setWordWrap(true);
    criteriaRow->addWidget(b.criteria, 1);
    layout->addLayout(criteriaRow);
    return b;
}

QTableWidget* newSummaryTable(QWidget* parent) {
    auto* table = new QTableWidget(parent);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

void fillSummaryTable(QTableWidget* table, const QVector<SummaryColumn>& columns,
                      const SummaryTable& t, const QHash<QString, QString>& footers) {
    const bool footerRow = !footers.isEmpty();
    QSignalBlocker quiet(table);
    table->clear();
    table->setColumnCount(int(columns.size()));
    table->setRowCount(int(t.rows.size()) + (footerRow ? 1 : 0));
    QStringList titles;
    for (const SummaryColumn& c : columns)
        titles << c.title;
    table->setHorizontalHeaderLabels(titles);
    const auto place = [&](int r, int c, QTableWidgetItem* item) {
        if (columns[c].format != SummaryColumn::Format::Text)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table->setItem(r, c, item);
    };
    for (int r = 0; r < t.rows.size(); ++r)
        for (int c = 0; c < columns.size(); ++c)
            place(r, c,
                  new QTableWidgetItem(
                      summaryCellText(t.rows[r].value(columns[c].field), columns[c].format)));
    if (footerRow) {
        const int r = int(t.rows.size());
        table->setVerticalHeaderItem(r, new QTableWidgetItem(QString()));
        for (int c = 0; c < columns.size(); ++c) {
            auto* item = new QTableWidgetItem(footers.value(columns[c].field));
            QFont bold = item->font();
            bold.setBold(true);
            item->setFont(bold);
            item->setFlags(Qt::ItemIsEnabled);
            place(r, c, item);
        }
    }
    if (!columns.isEmpty())
        table->setColumnWidth(0, 320);
}

}  // namespace velmora
