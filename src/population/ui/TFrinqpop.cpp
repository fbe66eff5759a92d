#include "TFrinqpop.h"

#include "core/interaction.h"
#include "core/ui/entermovesfocus.h"
#include "core/ui/searchkeys.h"
#include "core/ui/lazyrowmodel.h"
#include "core/ui/lazyrowmodelgrid.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace velmora {

TFrinqpop::TFrinqpop(Tdm& dm, Interaction& ui, QWidget* parent)
    : QDialog(parent), m_logic(dm, ui), m_ui(ui) {
    setWindowTitle(QStringLiteral("ค้นหารายการข้อมูลประชากรในพื้นที่"));
    resize(860, 560);

    m_id = new QLineEdit(this);
    m_id->setInputMask(QStringLiteral("0-0000-00000-00-0;_"));  // dashes are not part of the ID
    m_first = new QLineEdit(this);
    m_first->setMaxLength(40);
    m_last = new QLineEdit(this);
    m_last->setMaxLength(40);
    auto* criteria = new QGridLayout;
    criteria->addWidget(new QLabel(QStringLiteral("เลขประจำตัวประชาชน"), this), 0, 0);
    criteria->addWidget(m_id, 0, 1);
    criteria->addWidget(new QLabel(QStringLiteral("ชื่อ"), this), 1, 0);
    criteria->addWidget(m_first, 1, 1);
    criteria->addWidget(new QLabel(QStringLiteral("นามสกุล"), this), 1, 2);
    criteria->addWidget(m_last, 1, 3);

    auto* searchButton = new QPushButton(QStringLiteral("F6:ค้นหา        "), this);
    auto* clearButton = new QPushButton(QStringLiteral("F2:ล้างข้อความ"), this);
    auto* okButton = new QPushButton(QStringLiteral("F4:OK"), this);
    auto* cancelButton = new QPushButton(QStringLiteral("F5:กลับหน้าจอหลัก"), this);
    for (QPushButton* b : {searchButton, clearButton, okButton, cancelButton})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(searchButton);
    buttons->addWidget(clearButton);
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);

    m_model = new LazyRowModel(m_logic.result(), TFrinqpopLogic::columns(), this);
    m_grid = new LazyRowGrid(m_model, TFrinqpopLogic::ColName, this);
    m_grid->view()->setColumnWidth(TFrinqpopLogic::ColName, 220);
    m_grid->view()->setColumnWidth(TFrinqpopLogic::ColAge, 90);
    m_grid->view()->setColumnWidth(TFrinqpopLogic::ColId, 140);
    m_grid->view()->horizontalHeader()->setStretchLastSection(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(criteria);
    layout->addLayout(buttons);
    layout->addWidget(m_grid, 1);

    connect(searchButton, &QPushButton::clicked, this, &TFrinqpop::search);
    connect(clearButton, &QPushButton::clicked, this, &TFrinqpop::clearTexts);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grid, &LazyRowGrid::rowChosen, this, [this](int row) {
        m_logic.setCurrent(row);
        accept();
    });
    connect(m_grid, &LazyRowGrid::currentRowChanged, this,
            [this](int row) { m_logic.setCurrent(row); });
    connect(m_grid, &LazyRowGrid::titleClicked, this, [this](int column) {
        m_logic.idNo = m_id->text();
        m_logic.firstName = m_first->text();
        m_logic.lastName = m_last->text();
        if (m_logic.sortByColumn(column))
            showResult();
    });
    connect(m_model, &LazyRowModel::failed, this, [this](const QString& m) { m_ui.errorBox(m); });
    EnterMovesFocus::install(this);
    SearchKeys::install(this, [this] { clearTexts(); }, [this] { search(); });
}

void TFrinqpop::search() {
    m_logic.idNo = m_id->text();
    m_logic.firstName = m_first->text();
    m_logic.lastName = m_last->text();
    if (m_logic.search())
        showResult();
}

void TFrinqpop::clearTexts() {
    m_logic.clear();
    m_id->clear();
    m_first->clear();
    m_last->clear();
}

void TFrinqpop::showResult() {
    m_model->reload();
    m_grid->setCurrentRow(m_logic.current());
    m_grid->setFooterText(QString());
    // The rows show at once; the count follows when the database has it.
    m_logic.countLater(this, [this](qsizetype n) { m_grid->setFooterText(QString::number(n)); });
}

}  // namespace velmora
