/*
 * Builds and drives the Pap smear request entry form. Each input box, combo and radio group is
 * registered with m_boxes under its database column, so paint can enable and fill widgets by
 * column and leave can tell which column a box belongs to. User actions go to RequestFormLogic
 * first and are followed by refresh, and paint redraws every widget from the logic's state. After
 * any dialog that can change a code table, fillCombos refills the combos. Focus targets chosen by
 * the logic are applied through moveFocus, deferred to the event loop.
 */
#include "RequestForm.h"
#include "records/Choices.h"

#include "RequestItemGrid.h"
#include "platform/ThaiCalendar.h"
#include "platform/ui/EditColor.h"
#include "platform/ui/EnterMovesFocus.h"
#include "platform/ui/FormParts.h"
#include "platform/ui/ScreenRegistry.h"
#include "records/Schema.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace velmora {

using Command = RequestFormLogic::Command;

namespace pap = db::pap_tran;

namespace {
// These columns go to the base form as date columns; leave parses a date box's text with
// setDateText before that column's own rule runs.
const QStringList kDateColumns = {pap::OBTAIN_DATE, pap::LMP, pap::PREV_PAP_DATE, pap::VIA_DATE};

}  // namespace

// fillCombos reads the logic's local hospital list and runs after m_logic.open. EnterMovesFocus is
// installed only after every box exists, and the final refresh paints the opened state.
RequestForm::RequestForm(DataModule& dm, Interaction& ui, QWidget* parent)
    : RecordFormOf(dm, ui, kDateColumns, Command::Add, parent), m_dm(dm) {
    QVBoxLayout* layout = formLayout();
    layout->addWidget(buildToolBar());

    auto* top = new QHBoxLayout;
    top->addWidget(buildHeader(), 3);
    top->addWidget(buildAddressTabs(), 2);
    layout->addLayout(top);

    auto* lower = new QHBoxLayout;
    lower->addWidget(buildLeftPanel(), 2);
    lower->addWidget(buildPages(), 3);
    layout->addLayout(lower, 1);
    layout->addWidget(buildPerformerStrip());

    layout->addWidget(statusPanels(4, 260));

    m_logic.open();
    fillCombos();
    EnterMovesFocus::install(this);
    refresh();
}

// ---- building ----

QWidget* RequestForm::buildToolBar() {
    // Each button's id is a Command value cast to int, and command casts it back.
    return commandBar({{int(Command::Add), "เพิ่มรายการ"},
                       {int(Command::Edit), "แก้ไขรายการ"},
                       {int(Command::Delete), "ลบรายการ"},
                       {int(Command::Save), "เก็บข้อมูล"},
                       {int(Command::Cancel), "ยกเลิก"},
                       {int(Command::Print), "พิมพ์ฟอร์ม"},
                       {int(Command::Find), "ค้นหารายการ"},
                       {int(Command::ViewResult), "ดูผลการตรวจ"},
                       {int(Command::Close), "กลับหน้าจอหลัก"},
                       {int(Command::History), "ประวัติรับบริการ"},
                       {int(Command::SelfRead), "บันทึกอ่านเซลล์เอง"}});
}

QPlainTextEdit* RequestForm::memo(const QString& column) {
    return m_boxes.memo(column);
}

// Radio ids run from 0 to n-1 in caption order, the same positions used by the code lists given to
// m_boxes.addGroup; for example, {"S", "O"} makes id 1 mean "O". A box that already has a layout
// gets the radios inserted at index 0, above its existing rows, as in the reason box. A box
// without a layout takes the new one. The cast expects any existing layout to be a QBoxLayout.
QButtonGroup* RequestForm::choiceGroup(QWidget* box, const QStringList& captions,
                                       Qt::Orientation orientation) {
    auto* group = new QButtonGroup(box);
    QBoxLayout* layout =
        orientation == Qt::Horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout) : new QVBoxLayout;
    for (int i = 0; i < captions.size(); ++i) {
        auto* r = new QRadioButton(captions[i], box);
        group->addButton(r, i);
        layout->addWidget(r);
    }
    layout->addStretch();
    if (box->layout())
        static_cast<QBoxLayout*>(box->layout())->insertLayout(0, layout);
    else
        box->setLayout(layout);
    return group;
}

QWidget* RequestForm::buildHeader() {
    auto* box = new QGroupBox(this);
    auto* g = new QGridLayout(box);
    g->addWidget(boxLabel("Pap No.", box), 0, 0);
    g->addWidget(lineEdit(pap::PAP_NO, pap::PAP_NO.width, 130), 0, 1);
    g->addWidget(boxLabel("วันที่ป้ายเสมียร์", box), 0, 2);
    g->addWidget(dateEdit(pap::OBTAIN_DATE), 0, 3, Qt::AlignLeft);

    g->addWidget(boxLabel("หน่วยป้าย", box), 1, 0);
    auto* unitRow = new QHBoxLayout;
    m_unitNameWithProvince = shownBox(this, 220);
    unitRow->addWidget(m_unitNameWithProvince, 1);
    m_unit = new QComboBox(box);
    m_unit->setObjectName(pap::HOSPITAL_CODE);
    m_unit->setMinimumWidth(200);
    // activated fires when the user picks an entry, even the same one, and not for refills. The
    // code is stored in the logic before leaveUnit runs its rule.
    connect(m_unit, &QComboBox::activated, this, [this](int) {
        m_logic.setText(pap::HOSPITAL_CODE, m_unit->currentData().toString());
        m_logic.leaveUnit();
        refresh();
    });
    m_boxes.add(pap::HOSPITAL_CODE, m_unit);
    unitRow->addWidget(m_unit);
    // fillCombos follows the definition step because the unit combo lists m_logic.localHospitals.
    m_unitRegister = smallButton("...", "กำหนดสถานพยาบาลในจังหวัด", box);
    connect(m_unitRegister, &QPushButton::clicked, this, [this] {
        m_logic.defineLocalHospitals();
        fillCombos();
        refresh();
    });
    unitRow->addWidget(m_unitRegister);
    g->addLayout(unitRow, 1, 1, 1, 5);

    g->addWidget(boxLabel("เลขที่บัตรประชาชน", box), 2, 0);
    // The ID box is registered with RequestIdentityRules::idTextValid as its check.
    QLineEdit* id = m_boxes.idEdit(pap::ID_NO, &RequestIdentityRules::idTextValid);
    auto* idRow = new QHBoxLayout;
    idRow->addWidget(id);
    m_popPick = smallButton("...", "แสดงข้อมูลประชากรในพื้นที่ที่บันทึกไว้", box);
    m_popPick->setObjectName("populationPick");
    connect(m_popPick, &QPushButton::clicked, this, [this] {
        m_logic.pickFromPopulation();
        refresh();
    });
    m_popMake = smallButton("+", "กำหนดให้เป็นประชากรในพื้นที่", box);
    m_popMake->setObjectName("populationMake");
    connect(m_popMake, &QPushButton::clicked, this, [this] {
        m_logic.makePopulationMember();
        refresh();
    });
    idRow->addWidget(m_popPick);
    idRow->addWidget(m_popMake);
    idRow->addStretch();
    g->addLayout(idRow, 2, 1);
    g->addWidget(boxLabel("คำนำหน้าชื่อ", box), 2, 2);
    m_title = new QComboBox(box);
    m_title->setObjectName(pap::TITLE_CODE);
    // As with the unit, the chosen code is stored before leaveTitle runs, and refresh then shows
    // whatever that rule changed.
    connect(m_title, &QComboBox::activated, this, [this](int) {
        m_logic.setText(pap::TITLE_CODE, m_title->currentData().toString());
        m_logic.identity().leaveTitle();
        refresh();
    });
    m_boxes.add(pap::TITLE_CODE, m_title);
    g->addWidget(m_title, 2, 3);

    m_popBadge = new QLabel(QStringLiteral("*เป็นประชากรในพื้นที่*"), box);
    m_popBadge->setObjectName("populationBadge");
    m_popBadge->setStyleSheet(QStringLiteral("color: #b00020; font-weight: bold;"));
    g->addWidget(m_popBadge, 2, 4, 1, 2);
    g->addWidget(boxLabel("ชื่อ", box), 3, 0);
    g->addWidget(lineEdit(pap::FIRST_NAME, pap::FIRST_NAME.width), 3, 1);
    g->addWidget(boxLabel("นามสกุล", box), 3, 2);
    g->addWidget(lineEdit(pap::LAST_NAME, pap::LAST_NAME.width), 3, 3, 1, 3);

    g->addWidget(boxLabel("วดป.เกิด", box), 4, 0);
    auto* birth = new QHBoxLayout;
    // Day and month boxes are three zeros wide plus 14 pixels; the year and age boxes are twice
    // that width.
    const int two = fontMetrics().horizontalAdvance(QStringLiteral("000")) + 14;
    QLineEdit* day = lineEdit(pap::BIRTH_DAY, pap::BIRTH_DAY.width, two);
    QLineEdit* month = lineEdit(pap::BIRTH_MONTH, pap::BIRTH_MONTH.width, two);
    QLineEdit* year = lineEdit(pap::BIRTH_YEAR, pap::BIRTH_YEAR.width, two * 2);
    // Each box accepts only whole numbers from 0 to 9999.
    for (QLineEdit* e : {day, month, year})
        e->setValidator(new QIntValidator(0, 9999, e));
    birth->addWidget(day);
    birth->addWidget(new QLabel("/", box));
    birth->addWidget(month);
    birth->addWidget(new QLabel("/", box));
    birth->addWidget(year);
    birth->addStretch();
    g->addLayout(birth, 4, 1);
    g->addWidget(boxLabel("อายุ", box), 4, 2);
    auto* ageRow = new QHBoxLayout;
    QLineEdit* age = lineEdit(pap::AGE, 4, two * 2);  // a number column: four digits are typed
    age->setValidator(new QIntValidator(-999, 9999, age));
    ageRow->addWidget(age);
    ageRow->addWidget(new QLabel("ปี", box));
    ageRow->addSpacing(16);
    ageRow->addWidget(new QLabel("HN", box));
    ageRow->addWidget(lineEdit(pap::HN_NO, pap::HN_NO.width, 130));
    ageRow->addStretch();
    g->addLayout(ageRow, 4, 3, 1, 3);
    // Filled and shown by paint only when the logic's HPV line is not empty.
    m_hpvLine = new QLabel(box);
    m_hpvLine->setObjectName("hpvLine");
    m_hpvLine->setStyleSheet(QStringLiteral("color: #b00020; font-weight: bold;"));
    g->addWidget(m_hpvLine, 5, 0, 1, 6);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    return box;
}

QWidget* RequestForm::buildAddressTabs() {
    m_addressTabs = new QTabWidget(this);
    // When law is 0, the permanent-address tab is built from ADDRESS, MOO_NO and AREA_CODE. When
    // law is 1, the registered-address tab is built from the LAW_ columns. The same value picks
    // the tab's area button, Copy button and name slots.
    for (int law = 0; law < 2; ++law) {
        const db::Column& address = law ? pap::LAW_ADDRESS : pap::ADDRESS;
        const db::Column& moo = law ? pap::LAW_MOO_NO : pap::MOO_NO;
        const db::Column& areaCode = law ? pap::LAW_AREA_CODE : pap::AREA_CODE;
        auto* page = new QWidget;
        auto* g = new QGridLayout(page);
        g->addWidget(boxLabel("บ้านเลขที่", page), 0, 0);
        g->addWidget(lineEdit(address, address.width), 0, 1, 1, 3);
        g->addWidget(boxLabel("หมู่ที่", page), 1, 0);
        g->addWidget(lineEdit(moo, moo.width, 60), 1, 1, Qt::AlignLeft);
        g->addWidget(boxLabel("รหัสพื้นที่", page), 1, 2);
        auto* areaRow = new QHBoxLayout;
        areaRow->addWidget(lineEdit(areaCode, areaCode.width, 100));
        QPushButton* pick = smallButton("...", QString(), page);
        // pickArea gets true on the registered tab, and the focus target it returns is applied
        // through moveFocus.
        connect(pick, &QPushButton::clicked, this, [this, law] {
            moveFocus(m_logic.pickArea(law == 1));
            refresh();
        });
        (law ? m_lawAreaButton : m_areaButton) = pick;
        areaRow->addWidget(pick);
        areaRow->addStretch();
        g->addLayout(areaRow, 1, 3);
        // Only the permanent tab has a telephone row.
        if (!law) {
            g->addWidget(boxLabel("โทรศัพท์", page), 2, 0);
            g->addWidget(lineEdit(pap::TEL_NO, pap::TEL_NO.width), 2, 1, 1, 3);
        }
        // Sub-district and district share a row so the form fits a 1280x800 screen.
        const QStringList names = {"ตำบล", "อำเภอ", "จังหวัด"};
        for (int i = 0; i < 3; ++i) {
            // Slots 0 to 2 hold the permanent tab's sub-district, district and province names, and
            // slots 3 to 5 the registered tab's, matching the order paint fills them.
            m_areaNames[law * 3 + i] = shownBox(this);
            // i = 0 lands at row 3 column 0, i = 1 at row 3 column 2, and i = 2 at row 4 column 0
            // spanning two columns, which leaves column 3 of row 4 for the Copy button.
            const int row = i < 2 ? 3 : 4;
            const int column = i == 1 ? 2 : 0;
            g->addWidget(boxLabel(names[i], page), row, column);
            g->addWidget(m_areaNames[law * 3 + i], row, column + 1, 1, i == 2 ? 2 : 1);
        }
        QPushButton* copy =
            smallButton("Copy", law ? "Copy จากที่อยู่ถาวร" : "Copy จากที่อยู่ทะเบียนบ้าน", page);
        // The registered tab's button runs copyFromPermanent and the permanent tab's button runs
        // copyFromRegistration.
        connect(copy, &QPushButton::clicked, this, [this, law] {
            law ? m_logic.copyFromPermanent() : m_logic.copyFromRegistration();
            refresh();
        });
        (law ? m_copyLaw : m_copyPermanent) = copy;
        g->addWidget(copy, 4, 3, Qt::AlignRight);
        g->setColumnStretch(3, 1);
        m_addressTabs->addTab(page, law ? "ที่อยู่ทะเบียนบ้าน" : "ที่อยู่ถาวร");
    }
    return m_addressTabs;
}

QWidget* RequestForm::buildLeftPanel() {
    auto* panel = new QWidget(this);
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(0, 0, 0, 0);

    auto* reasonBox = new QGroupBox(panel);
    reasonBox->setObjectName(pap::CHECKUP_SCR);
    auto* reasonLayout = new QVBoxLayout(reasonBox);
    auto* reasonRow = new QHBoxLayout;
    m_reason = new QComboBox(reasonBox);
    m_reason->setObjectName(pap::CHECKUP_OTHER_CODE);
    connect(m_reason, &QComboBox::activated, this, [this](int) {
        m_logic.choices().reasonClosedUp(m_reason->currentData().toString());
        refresh();
    });
    m_boxes.add(pap::CHECKUP_OTHER_CODE, m_reason);
    reasonRow->addSpacing(20);
    reasonRow->addWidget(m_reason, 1);
    QPushButton* reasons = smallButton("กำหนดเหตุผลเพิ่ม", "เพิ่มเติม/ปรับปรุงเหตุผล", reasonBox);
    connect(reasons, &QPushButton::clicked, this, [this] {
        m_logic.defineReasons();
        fillCombos();
        refresh();
    });
    reasonRow->addWidget(reasons);
    reasonLayout->addLayout(reasonRow);
    // The radios are placed above the combo row that reasonBox already holds.
    QButtonGroup* checkup =
        choiceGroup(reasonBox, {"Checkup Screening", "เหตุผลอื่น ระบุ"}, Qt::Vertical);
    m_boxes.addGroup(pap::CHECKUP_SCR, checkup, {"S", "O"});
    // Id 0 means "S" and id 1 means "O", both here and in the code list given to addGroup.
    connect(checkup, &QButtonGroup::idClicked, this, [this](int id) {
        m_logic.choices().chooseCheckup(id == 0 ? QStringLiteral("S") : QStringLiteral("O"));
        refresh();
    });
    v->addWidget(reasonBox);

    auto* viaBox = new QGroupBox("ผู้รับบริการเคยได้รับการคัดกรองด้วยวิธี VIA", panel);
    viaBox->setObjectName(pap::VIA_FLAG);
    auto* viaRow = new QHBoxLayout(viaBox);
    auto* viaGroup = new QButtonGroup(viaBox);
    const QStringList viaCaptions = {"ไม่เคย", "เคย  วันที่ได้รับบริการ"};
    for (int i = 0; i < 2; ++i) {
        auto* r = new QRadioButton(viaCaptions[i], viaBox);
        viaGroup->addButton(r, i);
        viaRow->addWidget(r);
    }
    viaRow->addWidget(dateEdit(pap::VIA_DATE));
    viaRow->addStretch();
    // Id 0 maps to "N" and id 1 to "Y"; the date box in the same row is editable only while the
    // logic reports ViaDate open.
    m_boxes.addGroup(pap::VIA_FLAG, viaGroup, {"N", "Y"});
    connect(viaGroup, &QButtonGroup::idClicked, this, [this](int id) {
        m_logic.choices().chooseVia(id == 0 ? QStringLiteral("N") : QStringLiteral("Y"));
        refresh();
    });
    v->addWidget(viaBox);

    // m_grids is indexed by RequestItems. The specimen grid sits in this panel while the
    // contraception and treatment grids go on pages, and paint refreshes every grid in m_grids.
    m_grids[RequestItems::Specimen] = new RequestItemGrid(
        m_logic, RequestItems::Specimen, {"เลือก", "ชนิดตัวอย่างที่ป้าย", "หมายเหตุ"}, panel);
    v->addWidget(m_grids[RequestItems::Specimen], 1);

    return panel;
}

// The blue banner sits on top, and the body takes all the remaining height.
QWidget* RequestForm::buildPage(const QString& banner, QWidget* body) {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto* title = new QLabel(banner, page);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet("background: #1f4e79; color: white; font-weight: bold; padding: 4px;");
    v->addWidget(title);
    v->addWidget(body, 1);
    return page;
}

QWidget* RequestForm::buildPages() {
    auto* area = new QWidget(this);
    auto* h = new QHBoxLayout(area);
    h->setContentsMargins(0, 0, 0, 0);
    auto* selector = new QVBoxLayout;
    m_pageButtons = new QButtonGroup(area);
    const QStringList captions = {"Clinical Dx", "Pertinent Clinical History", "การคุมกำเนิด",
                                  "Previous Treatment/ Clinical Findings", "Last Pap Smear "};
    // Button ids 0 to 4 double as page indexes, because the pages below are added to m_pages in
    // the same order as these captions.
    for (int i = 0; i < captions.size(); ++i) {
        auto* b = new QPushButton(captions[i], area);
        b->setCheckable(true);
        b->setAutoDefault(false);
        b->setMinimumHeight(44);
        b->setStyleSheet("text-align: left; padding: 4px;");
        m_pageButtons->addButton(b, i);
        selector->addWidget(b);
    }
    selector->addStretch();
    h->addLayout(selector);
    m_pages = new QStackedWidget(area);
    // On a short screen the longer pages scroll rather than push the form off the screen.
    auto* scroller = new QScrollArea(area);
    scroller->setWidget(m_pages);
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    h->addWidget(scroller, 1);
    // The page is also stored in the logic, because paint sets m_pages and the checked button back
    // to m_logic.page on every redraw.
    connect(m_pageButtons, &QButtonGroup::idClicked, this, [this](int id) {
        m_logic.setPage(id);
        m_pages->setCurrentIndex(id);
    });

    // Clinical Dx
    m_pages->addWidget(buildPage("C l i n i c a l    D x", memo(pap::CLINICAL_DX)));

    // Pertinent clinical history, last pregnancy, PARA and LMP.
    auto* pertinent = new QWidget;
    auto* pv = new QVBoxLayout(pertinent);
    pv->setContentsMargins(0, 0, 0, 0);
    pv->addWidget(memo(pap::PERTINEN_HIS), 1);
    auto* lastChild = new QHBoxLayout;
    lastChild->addWidget(new QLabel("ตั้งครรภ์ครั้งสุดท้าย", pertinent));
    lastChild->addWidget(lineEdit(pap::LAST_CHILD_YR, pap::LAST_CHILD_YR.width, 60));
    lastChild->addWidget(new QLabel("ปี", pertinent));
    lastChild->addStretch();
    pv->addLayout(lastChild);
    auto* para = new QGroupBox("PARA", pertinent);
    auto* pg = new QGridLayout(para);
    const QStringList paraCaptions = {"ตั้งครรภ์ \n(คลอดครบกำหนด)", "คลอดก่อนกำหนด", "แท้ง",
                                      "บุตรมีชีวิตอยู่"};
    const QStringList paraUnits = {"ครั้ง", "ครั้ง", "ครั้ง", "คน"};
    const db::Column paraColumns[] = {pap::PARA_1, pap::PARA_2, pap::PARA_3, pap::PARA_4};
    // Row is i / 2 and the first column is (i % 2) * 3. For example, i = 3 (living children) takes
    // row 1, columns 3 to 5: caption, count box and unit. Counts accept 0 to 99.
    for (int i = 0; i < 4; ++i) {
        pg->addWidget(boxLabel(paraCaptions[i], para), i / 2, (i % 2) * 3);
        QLineEdit* count = lineEdit(paraColumns[i], paraColumns[i].width, 50);
        count->setValidator(new QIntValidator(0, 99, count));
        pg->addWidget(count, i / 2, (i % 2) * 3 + 1);
        pg->addWidget(new QLabel(paraUnits[i], para), i / 2, (i % 2) * 3 + 2);
    }
    pv->addWidget(para);
    auto* lmpBox = new QGroupBox(pap::LMP, pertinent);  // captioned with the column's name
    lmpBox->setObjectName(pap::LMP_CODE);
    auto* lg = new QGridLayout(lmpBox);
    auto* lmpGroup = new QButtonGroup(lmpBox);
    const QStringList lmpCaptions = {"ระบุวันที่ได้", "จำไม่ได้", "หมดประจำเดือนแล้ว"};
    for (int i = 0; i < 3; ++i) {
        auto* r = new QRadioButton(lmpCaptions[i], lmpBox);
        lmpGroup->addButton(r, i);
        lg->addWidget(r, i, 0);
    }
    // The date box sits beside the first radio in row 0, and the years box beside the third radio
    // in row 2.
    lg->addWidget(dateEdit(pap::LMP), 0, 1, Qt::AlignLeft);
    auto* yearsRow = new QHBoxLayout;
    QLineEdit* years = lineEdit(pap::LMP_YEAR, 3, 60);  // a number column: three digits are typed
    years->setValidator(new QIntValidator(0, 999, years));
    yearsRow->addWidget(years);
    yearsRow->addWidget(new QLabel("ปี", lmpBox));
    yearsRow->addStretch();
    lg->addLayout(yearsRow, 2, 1);
    lg->setColumnStretch(1, 1);
    // Id 0 maps to "D", 1 to "R" and 2 to "Y". value gives an empty string for an id outside the
    // list.
    const QStringList lmpCodes = {"D", "R", "Y"};
    m_boxes.addGroup(pap::LMP_CODE, lmpGroup, lmpCodes);
    // chooseLmp returns a focus target, such as the LMP date or years box, which moveFocus applies
    // after the choice.
    connect(lmpGroup, &QButtonGroup::idClicked, this, [this, lmpCodes](int id) {
        moveFocus(m_logic.choices().chooseLmp(lmpCodes.value(id)));
        refresh();
    });
    pv->addWidget(lmpBox);
    m_pages->addWidget(
        buildPage("P e r t i n e n t    C l i n i c a l    H i s t o r y", pertinent));

    // Contraception
    m_grids[RequestItems::CtrlCh] = new RequestItemGrid(
        m_logic, RequestItems::CtrlCh, {"เลือก", "วิธีการคุมกำเนิด", "ระยะเวลาที่คุม"}, this);
    m_pages->addWidget(buildPage("ก า ร คุ ม กำ เ นิ ด", m_grids[RequestItems::CtrlCh]));

    // Previous treatment and clinical findings
    auto* treatment = new QWidget;
    auto* tv = new QVBoxLayout(treatment);
    tv->setContentsMargins(0, 0, 0, 0);
    m_grids[RequestItems::Treat] = new RequestItemGrid(m_logic, RequestItems::Treat,
                                                       {"เลือก", "Treatment", "หมายเหตุ"}, treatment);
    tv->addWidget(m_grids[RequestItems::Treat], 3);
    auto* findings = new QLabel("C l i n i c a l    F i n d i n g s", treatment);
    findings->setAlignment(Qt::AlignCenter);
    findings->setStyleSheet("background: #1f4e79; color: white; font-weight: bold; padding: 4px;");
    tv->addWidget(findings);
    tv->addWidget(memo(pap::CLINICAL_FINDING), 2);
    m_pages->addWidget(buildPage("P r e v i o u s    T r e a t m e n t", treatment));

    // Last Pap smear
    auto* last = new QWidget;
    auto* lv = new QVBoxLayout(last);
    lv->setContentsMargins(0, 0, 0, 0);
    auto* prevBox = new QGroupBox("ผลการตรวจสเมียร์หรือชิ้นเนื้อครั้งก่อน (ภายใน 5 ปี)", last);
    prevBox->setObjectName(pap::PREV_PAP_CODE);
    // Id 0 maps to "C", 1 to "S" and 2 to "N"; prevBox has no layout yet, so choiceGroup gives it
    // one.
    const QStringList prevCodes = {"C", "S", "N"};
    QButtonGroup* prev =
        choiceGroup(prevBox, {"Cytological", "Surgical Pathology Report", "ไม่มี"}, Qt::Horizontal);
    m_boxes.addGroup(pap::PREV_PAP_CODE, prev, prevCodes);
    connect(prev, &QButtonGroup::idClicked, this, [this, prevCodes](int id) {
        m_logic.choices().choosePrevPap(prevCodes.value(id));
        refresh();
    });
    lv->addWidget(prevBox);
    auto* lg2 = new QGridLayout;
    lg2->addWidget(boxLabel("วันที่ตรวจ Pap ครั้งสุดท้าย ", last), 0, 0);
    lg2->addWidget(dateEdit(pap::PREV_PAP_DATE), 0, 1, Qt::AlignLeft);
    lg2->addWidget(boxLabel("เบอร์เก่า (ถ้ามี) ", last), 1, 0);
    lg2->addWidget(lineEdit(pap::PREV_PAP_NO, pap::PREV_PAP_NO.width), 1, 1);
    lg2->addWidget(boxLabel("ผลการตรวจ", last), 2, 0, Qt::AlignTop | Qt::AlignRight);
    lg2->addWidget(memo(pap::PREV_RESULT), 2, 1);
    lg2->setColumnStretch(1, 1);
    lv->addLayout(lg2, 1);
    m_pages->addWidget(buildPage("L a s t    P a p   S m e a r   ( i n   5   y e a r s )  ", last));
    return area;
}

QWidget* RequestForm::buildPerformerStrip() {
    auto* strip = new QGroupBox(this);
    auto* h = new QHBoxLayout(strip);
    h->addWidget(new QLabel("ชื่อผู้ทำสเมียร์", strip));
    m_performer = new QComboBox(strip);
    m_performer->setObjectName(pap::PERFORM_CODE);
    m_performer->setMinimumWidth(220);
    connect(m_performer, &QComboBox::activated, this, [this](int) {
        m_logic.setText(pap::PERFORM_CODE, m_performer->currentData().toString());
        m_logic.leavePerformer();
        refresh();
    });
    m_boxes.add(pap::PERFORM_CODE, m_performer);
    h->addWidget(m_performer);
    h->addWidget(new QLabel("ตำแหน่ง", strip));
    m_position = shownBox(this, 180);
    h->addWidget(m_position);
    QPushButton* takers = smallButton("กำหนดรายชื่อเพิ่ม", "เพิ่มเติม/ปรับปรุงรายชื่อผู้ทำเสมียร์", strip);
    connect(takers, &QPushButton::clicked, this, [this] {
        m_logic.defineSmearTakers();
        fillCombos();
        refresh();
    });
    h->addWidget(takers);
    h->addSpacing(12);
    h->addWidget(new QLabel("หน่วยเซลล์ฯที่ต้องการส่ง", strip));
    h->addWidget(lineEdit(pap::LAB_SHORT, pap::LAB_SHORT.width), 1);
    return strip;
}

// m_refreshing is raised for the whole refill and dropped afterwards. The unit combo lists the
// logic's local hospitals instead of a code table, and every define button calls this again.
void RequestForm::fillCombos() {
    m_refreshing = true;
    fillCombo(m_title, "< โปรดเลือก >", codeRows(m_dm.codes().list(CodeListId::Title), true));
    fillCombo(m_performer, "< โปรดเลือก >", codeRows(m_dm.codes().list(CodeListId::Perform), false));
    fillCombo(m_reason, QString(), codeRows(m_dm.codes().list(CodeListId::PapReason), false));
    fillCombo(m_unit, "<โปรดเลือก>", hospitalRows(m_logic.localHospitals()));
    m_refreshing = false;
}

void RequestForm::paint() {
    const bool editing = m_logic.editing();
    // Reading the cells oneself needs the cytology result form.
    ScreenRegistry::enableFor(commandButton(Command::SelfRead), QStringLiteral("ResultForm"),
                              m_logic.enabled(Command::SelfRead));
    // Every enable and show state below comes from the logic, so widgets change only through
    // paint.
    m_popPick->setEnabled(m_logic.enabled(Command::PopulationPick));
    m_popMake->setEnabled(m_logic.enabled(Command::PopulationMake));
    m_popBadge->setVisible(m_logic.isPopulationMember());
    m_hpvLine->setText(m_logic.hpvLine());
    m_hpvLine->setVisible(!m_logic.hpvLine().isEmpty());
    m_copyPermanent->setEnabled(m_logic.enabled(Command::CopyAddress));
    m_copyLaw->setEnabled(m_logic.enabled(Command::CopyAddress));
    m_areaButton->setEnabled(editing);
    m_lawAreaButton->setEnabled(editing);
    // The unit combo and its define button show only when the logic offers a unit choice;
    // otherwise only the name box is visible.
    m_unit->setVisible(m_logic.unitChoice());
    m_unitRegister->setVisible(m_logic.unitChoice());

    // Boxes the choice groups close stay grey and read-only.
    const QHash<QString, RequestFormLogic::Box> boxes = {
        {pap::PREV_PAP_DATE, RequestFormLogic::Box::PrevPap},
        {pap::PREV_PAP_NO, RequestFormLogic::Box::PrevPap},
        {pap::PREV_RESULT, RequestFormLogic::Box::PrevPap},
        {pap::CHECKUP_OTHER_CODE, RequestFormLogic::Box::Reason},
        {pap::LMP, RequestFormLogic::Box::Lmp},
        {pap::LMP_YEAR, RequestFormLogic::Box::LmpYear},
        {pap::VIA_DATE, RequestFormLogic::Box::ViaDate}};
    // A column is editable only while editing and, if listed above, only while its box is open.
    // For example, PREV_PAP_DATE follows isOpen(PrevPap), while an unlisted column such as
    // FIRST_NAME is editable whenever editing.
    m_boxes.refresh([this, editing, &boxes](const QString& column) {
        return editing &&
               (!boxes.contains(column) || m_logic.choices().isOpen(boxes.value(column)));
    });
    m_unitNameWithProvince->setText(m_logic.unitNameWithProvince());
    m_position->setText(m_logic.text(pap::PERFORM_POS_OTHER));
    const QString names[6] = {m_logic.tumbon(),           m_logic.amphor(),
                              m_logic.changwat(),         m_logic.registeredTumbon(),
                              m_logic.registeredAmphor(), m_logic.registeredChangwat()};
    for (int i = 0; i < 6; ++i)
        m_areaNames[i]->setText(names[i]);
    for (RequestItemGrid* g : m_grids)
        g->refresh();
    // The stack is moved only when it differs from the logic's page, but the matching button is
    // checked on every redraw; the logic's page must be one of the five button ids.
    if (m_pages->currentIndex() != m_logic.page()) {
        m_pages->setCurrentIndex(m_logic.page());
    }
    m_pageButtons->button(m_logic.page())->setChecked(true);
}

// ---- events ----

bool RequestForm::eventFilter(QObject* watched, QEvent* event) {
    // Entering the age box runs the logic's enterAge before the base form handles the event.
    if (event->type() == QEvent::FocusIn && watched == m_boxes.field(pap::AGE))
        m_logic.identity().enterAge();
    return RecordForm::eventFilter(watched, event);
}

// A box is left: its date text is read, then its leave-rule runs, once.
void RequestForm::leave(QWidget* w) {
    // Only line edits have leave rules here, and nothing runs outside editing.
    const QString column = m_boxes.columnOf(w);
    auto* e = qobject_cast<QLineEdit*>(w);
    if (!e || !m_logic.editing())
        return;
    // run reports whether the body ran, and refresh follows only then.
    const bool ran = m_leaveGuard.run([&] {
        RequestFormLogic::Focus focus = RequestFormLogic::Focus::None;
        // The date check comes first. A date box whose text does not parse keeps focus, and its
        // column rule is skipped; for example, a bad OBTAIN_DATE never reaches leaveObtainDate.
        if (m_boxes.isDate(column) && !m_logic.setDateText(column, e->text())) {
            focus = RequestFormLogic::Focus::Stay;
        } else if (column == pap::PAP_NO) {
            m_logic.leavePapNo();
        } else if (column == pap::OBTAIN_DATE) {
            m_logic.identity().leaveObtainDate();
        } else if (column == pap::ID_NO) {
            if (!m_logic.leaveIdNo())
                focus = RequestFormLogic::Focus::Stay;
        } else if (column == pap::BIRTH_DAY || column == pap::BIRTH_MONTH) {
            focus = m_logic.identity().leaveBirthDayOrMonth();
        } else if (column == pap::BIRTH_YEAR) {
            focus = m_logic.identity().leaveBirthYear();
        } else if (column == pap::AGE) {
            m_logic.identity().leaveAge();
        }
        // Staying is deferred with a zero-time timer, so focus returns after the focus change in
        // progress has finished; other targets go through moveFocus, which also defers.
        if (focus == RequestFormLogic::Focus::Stay)
            QTimer::singleShot(0, w, [w] { w->setFocus(); });
        else
            moveFocus(focus);
    });
    if (ran)
        refresh();
}

// Focus values without a case here, such as None, leave focus where it is.
void RequestForm::moveFocus(RequestFormLogic::Focus focus) {
    QWidget* target = nullptr;
    switch (focus) {
        case RequestFormLogic::Focus::BirthDay:
            target = m_boxes.field(pap::BIRTH_DAY);
            break;
        case RequestFormLogic::Focus::BirthMonth:
            target = m_boxes.field(pap::BIRTH_MONTH);
            break;
        case RequestFormLogic::Focus::Lmp:
            target = m_boxes.field(pap::LMP);
            break;
        case RequestFormLogic::Focus::LmpYear:
            target = m_boxes.field(pap::LMP_YEAR);
            break;
        case RequestFormLogic::Focus::Telephone:
            target = m_boxes.field(pap::TEL_NO);
            break;
        case RequestFormLogic::Focus::ReasonGroup:
            // The first radio of the checkup group takes focus; an empty group gives null, and
            // then nothing is focused.
            target = m_boxes.choice(pap::CHECKUP_SCR)->buttons().value(0);
            break;
        default:
            return;
    }
    if (target)
        QTimer::singleShot(0, target, [target] { target->setFocus(); });
}

// Each toolbar id arrives here as an int and is read back as a Command.
void RequestForm::command(int c) {
    switch (Command(c)) {
        case Command::Add:
            m_logic.add();
            // The new-record setup (first address tab, redraw, focus on Pap No.) happens only when
            // the logic actually entered Add state.
            if (m_logic.state() == RequestFormLogic::State::Add) {
                m_addressTabs->setCurrentIndex(0);
                refresh();
                m_boxes.field(pap::PAP_NO)->setFocus();
            }
            break;
        // Close returns before the trailing refresh, because the form is being rejected.
        case Command::Close:
            reject();
            return;
        case Command::Print:
            m_logic.printForm();
            break;
        case Command::ViewResult:
            m_logic.viewResult();
            break;
        case Command::History:
            m_logic.history();
            break;
        case Command::SelfRead:
            m_logic.selfRead();
            break;
        // Every other command, such as Edit, Delete, Save, Cancel and Find, goes to the base
        // form's entryCommand.
        default:
            entryCommand(Command(c));
            break;
    }
    refresh();
}

}  // namespace velmora
