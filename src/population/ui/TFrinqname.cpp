#include "TFrinqname.h"

#include "core/interaction.h"
#include "core/ui/entermovesfocus.h"
#include "core/ui/searchkeys.h"
#include "core/ui/lazyrowmodel.h"
#include "core/ui/lazyrowmodelgrid.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace velmora {

TFrinqname::TFrinqname(Tdm& dm, Interaction& ui, QWidget* parent)
    : QDialog(parent), m_logic(dm, ui), m_ui(ui) {
    setWindowTitle(m_logic.caption);
    resize(760, 520);

    m_name = new QLineEdit(this);
    m_name->setMaxLength(50);
    m_name->installEventFilter(this);
    auto* okButton = new QPushButton(QStringLiteral("OK"), this);
    auto* cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    okButton->setAutoDefault(false);
    cancelButton->setAutoDefault(false);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("ชื่อ"), this));
    top->addWidget(m_name, 1);
    top->addStretch();
    top->addWidget(okButton);
    top->addWidget(cancelButton);

    m_model = new LazyRowModel(m_logic.result(), TFrinqnameLogic::columns(), this);
    m_grid = new LazyRowGrid(m_model, 0, this);
    m_grid->view()->setColumnWidth(0, 240);
    m_grid->view()->setColumnWidth(1, 140);
    m_grid->view()->setColumnWidth(2, 130);
    m_grid->view()->horizontalHeader()->setStretchLastSection(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);

    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grid, &LazyRowGrid::rowChosen, this, [this](int row) {
        m_logic.setCurrent(row);
        accept();
    });
    connect(m_grid, &LazyRowGrid::currentRowChanged, this,
            [this](int row) { m_logic.setCurrent(row); });
    connect(m_model, &LazyRowModel::failed, this, [this](const QString& m) { m_ui.errorBox(m); });
    EnterMovesFocus::install(this);
    SearchKeys::install(this, {}, {});
}

void TFrinqname::setCaption(const QString& caption) {
    m_logic.caption = caption;
    setWindowTitle(caption);
}

void TFrinqname::searchFor(const QString& text) {
    m_name->setText(text);
    if (m_logic.setCriterion(text))
        showResult();
}

bool TFrinqname::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_name) {
        if (event->type() == QEvent::FocusIn) {
            m_logic.enterCriterion(m_name->text());
        } else if (event->type() == QEvent::FocusOut) {
            if (m_logic.leaveCriterion(m_name->text()))
                showResult();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFrinqname::showResult() {
    m_model->reload();
    m_grid->setCurrentRow(m_logic.current());
    m_grid->setFooterText(QString());
    // The rows show at once; the count follows when the database has it.
    m_logic.countLater(this, [this](qsizetype n) { m_grid->setFooterText(QString::number(n)); });
}

}  // namespace velmora
