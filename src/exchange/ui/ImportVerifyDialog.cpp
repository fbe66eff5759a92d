/*
 * Builds the window that shows an import's results before anything is written. It shows the kind's
 * heading in bold, four count lines, a red warning that appears only when records conflict, a
 * read-only table of the staged records through RecordsModel, their row count, and three buttons.
 * Each button stores its choice in m_choice before it closes the dialog: the two import buttons
 * accept it and cancel, with an empty choice, rejects it. Callers read choice() after exec().
 */
#include "ImportVerifyDialog.h"

#include "exchange/ExchangeKinds.h"
#include "platform/ThaiCalendar.h"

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
    // Holds a reference to the records, so they are read in place; the column list is moved into
    // the model.
    RecordsModel(const StagedRecords& records, QVector<SearchColumn> columns, QObject* parent)
        : QAbstractTableModel(parent), m_records(records), m_columns(std::move(columns)) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        // A flat table: a valid parent has no children, so only the top level reports rows and
        // columns.
        return parent.isValid() ? 0 : int(m_records.rowCount());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(m_columns.size());
    }
    // Only display text is served. A date column shows its value as a short Thai date, and other
    // columns take the records' text for the field.
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        // The column index goes straight into m_columns, which is why columnCount is the size of
        // that list.
        const SearchColumn& c = m_columns[index.column()];
        if (c.date) {
            const QVariant v = m_records.value(index.row(), c.field);
            // A null date shows as empty text instead of a formatted invalid date.
            return v.isNull() ? QString() : thaiDateShort(v.toDateTime().date());
        }
        return m_records.text(index.row(), c.field);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        // Horizontal headers take the column titles; row headers and other roles fall back to the
        // base class.
        if (role == Qt::DisplayRole && orientation == Qt::Horizontal)
            return m_columns[section].title;
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    const StagedRecords& m_records;
    QVector<SearchColumn> m_columns;
};

}  // namespace

ImportVerifyDialog::ImportVerifyDialog(ExchangeKind kind, const ImportCounts& counts,
                                       const StagedRecords& records, QWidget* parent)
    : QDialog(parent) {
    // value() throws std::bad_optional_access when the kind has no verification, which is why
    // callers must pass a verified kind.
    const ImportVerification& verification = exchangeKind(kind).import.verification.value();
    setWindowTitle(QStringLiteral("ตรวจสอบข้อมูล Import"));
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(verification.heading, this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);

    auto* lines = new QGridLayout;
    // Each line holds a label, a count and the word after the count. The conflict line ends with
    // the kind's own conflictEnd, and the other three share one unit word.
    const struct {
        QString label;
        qsizetype count;
        QString end;
    } rows[] = {
        {QStringLiteral("ข้อมูลทั้งหมด"), counts.total, QStringLiteral("ราย")},
        {QStringLiteral("ข้อมูลใหม่"), counts.fresh, QStringLiteral("ราย")},
        {QStringLiteral("ข้อมูลซ้ำเดิม"), counts.same, QStringLiteral("ราย")},
        {QStringLiteral("ข้อมูลที่ขัดแย้งกับข้อมูลเดิม"), counts.conflict, verification.conflictEnd},
    };
    // r numbers the grid rows 0 to 3 in the order of rows[].
    int r = 0;
    for (const auto& line : rows) {
        lines->addWidget(new QLabel(line.label, this), r, 0);
        auto* count = new QLabel(QString::number(line.count), this);
        // Counts are right-aligned with a minimum width of 80 so that numbers of different lengths
        // line up.
        count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        count->setMinimumWidth(80);
        lines->addWidget(count, r, 1);
        lines->addWidget(new QLabel(line.end, this), r, 2);
        ++r;
    }
    // Column 2 takes all spare width, which keeps the labels and counts packed to the left.
    lines->setColumnStretch(2, 1);
    layout->addLayout(lines);

    m_warning = new QLabel(QStringLiteral("โปรดกรุณาตรวจสอบก่อนตัดสินใจกดปุ่ม ต้องการ Import    "
                                          "ท่านควรกดปุ่มยกเลิกการ Import แล้วติดต่อ") +
                               verification.contact,
                           this);
    m_warning->setWordWrap(true);
    m_warning->setStyleSheet(QStringLiteral("color: red;"));
    // The warning is shown only when at least one record conflicts: a conflict count of 0 hides it
    // and 3 shows it.
    m_warning->setVisible(counts.conflict > 0);
    layout->addWidget(m_warning);

    const QVector<SearchColumn>& columns = verification.columns;
    m_grid = new QTableView(this);
    // The model is parented to the grid, so it is deleted with the grid; the column list is copied
    // into it.
    m_grid->setModel(new RecordsModel(records, columns, m_grid));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    for (int c = 0; c < columns.size(); ++c)
        m_grid->setColumnWidth(c, c == 2 ? 240 : 150);
    layout->addWidget(m_grid, 1);
    // The footer counts every staged row, read from the records themselves rather than from
    // counts.
    auto* footer = new QLabel(QString::number(records.rowCount()), this);
    layout->addWidget(footer);

    auto* buttons = new QHBoxLayout;
    // The choice is captured by value, so each button keeps its own string after the lambda
    // returns.
    auto button = [&](const QString& caption, const QString& choice) {
        auto* b = new QPushButton(caption, this);
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, choice] {
            m_choice = choice;
            // An empty choice means cancel and rejects the dialog; any other choice accepts it.
            if (choice.isEmpty())
                reject();
            else
                accept();
        });
        return b;
    };
    // With autoDefault off, focusing an import button does not make it the default, so Enter keeps
    // pressing cancel.
    button(QStringLiteral("Import ทั้งหมด"), QStringLiteral("All"))->setAutoDefault(false);
    button(QStringLiteral("Import ข้อมูลใหม่"), QStringLiteral("New"))->setAutoDefault(false);
    // The stretch pushes cancel to the right, away from the two import buttons.
    buttons->addStretch();
    QPushButton* cancel = button(QStringLiteral("ยกเลิกการ Import"), QString());
    cancel->setDefault(true);  // Esc cancels too, as any dialog's reject
    layout->addLayout(buttons);
    // Opening size, before fitToScreen in the caller adjusts it.
    resize(900, 600);
}

}  // namespace velmora::exchange
