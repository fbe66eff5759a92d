/*
 * Shows PopulationLoadDialogLogic as a window. It has two file paths with browse buttons, an
 * all-ages option and a check button, then a counts-per-kind table beside a table of the chosen
 * kind's rows, and finally a notes line and the load button. Every control passes its change to
 * the logic and then calls refresh, which redraws the paths, the buttons and both tables from the
 * logic. The widgets hold no state of their own that the logic lacks.
 */
#include "PopulationLoadDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velmora {

namespace {
// A read-only table that allows one selected row at a time and shows no row numbers; the caller
// fills in the rows.
QTableWidget* table(const QStringList& titles) {
    auto* t = new QTableWidget(0, int(titles.size()));
    t->setHorizontalHeaderLabels(titles);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}
}  // namespace

PopulationLoadDialog::PopulationLoadDialog(DataModule& dm, Interaction& ui, QWidget* parent)
    : QDialog(parent), m_logic(dm, ui) {
    setWindowTitle(QStringLiteral("นำเข้าจากแฟ้มมาตรฐาน 43 แฟ้ม"));
    resize(980, 600);
    auto* layout = new QVBoxLayout(this);

    auto* files = new QGridLayout;
    // `choose` is a pointer to a logic member that takes no arguments, such as choosePerson. The
    // browse button calls it through that pointer and then refreshes, so the chosen path shows in
    // the box.
    const auto fileRow = [&](int row, const QString& label, QLineEdit*& edit, auto choose) {
        files->addWidget(new QLabel(label), row, 0);
        edit = new QLineEdit;
        files->addWidget(edit, row, 1);
        auto* browse = new QPushButton(QStringLiteral("..."));
        browse->setMaximumWidth(36);
        files->addWidget(browse, row, 2);
        connect(browse, &QPushButton::clicked, this, [this, choose] {
            (m_logic.*choose)();
            refresh();
        });
    };
    fileRow(0, QStringLiteral("แฟ้ม PERSON"), m_person, &PopulationLoadDialogLogic::choosePerson);
    fileRow(1, QStringLiteral("แฟ้ม HOME"), m_home, &PopulationLoadDialogLogic::chooseHome);
    // textEdited is used rather than textChanged, so refresh's own setText is never fed back into
    // the logic. Paths are trimmed before they are stored.
    connect(m_person, &QLineEdit::textEdited, this, [this](const QString& s) {
        m_logic.setPersonPath(s.trimmed());
        refresh();
    });
    connect(m_home, &QLineEdit::textEdited, this, [this](const QString& s) {
        m_logic.setHomePath(s.trimmed());
        refresh();
    });
    layout->addLayout(files);

    auto* options = new QHBoxLayout;
    m_allAges = new QCheckBox(QStringLiteral("ทุกกลุ่มอายุ (ไม่เฉพาะกลุ่มอายุเป้าหมาย)"));
    connect(m_allAges, &QCheckBox::toggled, this, [this](bool on) {
        m_logic.setAllAges(on);
        refresh();
    });
    options->addWidget(m_allAges);
    options->addStretch();
    m_check = new QPushButton(QStringLiteral("ตรวจสอบแฟ้ม"));
    connect(m_check, &QPushButton::clicked, this, [this] {
        m_logic.check();
        refresh();
    });
    options->addWidget(m_check);
    layout->addLayout(options);

    auto* split = new QSplitter;
    m_counts = table({QStringLiteral("จำนวน (คน)"), QStringLiteral("รายการ")});
    m_rows = table({QStringLiteral("บรรทัด"), QStringLiteral("เลขประจำตัวประชาชน"),
                    QStringLiteral("ชื่อ-นามสกุล"), QStringLiteral("รายละเอียด")});
    split->addWidget(m_counts);
    split->addWidget(m_rows);
    split->setSizes({400, 580});
    layout->addWidget(split, 1);
    // Row k of the counts table is kind k, so moving the current row lists that kind's rows.
    connect(m_counts, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { showKind(row); });

    m_notes = new QLabel;
    layout->addWidget(m_notes);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_load = new QPushButton(QStringLiteral("นำเข้า"));
    connect(m_load, &QPushButton::clicked, this, [this] {
        m_logic.load();
        refresh();
    });
    buttons->addWidget(m_load);
    auto* close = new QPushButton(QStringLiteral("ปิด"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    refresh();
}

void PopulationLoadDialog::refresh() {
    // A path box is rewritten only when it differs, so a box being typed in keeps its caret.
    if (m_person->text() != m_logic.personPath())
        m_person->setText(m_logic.personPath());
    if (m_home->text() != m_logic.homePath())
        m_home->setText(m_logic.homePath());
    m_check->setEnabled(m_logic.canCheck());
    m_load->setEnabled(m_logic.canLoad());
    const auto& preview = m_logic.preview();
    // The current counts row is remembered before the tables are cleared, so the same kind stays
    // chosen after a rebuild; when no row was current, kind 0 is chosen. Without a preview, both
    // tables stay empty and the notes are blank.
    const int current = m_counts->currentRow();
    m_counts->setRowCount(0);
    m_rows->setRowCount(0);
    QString notes;
    if (preview) {
        m_counts->setRowCount(PopulationLoadDialogLogic::kKinds);
        for (int k = 0; k < PopulationLoadDialogLogic::kKinds; ++k) {
            auto* n = new QTableWidgetItem(QString::number(m_logic.count(k)));
            n->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_counts->setItem(k, 0, n);
            m_counts->setItem(k, 1, new QTableWidgetItem(PopulationLoadDialogLogic::kindText(k)));
        }
        m_counts->resizeColumnToContents(0);
        m_counts->resizeRowsToContents();
        m_counts->setCurrentCell(current >= 0 ? current : 0, 0);
        // showKind is also called directly, so the rows table is filled even if the current-cell
        // signal does not fire.
        showKind(m_counts->currentRow());
        // The person count comes first, then each of the preview's notes, with three spaces
        // between items.
        notes = (QStringList{QStringLiteral("บุคคลในแฟ้ม %1 คน").arg(preview->persons)} +
                 preview->notes())
                    .join(QStringLiteral("   "));
    }
    m_notes->setText(notes);
}

void PopulationLoadDialog::showKind(int kind) {
    m_rows->setRowCount(0);
    // An index outside 0..kKinds-1, such as the -1 the counts table reports when it has no current
    // row, leaves the rows table empty.
    if (kind < 0 || kind >= PopulationLoadDialogLogic::kKinds)
        return;
    const QVector<ListedPerson>& rows = m_logic.rows(kind);
    m_rows->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        m_rows->setItem(r, 0, new QTableWidgetItem(QString::number(rows[r].line)));
        m_rows->setItem(r, 1, new QTableWidgetItem(rows[r].id));
        m_rows->setItem(r, 2, new QTableWidgetItem(rows[r].name));
        m_rows->setItem(r, 3, new QTableWidgetItem(rows[r].detail));
    }
    m_rows->resizeColumnsToContents();
    m_rows->resizeRowsToContents();
}

}  // namespace velmora
