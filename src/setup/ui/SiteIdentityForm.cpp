/*
 * Edits the site's identity held in SiteIdentityLogic: hospital, role flags, installation number,
 * recall interval and telephone. The widgets are not bound to the logic. Each action copies every
 * widget into the logic with toLogic, runs one logic step, then refills the widgets with
 * fromLogic, so the logic may change any field in between. OK closes only when the logic accepts
 * the values.
 */
#include "SiteIdentityForm.h"

#include "platform/ui/ButtonRow.h"
#include "platform/ui/EnterMovesFocus.h"
#include "records/Schema.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace velmora {

SiteIdentityForm::SiteIdentityForm(DataModule& dm, Interaction& ui, QWidget* parent)
    : QDialog(parent), m_logic(dm, ui, SiteIdentityLogic::Options::siteIdentity()) {
    setWindowTitle(QStringLiteral("กำหนดชื่อสถานพยาบาลของท่าน"));
    m_province = new QComboBox;
    m_hospital = new QComboBox;
    m_hospital->setMinimumWidth(420);
    m_roles.machine = new QLineEdit;
    // The installation number is a single character.
    m_roles.machine->setMaxLength(1);
    m_roles.machine->setMaximumWidth(60);
    m_roles.cw = new QCheckBox(QStringLiteral("สสจ./สสอ."));
    m_roles.perform = new QCheckBox(QStringLiteral("เป็นหน่วยป้าย Pap Smear"));
    m_roles.lab = new QCheckBox(QStringLiteral("เป็นหน่วยอ่านผลเซลล์วิทยา"));
    m_roles.via = new QCheckBox(QStringLiteral("เป็นหน่วยคัดกรองด้วยวิธี VIA"));
    auto* note = new QLabel(
        QStringLiteral("หากไม่พบชื่อสถานพยาบาลของท่าน โปรดขอรหัสสถานพยาบาลจากหน่วยงานที่ประสานงานโครงการ"));
    note->setWordWrap(true);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("จังหวัด"), m_province);
    form->addRow(new QLabel(QStringLiteral("ระบุชื่อสถานพยาบาลที่ติดตั้งโปรแกรมนี้")));
    form->addRow(m_hospital);
    form->addRow(note);
    auto* functions = new QGroupBox(QStringLiteral("ระบุฟังก์ชั่น"));
    auto* flags = new QVBoxLayout(functions);
    for (QCheckBox* box : {m_roles.cw, m_roles.perform, m_roles.lab, m_roles.via})
        flags->addWidget(box);
    form->addRow(functions);
    form->addRow(QStringLiteral("ติดตั้งโปรแกรมเครื่องที่"), m_roles.machine);
    m_interval = new QSpinBox;
    // Values from the logic outside 1 to 20 are clamped by QSpinBox::setValue.
    m_interval->setRange(1, 20);
    m_interval->setSuffix(QStringLiteral(" ปี"));
    m_interval->setMaximumWidth(90);
    form->addRow(QStringLiteral("ตรวจคัดกรองซ้ำทุก"), m_interval);
    m_telephone = new QLineEdit;
    m_telephone->setObjectName(QStringLiteral("telephone"));
    // Limited to the width of the stored column.
    m_telephone->setMaxLength(db::pap_init::ORG_TEL.width);
    form->addRow(QStringLiteral("โทรศัพท์ (พิมพ์ในใบแจ้งผล)"), m_telephone);

    auto* ok = new QPushButton(QStringLiteral("OK"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    auto* codes = new QPushButton(QStringLiteral("กำหนดรหัสโรงพยาบาล"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttonRow({codes}, {ok, cancel}));

    m_logic.open();
    // The first province item carries an empty code, and setProvince receives that code when it is
    // chosen.
    m_province->addItem(QStringLiteral("<ทั้งหมด>"), QString());
    for (const auto& p : m_logic.provinces())
        m_province->addItem(p.changwat, p.ccode);
    fillHospitals();
    // The hospitals are filled before fromLogic, so the stored orgCode can be found among them.
    fromLogic();

    // toLogic runs first so that edits to other fields survive the refill that follows a province
    // change.
    connect(m_province, &QComboBox::activated, this, [this] {
        toLogic();
        m_logic.setProvince(m_province->currentData().toString());
        fillHospitals();
        fromLogic();
    });
    // leaveCode runs after the chosen hospital's code has been copied into orgCode.
    connect(m_hospital, &QComboBox::activated, this, [this] {
        toLogic();
        m_logic.leaveCode();
        fromLogic();
    });
    // Defining codes can change the hospital list, so it is refilled before fromLogic reselects
    // orgCode.
    connect(codes, &QPushButton::clicked, this, [this] {
        toLogic();
        m_logic.defineHospitalCodes();
        fillHospitals();
        fromLogic();
    });
    connect(ok, &QPushButton::clicked, this, &SiteIdentityForm::accept);
    connect(cancel, &QPushButton::clicked, this, &SiteIdentityForm::reject);
    EnterMovesFocus::install(this);
}

// The item text is the name, two spaces and the title. The item data is the code that toLogic and
// fromLogic match on.
void SiteIdentityForm::fillHospitals() {
    m_hospital->clear();
    for (const auto& h : m_logic.hospitals())
        m_hospital->addItem(h.name + QStringLiteral("  ") + h.title, h.code);
}

void SiteIdentityForm::toLogic() {
    // With an empty hospital list the index is -1, and orgCode keeps its previous value.
    if (m_hospital->currentIndex() >= 0)
        m_logic.orgCode = m_hospital->currentData().toString();
    m_roles.toLogic(m_logic);
    m_logic.recallYears = m_interval->value();
    m_logic.telephone = m_telephone->text();
}

void SiteIdentityForm::fromLogic() {
    // findData gives -1 when orgCode is not listed, which clears the selection.
    m_hospital->setCurrentIndex(m_hospital->findData(m_logic.orgCode));
    m_roles.fromLogic(m_logic);
    m_interval->setValue(m_logic.recallYears);
    m_telephone->setText(m_logic.telephone);
}

// The widgets are copied in first. If ok() returns false the dialog stays open. Cancel goes
// straight to reject and copies nothing.
void SiteIdentityForm::accept() {
    toLogic();
    if (m_logic.ok())
        QDialog::accept();
}

}  // namespace velmora
