#include "ImportVerifyDialog.h"

#include "platform/ThaiCalendar.h"
#include "records/Schema.h"

#include <QAbstractTableModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace velmora::exchange {

namespace {

// The records read, a few columns of them, from the table they were read into: the rows the
// grid shows are read as it shows them, a page at a time.
class RecordsModel : public QAbstractTableModel {
public:
    struct Column {
        QString title, field;
        bool date = false;
    };
    RecordsModel(const StagedRecords& records, QVector<Column> columns, QObject* parent)
        : QAbstractTableModel(parent), m_records(records), m_columns(std::move(columns)) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(m_records.rowCount());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(m_columns.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        const Column& c = m_columns[index.column()];
        if (c.date) {
            const QVariant v = m_records.value(index.row(), c.field);
            return v.isNull() ? QString() : thaiDateShort(v.toDateTime().date());
        }
        return m_records.text(index.row(), c.field);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role == Qt::DisplayRole && orientation == Qt::Horizontal)
            return m_columns[section].title;
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    const StagedRecords& m_records;
    QVector<Column> m_columns;
};

}  // namespace

ImportVerifyDialog::ImportVerifyDialog(ExchangeKind kind, const ImportCounts& counts,
                                       const StagedRecords& records, QWidget* parent)
    : QDialog(parent) {
    const bool requests = kind == ExchangeKind::Pap;
    setWindowTitle(QStringLiteral("ตรวจสอบข้อมูล Import"));
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(
        requests ? QStringLiteral("ข้อมูลบันทึกพื้นฐานการตรวจ Pap smear ที่ต้องการ Import ประกอบด้วย")
                 : QStringLiteral("ข้อมูลการอ่านเซลล์วิทยา ที่ต้องการ Import ประกอบด้วย"),
        this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);

    auto* lines = new QGridLayout;
    const QString conflictEnd =
        requests ? QStringLiteral("ราย ซึ่งพบว่าใน Ref.Pap No. เดียวกัน  รายชื่อผู้รับบริการไม่เหมือนกัน !!!")
                 : QStringLiteral("ราย ");
    const struct {
        QString label;
        qsizetype count;
        QString end;
    } rows[] = {
        {QStringLiteral("ข้อมูลทั้งหมด"), counts.total, QStringLiteral("ราย")},
        {QStringLiteral("ข้อมูลใหม่"), counts.fresh, QStringLiteral("ราย")},
        {QStringLiteral("ข้อมูลซ้ำเดิม"), counts.same, QStringLiteral("ราย")},
        {QStringLiteral("ข้อมูลที่ขัดแย้งกับข้อมูลเดิม"), counts.conflict, conflictEnd},
    };
    int r = 0;
    for (const auto& line : rows) {
        lines->addWidget(new QLabel(line.label, this), r, 0);
        auto* count = new QLabel(QString::number(line.count), this);
        count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        count->setMinimumWidth(80);
        lines->addWidget(count, r, 1);
        lines->addWidget(new QLabel(line.end, this), r, 2);
        ++r;
    }
    lines->setColumnStretch(2, 1);
    layout->addLayout(lines);

    m_warning =
        new QLabel(requests ? QStringLiteral("โปรดกรุณาตรวจสอบก่อนตัดสินใจกดปุ่ม ต้องการ Import    "
                                             "ท่านควรกดปุ่มยกเลิกการ Import แล้วติดต่อหน่วยป้ายเสมียร์")
                            : QStringLiteral("โปรดกรุณาตรวจสอบก่อนตัดสินใจกดปุ่ม ต้องการ Import    "
                                             "ท่านควรกดปุ่มยกเลิกการ Import แล้วติดต่อหน่วยอ่านเซลล์วิทยา"),
                   this);
    m_warning->setWordWrap(true);
    m_warning->setStyleSheet(QStringLiteral("color: red;"));
    m_warning->setVisible(counts.conflict > 0);
    layout->addWidget(m_warning);

    const QVector<RecordsModel::Column> columns =
        requests
            ? QVector<RecordsModel::Column>{{QStringLiteral("Ref.Pap No"), db::pap_tran::TR_NO},
                                            {QStringLiteral("Pap No"), db::pap_tran::PAP_NO},
                                            {QStringLiteral("ชื่อ-นามสกุล"),
                                             QStringLiteral("full_name")},
                                            {QStringLiteral("อายุ"), db::pap_tran::AGE},
                                            {QStringLiteral("วันที่ป้าย"), db::pap_tran::OBTAIN_DATE,
                                             true},
                                            {QStringLiteral("หน่วยป้าย"),
                                             db::pap_tran::HOSPITAL_NAME}}
            : QVector<RecordsModel::Column>{
                  {QStringLiteral("Ref.Cyto.No"), db::pap_lab::TRAN_NO},
                  {QStringLiteral("Ref.Pap No"), db::pap_lab::TR_NO},
                  {QStringLiteral("ชื่อ-นามสกุลผู้รับบริการ"), QStringLiteral("full_name")},
                  {QStringLiteral("หน่วยอ่านเซลล์วิทยา"), db::pap_lab::HOSPITAL_LAB_NAME},
                  {QStringLiteral("วันที่อ่านผล"), db::pap_lab::REPORT_DATE, true}};
    m_grid = new QTableView(this);
    m_grid->setModel(new RecordsModel(records, columns, m_grid));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    for (int c = 0; c < columns.size(); ++c)
        m_grid->setColumnWidth(c, c == 2 ? 240 : 150);
    layout->addWidget(m_grid, 1);
    auto* footer = new QLabel(QString::number(records.rowCount()), this);
    layout->addWidget(footer);

    auto* buttons = new QHBoxLayout;
    auto button = [&](const QString& caption, const QString& choice) {
        auto* b = new QPushButton(caption, this);
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, choice] {
            m_choice = choice;
            if (choice.isEmpty())
                reject();
            else
                accept();
        });
        return b;
    };
    button(QStringLiteral("Import ทั้งหมด"), QStringLiteral("All"))->setAutoDefault(false);
    button(QStringLiteral("Import ข้อมูลใหม่"), QStringLiteral("New"))->setAutoDefault(false);
    buttons->addStretch();
    QPushButton* cancel = button(QStringLiteral("ยกเลิกการ Import"), QString());
    cancel->setDefault(true);  // Esc cancels too, as any dialog's reject
    layout->addLayout(buttons);
    resize(900, 600);
}

}  // namespace velmora::exchange
