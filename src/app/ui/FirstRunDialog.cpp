#include "FirstRunDialog.h"

#include "platform/ui/ButtonRow.h"
#include "platform/ui/EnterMovesFocus.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace velmora {

FirstRunDialog::FirstRunDialog(DataModule& dm, Interaction& ui, QWidget* parent)
    : QDialog(parent), m_logic(dm, ui, SiteIdentityLogic::Options::firstRun()) {
    setWindowTitle(QStringLiteral("กำหนดข้อมูลเริ่มต้นระบบ"));
    m_code = new QLineEdit;
    m_code->setMaxLength(6);
    m_code->setMaximumWidth(140);
    m_title = new QLineEdit;
    m_title->setMaxLength(50);
    m_name = new QLineEdit;
    m_name->setMaxLength(80);
    m_area = new QLineEdit;
    m_area->setMaxLength(8);
    m_area->setMaximumWidth(140);
    m_roles.machine = new QLineEdit;
    m_roles.machine->setMaxLength(1);
    m_roles.machine->setMaximumWidth(60);
    m_areaLabel = new QLabel;
    m_roles.cw = new QCheckBox(QStringLiteral("สสจ./สสอ./CUP"));
    m_roles.perform = new QCheckBox(QStringLiteral("เป็นหน่วยป้าย Pap Smear"));
    m_roles.via = new QCheckBox(QStringLiteral("เป็นหน่วยคัดกรองด้วยวิธี VIA"));
    m_roles.lab = new QCheckBox(QStringLiteral("เป็นหน่วยอ่านผลเซลล์วิทยา"));

    auto* hospitalButton = new QToolButton;
    hospitalButton->setText(QStringLiteral("..."));
    auto* areaButton = new QToolButton;
    areaButton->setText(QStringLiteral("..."));
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(m_code);
    codeRow->addWidget(hospitalButton);
    codeRow->addStretch();
    auto* areaRow = new QHBoxLayout;
    areaRow->addWidget(m_area);
    areaRow->addWidget(areaButton);
    areaRow->addWidget(m_areaLabel, 1);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("รหัสสถานพยาบาล"), codeRow);
    form->addRow(QStringLiteral("คำนำหน้า"), m_title);
    form->addRow(QStringLiteral("ชื่อสถานพยาบาล"), m_name);
    form->addRow(QStringLiteral("รหัสพื้นที่"), areaRow);
    form->addRow(QStringLiteral("ติดตั้งเครื่องที่"), m_roles.machine);
    form->addRow(QString(), m_roles.cw);
    form->addRow(QString(), m_roles.perform);
    form->addRow(QString(), m_roles.via);
    form->addRow(QString(), m_roles.lab);

    auto* ok = new QPushButton(QStringLiteral("OK"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttonRow({}, {ok, cancel}));
    resize(640, sizeHint().height());

    connect(hospitalButton, &QToolButton::clicked, this, &FirstRunDialog::clickHospitalButton);
    connect(areaButton, &QToolButton::clicked, this, &FirstRunDialog::clickAreaButton);
    connect(m_code, &QLineEdit::editingFinished, this, [this] {
        if (!m_code->isModified())
            return;
        m_code->setModified(false);
        toLogic();
        m_logic.leaveCode();
        fromLogic();
    });
    connect(ok, &QPushButton::clicked, this, &FirstRunDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &FirstRunDialog::reject);
    EnterMovesFocus::install(this);

    m_logic.open();
    fromLogic();
}

void FirstRunDialog::toLogic() {
    m_logic.orgCode = m_code->text();
    m_logic.orgTitle = m_title->text();
    m_logic.orgName = m_name->text();
    m_logic.areaCode = m_area->text();
    m_roles.toLogic(m_logic);
}

void FirstRunDialog::fromLogic() {
    m_code->setText(m_logic.orgCode);
    m_title->setText(m_logic.orgTitle);
    m_name->setText(m_logic.orgName);
    m_area->setText(m_logic.areaCode);
    m_areaLabel->setText(m_logic.areaLabel);
    m_roles.fromLogic(m_logic);
}

void FirstRunDialog::clickHospitalButton() {
    toLogic();
    m_logic.pickHospital();
    fromLogic();
}

void FirstRunDialog::clickAreaButton() {
    toLogic();
    m_logic.pickArea();
    fromLogic();
}

void FirstRunDialog::accept() {
    toLogic();
    if (m_logic.ok())
        done(QDialog::Accepted);
}

}  // namespace velmora
