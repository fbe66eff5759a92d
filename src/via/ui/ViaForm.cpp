/*
 * Builds the VIA screening dialog on top of ViaFormLogic and passes each user action to it. The
 * constructor lays out the tool bar, the identity box and three tab pages, reads the lookup lists
 * and then refreshes. Widgets call back through leave, chose, command and button handlers; each of
 * these calls one logic method and then refreshes, and paint then copies the logic's state back
 * into the widgets. CervixPlate keeps a reference to the same logic and reads the mark boxes again
 * on every repaint. m_refreshing marks stretches where widget values are set from code, and the
 * mark spin boxes' handlers ignore changes during them.
 */
#include "ViaForm.h"
#include "records/Choices.h"
#include "records/Schema.h"

#include "platform/ThaiCalendar.h"
#include "platform/ui/EditColor.h"
#include "platform/ui/EnterMovesFocus.h"
#include "platform/ui/FormParts.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QSvgRenderer>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace velmora {

using Command = ViaFormLogic::Command;
using Mark = CervixDiagram::Mark;
namespace via = db::via_tran;

namespace {
// Indexed by the mark's number, so the order must follow the Mark enum. Hole, for example, loads
// :/pictures/mark-hole.svg.
const char* const kMarkFiles[CervixDiagram::kMarkCount] = {"scj", "white", "hole", "cancer"};

// One mark drawn in its box: the printed form's picture of it when there is one, else a shape of
// its own kind (an outlined ring, a pale patch, a dark opening, a hatched red area).
void paintMark(QPainter& p, Mark m, const QRectF& box) {
    QSvgRenderer svg(QStringLiteral(":/pictures/mark-%1.svg").arg(QLatin1String(kMarkFiles[m])));
    // A missing or unreadable picture leaves the renderer invalid, and the mark is then drawn as a
    // plain shape.
    if (svg.isValid()) {
        svg.render(&p, box);
        return;
    }
    // save and restore keep each mark's pen and brush from carrying over to the next mark or to
    // the plate's own lines.
    p.save();
    switch (m) {
        case CervixDiagram::Scj:
            p.setPen(QPen(QColor(0x1f, 0x6f, 0x78), 2, Qt::DashLine));
            p.setBrush(Qt::NoBrush);
            break;
        case CervixDiagram::White:
            p.setPen(QPen(Qt::darkGray, 1.5));
            p.setBrush(QColor(235, 235, 235));
            break;
        case CervixDiagram::Hole:
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(40, 40, 40));
            break;
        case CervixDiagram::Cancer:
            p.setPen(QPen(QColor(0xb0, 0x00, 0x20), 1.5));
            p.setBrush(QBrush(QColor(0xb0, 0x00, 0x20), Qt::DiagCrossPattern));
            break;
    }
    // Every fallback kind is an ellipse that fills its whole box; only the pen and the brush
    // differ.
    p.drawEllipse(box);
    p.restore();
}

QPixmap markIcon(Mark m) {
    // A 28 x 18 pixel icon with a 2 pixel margin all round, which leaves a 24 x 14 box for the
    // mark.
    QPixmap pix(28, 18);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    paintMark(p, m, QRectF(2, 2, 24, 14));
    return pix;
}
}  // namespace

// The round plate of the cervix with its four marks, drawn to scale from the logic.
class CervixPlate : public QWidget {
public:
    CervixPlate(const ViaFormLogic& logic, QWidget* parent) : QWidget(parent), m_logic(logic) {
        setMinimumSize(210, 210);
        setObjectName(QStringLiteral("cervixPlate"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The plate is the widget's shorter side less 4 pixels, so the 1.5 pixel outline is not
        // clipped, and origin centres it. A 300 x 210 widget gives side 206 and origin (47, 2).
        const double side = std::min(width(), height()) - 4;
        const double scale = side / CervixDiagram::kPlate;
        const QPointF origin((width() - side) / 2, (height() - side) / 2);
        p.setPen(QPen(QColor(120, 120, 120), 1.5));
        p.setBrush(QColor(255, 244, 244));
        p.drawEllipse(QRectF(origin, QSizeF(side, side)));
        // A dotted cross through the centre, inset 4 pixels at each end.
        p.setPen(QPen(QColor(200, 200, 200), 1, Qt::DotLine));
        p.drawLine(origin + QPointF(side / 2, 4), origin + QPointF(side / 2, side - 4));
        p.drawLine(origin + QPointF(4, side / 2), origin + QPointF(side - 4, side / 2));
        for (int m = 0; m < CervixDiagram::kMarkCount; ++m) {
            const CervixDiagram::Box b = m_logic.markBox(Mark(m));
            // The same test the printed form uses: a mark that is not shown, or whose box has no
            // area, is skipped.
            if (!b.shown || b.width <= 0 || b.height <= 0)
                continue;
            // The logic gives boxes in plate units; both the corner and the size are multiplied by
            // scale and then shifted by origin.
            paintMark(
                p, Mark(m),
                QRectF(origin + QPointF(b.left, b.top) * scale, QSizeF(b.width, b.height) * scale));
        }
    }

private:
    const ViaFormLogic& m_logic;
};

ViaForm::ViaForm(DataModule& dm, Interaction& ui, QWidget* parent)
    : RecordFormOf(dm, ui, ViaFormLogic::dateColumns(), Command::Add, parent), m_dm(dm) {
    QVBoxLayout* layout = formLayout();
    layout->addWidget(buildToolBar());
    layout->addWidget(buildIdentity());
    m_pages = new QTabWidget(this);
    m_pages->addTab(buildExamination(), QStringLiteral("ข้อมูลการตรวจ/แผนภาพปากมดลูก"));
    m_pages->addTab(buildResult(), QStringLiteral("ผลการตรวจ VIA/ การส่งต่อ"));
    m_pages->addTab(buildReport(), QStringLiteral("รายงานผล Pap's smear / สรุปการวินิจฉัยโรค"));
    layout->addWidget(m_pages, 1);
    layout->addWidget(statusPanels(3, 280));
    // open must run before fillCombos, because the two hospital combos are filled from the list
    // that open reads.
    m_logic.open();
    fillCombos();
    EnterMovesFocus::install(this);
    // The last step, so every widget starts out showing the logic's state.
    refresh();
}

// ---- building ----

QWidget* ViaForm::buildToolBar() {
    // Each button's id is a Command cast to int, and command casts it back.
    return commandBar({{int(Command::Add), "เพิ่มรายการ"},
                       {int(Command::Edit), "แก้ไขรายการ"},
                       {int(Command::Delete), "ลบรายการ"},
                       {int(Command::Save), "เก็บข้อมูล"},
                       {int(Command::Cancel), "ยกเลิก"},
                       {int(Command::Find), "ค้นหารายการ"},
                       {int(Command::Close), "กลับหน้าจอหลัก"},
                       {int(Command::Print), "พิมพ์ฟอร์ม"}});
}

QComboBox* ViaForm::lookup(const QString& column) {
    // Every lookup combo on this form goes through here, so all of them get the same setting.
    return RecordForm::lookup(column, 16);
}

QWidget* ViaForm::choiceGroup(const QString& column, const QStringList& codes,
                              const QStringList& captions) {
    return RecordForm::choiceGroup(new QWidget(this), column, codes, captions, false);
}

QWidget* ViaForm::buildIdentity() {
    auto* box = new QGroupBox(this);
    auto* g = new QGridLayout(box);
    // The width of two-digit boxes: the advance of "000" plus 14 pixels. The year and age boxes
    // get twice this.
    const int two = fontMetrics().horizontalAdvance(QStringLiteral("000")) + 14;
    g->addWidget(boxLabel("หมายเลขเอกสาร", box), 0, 0);
    g->addWidget(lineEdit(via::VIA_NO, via::VIA_NO.width, 140), 0, 1);
    g->addWidget(boxLabel("วันที่รับบริการ", box), 0, 2);
    g->addWidget(dateEdit(via::TR_DATE), 0, 3, Qt::AlignLeft);
    g->addWidget(boxLabel("ชื่อสถานบริการ", box), 0, 4);
    m_hospital = new QLineEdit(box);
    m_hospital->setReadOnly(true);
    m_hospital->setFocusPolicy(Qt::NoFocus);
    g->addWidget(m_hospital, 0, 5, 1, 3);

    g->addWidget(boxLabel("เลขที่บัตรประชาชน", box), 1, 0);
    auto* idRow = new QHBoxLayout;
    // idTextValid colours the ID text while it is typed.
    idRow->addWidget(m_boxes.idEdit(via::ID_NO, &ViaFormLogic::idTextValid));
    m_population = smallButton("...", "แสดงข้อมูลประชากรในพื้นที่", box);
    // The population picker copies her identity into the row; only a refresh follows, and the
    // focus does not move.
    connect(m_population, &QPushButton::clicked, this, [this] {
        m_logic.pickFromPopulation();
        refresh();
    });
    idRow->addWidget(m_population);
    idRow->addStretch();
    g->addLayout(idRow, 1, 1);
    g->addWidget(boxLabel("คำนำหน้าชื่อ", box), 1, 2);
    g->addWidget(lookup(via::TITLE_CODE), 1, 3);
    g->addWidget(boxLabel("ชื่อ", box), 1, 4);
    g->addWidget(lineEdit(via::FIRST_NAME, via::FIRST_NAME.width), 1, 5);
    g->addWidget(boxLabel("นามสกุล", box), 1, 6);
    g->addWidget(lineEdit(via::LAST_NAME, via::LAST_NAME.width), 1, 7);

    g->addWidget(boxLabel("วดป.เกิด", box), 2, 0);
    auto* birth = new QHBoxLayout;
    birth->addWidget(lineEdit(via::BIRTH_DAY, via::BIRTH_DAY.width, two));
    birth->addWidget(new QLabel("/", box));
    birth->addWidget(lineEdit(via::BIRTH_MONTH, via::BIRTH_MONTH.width, two));
    birth->addWidget(new QLabel("/", box));
    birth->addWidget(lineEdit(via::BIRTH_YEAR, via::BIRTH_YEAR.width, two * 2));
    birth->addSpacing(12);
    birth->addWidget(new QLabel("อายุ", box));
    // Three characters, a whole number of years.
    birth->addWidget(lineEdit(via::AGE, 3, two * 2));  // a whole number of years
    birth->addWidget(new QLabel("ปี", box));
    birth->addStretch();
    g->addLayout(birth, 2, 1);
    g->addWidget(boxLabel("สถานะ", box), 2, 2);
    g->addWidget(lookup(via::VIA_STATUS), 2, 3);
    g->addWidget(boxLabel("บ้านเลขที่", box), 2, 4);
    g->addWidget(lineEdit(via::ADDRESS, via::ADDRESS.width), 2, 5);
    g->addWidget(boxLabel("หมู่ที่", box), 2, 6);
    g->addWidget(lineEdit(via::MOO_NO, via::MOO_NO.width, two), 2, 7, Qt::AlignLeft);

    g->addWidget(boxLabel("รหัสพื้นที่", box), 3, 0);
    auto* areaRow = new QHBoxLayout;
    areaRow->addWidget(lineEdit(via::AREA_CODE, via::AREA_CODE.width, 90));
    m_area = smallButton("...", "เลือกพื้นที่", box);
    // The focus is moved after the refresh so it lands on a box that already shows the new area.
    // The left box is null here, so a Stay answer moves nothing.
    connect(m_area, &QPushButton::clicked, this, [this] {
        const ViaFormLogic::Focus f = m_logic.pickArea();
        refresh();
        moveFocus(f, nullptr);
    });
    areaRow->addWidget(m_area);
    const QString names[3] = {"ตำบล", "อำเภอ", "จังหวัด"};
    for (int i = 0; i < 3; ++i) {
        areaRow->addWidget(new QLabel(names[i], box));
        m_areaNames[i] = new QLineEdit(box);
        m_areaNames[i]->setReadOnly(true);
        m_areaNames[i]->setFocusPolicy(Qt::NoFocus);
        // The area names are shown only: they take no focus and never get the edit colour, and
        // paint fills them from the logic.
        setEditColor(m_areaNames[i], false);
        areaRow->addWidget(m_areaNames[i], 1);
    }
    g->addLayout(areaRow, 3, 1, 1, 5);
    g->addWidget(boxLabel("โทรศัพท์", box), 3, 6);
    g->addWidget(lineEdit(via::TEL_NO, via::TEL_NO.width), 3, 7);
    m_hpvLine = new QLabel(box);
    m_hpvLine->setObjectName(QStringLiteral("hpvLine"));
    // Red and bold; paint hides the line whenever the logic's text is empty.
    m_hpvLine->setStyleSheet(QStringLiteral("color: #b00020; font-weight: bold;"));
    g->addWidget(m_hpvLine, 4, 0, 1, 8);
    g->setColumnStretch(5, 1);
    g->setColumnStretch(7, 1);
    return box;
}

QWidget* ViaForm::buildExamination() {
    auto* page = new QWidget(this);
    auto* h = new QHBoxLayout(page);
    auto* left = new QGridLayout;
    const QString referHint = QStringLiteral("(ระบุรายละเอียดการส่งต่อ)");
    left->addWidget(boxLabel("ผลการตรวจภายใน", page), 0, 0);
    // The codes are what is stored and the captions are what is shown, paired by position.
    left->addWidget(choiceGroup(via::PV_RESULT, {"1", "2"}, {"ปกติ", "ผิดปกติ"}), 0, 1);
    left->addWidget(new QLabel(referHint, page), 0, 2);
    left->addWidget(boxLabel("สงสัยมะเร็ง", page), 1, 0);
    left->addWidget(choiceGroup(via::DBT_CANCER, {"1", "2"}, {"ไม่สงสัย", "สงสัยมะเร็ง"}), 1, 1);
    left->addWidget(new QLabel(referHint, page), 1, 2);
    left->addWidget(boxLabel("เห็น SCJ ชัดเจนทั้งหมด", page), 2, 0);
    left->addWidget(choiceGroup(via::SCJ_SEEN, {"1", "2"}, {"เห็นหมด", "เห็นไม่หมด"}), 2, 1);
    left->addWidget(boxLabel("ทำ Pap's smear วันที่", page), 3, 0);
    left->addWidget(dateEdit(via::PAP_DATE), 3, 1, Qt::AlignLeft);
    left->addWidget(new QLabel(QStringLiteral("ติดตามและระบุผลที่หน้ารายงานผล Pap's smear"), page), 4, 0,
                    1, 3);

    // The marks' numbers: clock, distance and size, each row with its legend picture.
    auto* marks = new QGridLayout;
    marks->addWidget(new QLabel(QStringLiteral("นาฬิกา"), page), 0, 2, Qt::AlignCenter);
    marks->addWidget(new QLabel(QStringLiteral("ระยะ"), page), 0, 3, Qt::AlignCenter);
    marks->addWidget(new QLabel(QStringLiteral("ขนาด"), page), 0, 4, Qt::AlignCenter);
    for (int m = 0; m < CervixDiagram::kMarkCount; ++m) {
        auto* icon = new QLabel(page);
        icon->setPixmap(markIcon(Mark(m)));
        marks->addWidget(icon, m + 1, 0);
        marks->addWidget(new QLabel(CervixDiagram::label(Mark(m)), page), m + 1, 1);
        for (int part = 0; part < 3; ++part) {
            auto* spin = new QSpinBox(page);
            // Named mark<m>_<part>; for example, mark2_0 is the clock of the third mark.
            spin->setObjectName(QStringLiteral("mark%1_%2").arg(m).arg(part));
            // The clock runs from 1 to 12; distance and size run from 0 to 10.
            spin->setRange(part == 0 ? 1 : 0, part == 0 ? 12 : 10);
            // One part of one mark goes into the logic, and only the plate repaints; without the
            // m_refreshing check, values set by code would be written back.
            connect(spin, &QSpinBox::valueChanged, this, [this, m, part](int v) {
                if (m_refreshing)
                    return;
                m_logic.setMarkValue(Mark(m), part, v);
                m_plate->update();
            });
            m_marks[m][part] = spin;
            marks->addWidget(spin, m + 1, part + 2);
        }
    }
    // The example fills the mark values in the logic, and the refresh then shows them in the spin
    // boxes and on the plate.
    m_example = smallButton(QStringLiteral("ดึงค่าผลผิดปกติ"), QString(), page);
    connect(m_example, &QPushButton::clicked, this, [this] {
        m_logic.abnormalExample();
        refresh();
    });
    // Placed on the row after the last mark, spanning the three number columns.
    marks->addWidget(m_example, CervixDiagram::kMarkCount + 1, 2, 1, 3);
    left->addLayout(marks, 5, 0, 1, 3);
    left->setRowStretch(6, 1);
    h->addLayout(left, 3);

    auto* plateBox = new QGroupBox(QStringLiteral("แ ผ น ภ า พ ป า ก ม ด ลู ก"), page);
    auto* pv = new QVBoxLayout(plateBox);
    auto* hint = new QLabel(QStringLiteral("ระบุตำแหน่งของปากมดลูกหลังป้ายน้ำส้มสายชู 1 นาที"), plateBox);
    hint->setWordWrap(true);
    pv->addWidget(hint);
    // The plate reads the logic directly and has no copy of the values, so calling update is
    // enough to redraw it.
    m_plate = new CervixPlate(m_logic, plateBox);
    pv->addWidget(m_plate, 1);
    // The number grid and the plate share the page width three to two.
    h->addWidget(plateBox, 2);
    return page;
}

QWidget* ViaForm::buildResult() {
    auto* page = new QWidget(this);
    auto* g = new QGridLayout(page);
    g->addWidget(boxLabel("ผลการตรวจ VIA", page), 0, 0);
    g->addWidget(choiceGroup(via::VIA_RESULT, {"1", "2"}, {"ผลลบ", "ผลบวก"}), 0, 1, 1, 3);
    g->addWidget(boxLabel("การจี้เย็น", page), 1, 0);
    // The codes are not in sorted order; each caption belongs to the code at the same position, so
    // both lists must be reordered together.
    g->addWidget(choiceGroup(via::CRYO_STATE, {"1", "3", "2", "4"},
                             {"ผู้รับบริการปฏิเสธการจี้เย็น", "เลื่อนนัดจี้เย็น", "จี้เย็นทันที ", "ไม่เหมาะสมจี้เย็น"}),
                 1, 1, 1, 3);
    g->addWidget(boxLabel("ได้รับจี้เย็นวันที่", page), 2, 0);
    g->addWidget(dateEdit(via::CRYO_DATE), 2, 1, Qt::AlignLeft);
    g->addWidget(boxLabel("รายละเอียดเพิ่มเติม", page), 3, 0, Qt::AlignTop | Qt::AlignRight);
    QPlainTextEdit* remark = m_boxes.memo(via::REMARK, via::REMARK.width);
    remark->setFixedHeight(remark->fontMetrics().height() * 3 + 12);
    g->addWidget(remark, 3, 1, 1, 3);
    g->addWidget(boxLabel("สรุป", page), 4, 0);
    g->addWidget(lookup(via::VIA_SUM), 4, 1, 1, 2);

    auto* refer = new QGroupBox(QStringLiteral("กรณีส่งต่อผู้ป่วย"), page);
    auto* r = new QGridLayout(refer);
    r->addWidget(boxLabel("ส่งไปยัง", refer), 0, 0);
    auto* toRow = new QHBoxLayout;
    toRow->addWidget(lookup(via::REFER_TO_HOS), 1);
    auto* hosButton = smallButton("...", "กำหนดสถานพยาบาลในจังหวัด", refer);
    // The hospitals register may change the list, so the combos are filled again before the
    // refresh.
    connect(hosButton, &QPushButton::clicked, this, [this] {
        m_logic.defineLocalHospitals();
        fillCombos();
        refresh();
    });
    toRow->addWidget(hosButton);
    r->addLayout(toRow, 0, 1, 1, 2);
    r->addWidget(boxLabel("เหตุผลการส่งต่อ", refer), 1, 0);
    r->addWidget(choiceGroup(via::REFER_REASON_A, {"1", "2", "3", "4"},
                             {"PID", "POLYP", "MYOMA", "ADNEXAL MASS"}),
                 1, 1, 1, 2);
    r->addWidget(boxLabel("ปัญหาทางนรีเวชอื่น", refer), 2, 0);
    r->addWidget(lineEdit(via::REFER_OTH_GYN, via::REFER_OTH_GYN.width), 2, 1, 1, 2);
    r->addWidget(choiceGroup(via::REFER_REASON_B, {"1", "2"}, {"สงสัยมะเร็ง", "ขนาดรอยโรคใหญ่"}), 3, 1,
                 1, 2);
    r->addWidget(boxLabel("ปัญหาอื่นที่มิใช่ทางนรีเวช", refer), 4, 0);
    r->addWidget(lineEdit(via::REFER_OTH_NON_GYN, via::REFER_OTH_NON_GYN.width), 4, 1, 1, 2);
    g->addWidget(refer, 5, 0, 1, 4);
    // These five columns are enabled only while the logic reports the referral as open; paint
    // checks this on each refresh.
    m_referral = {via::REFER_TO_HOS, via::REFER_REASON_A, via::REFER_OTH_GYN, via::REFER_REASON_B,
                  via::REFER_OTH_NON_GYN};

    g->addWidget(boxLabel("ชื่อผู้ให้บริการ", page), 6, 0);
    auto* provider = new QHBoxLayout;
    provider->addWidget(lookup(via::PERFORM_CODE), 1);
    auto* providers = smallButton("...", "กำหนดรายชื่อผู้ให้บริการ", page);
    // As with the hospitals, the provider combo is filled again after the register closes.
    connect(providers, &QPushButton::clicked, this, [this] {
        m_logic.defineProviders();
        fillCombos();
        refresh();
    });
    provider->addWidget(providers);
    provider->addWidget(new QLabel("ตำแหน่ง", page));
    m_position = new QLineEdit(page);
    m_position->setReadOnly(true);
    m_position->setFocusPolicy(Qt::NoFocus);
    // Shows PERFORM_POS_OTHER, which the performer lookup copies when it is left.
    setEditColor(m_position, false);
    provider->addWidget(m_position, 1);
    g->addLayout(provider, 6, 1, 1, 3);
    g->setRowStretch(7, 1);
    g->setColumnStretch(3, 1);
    return page;
}

QWidget* ViaForm::buildReport() {
    auto* page = new QWidget(this);
    auto* g = new QGridLayout(page);
    g->addWidget(boxLabel("วันที่รับรายงาน", page), 0, 0);
    g->addWidget(dateEdit(via::PAP_REPORT_DATE), 0, 1, Qt::AlignLeft);
    g->addWidget(boxLabel("สรุปรายงานผล", page), 1, 0);
    g->addWidget(lookup(via::PAP_OF_VIA), 1, 1);
    g->addWidget(boxLabel("วันที่วินิจฉัยโรค", page), 2, 0);
    g->addWidget(dateEdit(via::DIAG_DATE), 2, 1, Qt::AlignLeft);
    g->addWidget(boxLabel("สรุปวินิจฉัยโรค", page), 3, 0);
    g->addWidget(lookup(via::DIAG_CODE), 3, 1);
    g->addWidget(boxLabel("สถานบริการที่ให้วินิจฉัยโรค", page), 4, 0);
    auto* hosRow = new QHBoxLayout;
    hosRow->addWidget(lookup(via::DIAG_HOS), 1);
    auto* hosButton = smallButton("...", "กำหนดสถานพยาบาลในจังหวัด", page);
    connect(hosButton, &QPushButton::clicked, this, [this] {
        m_logic.defineLocalHospitals();
        fillCombos();
        refresh();
    });
    hosRow->addWidget(hosButton);
    g->addLayout(hosRow, 4, 1);
    g->setRowStretch(5, 1);
    g->setColumnStretch(1, 1);
    return page;
}

void ViaForm::fillCombos() {
    // Held for the whole fill, so handlers that check it ignore the changes that refilling the
    // combos causes.
    m_refreshing = true;
    const auto fill = [this](const QString& column, const QString& empty, const ComboRows& rows) {
        // Each combo is found through the column it edits.
        fillCombo(qobject_cast<QComboBox*>(m_boxes.field(column)), empty, rows);
    };
    const auto listRows = [this](CodeListId id, bool withCode) {
        return codeRows(m_dm.codes().list(id), withCode);
    };
    // Only the title and performer combos get a "choose" entry; the others have an empty text for
    // no choice.
    fill(via::TITLE_CODE, "< โปรดเลือก >", listRows(CodeListId::Title, true));
    fill(via::VIA_STATUS, QString(), listRows(CodeListId::ViaStatus, false));
    fill(via::VIA_SUM, QString(), listRows(CodeListId::ViaSum, false));
    fill(via::PERFORM_CODE, "< โปรดเลือก >", listRows(CodeListId::Perform, true));
    fill(via::PAP_OF_VIA, QString(), listRows(CodeListId::PapOfVia, false));
    fill(via::DIAG_CODE, QString(), listRows(CodeListId::Icd, true));
    // Both hospital combos are filled from the same rows, built once from the logic's list.
    const ComboRows hospitals = hospitalRows(m_logic.localHospitals());
    fill(via::REFER_TO_HOS, "<โปรดเลือก>", hospitals);
    fill(via::DIAG_HOS, "<โปรดเลือก>", hospitals);
    m_refreshing = false;
}

void ViaForm::paint() {
    const bool editing = m_logic.editing();
    m_boxes.refresh([this, editing](const QString& column) {
        // A box is enabled only while adding or editing, and a referral box only while the
        // referral is also open. When editing with a summary other than Refer, REFER_TO_HOS is
        // disabled but REMARK is not.
        return editing && (!m_referral.contains(column) || m_logic.referralOpen());
    });
    for (int m = 0; m < CervixDiagram::kMarkCount; ++m)
        for (int part = 0; part < 3; ++part) {
            // The spin values are read from the logic on every paint, so a value the logic changes
            // appears here.
            m_marks[m][part]->setValue(m_logic.markValue(Mark(m), part));
            m_marks[m][part]->setEnabled(editing);
            setEditColor(m_marks[m][part], editing);
        }
    m_example->setEnabled(editing);
    m_population->setEnabled(editing);
    m_area->setEnabled(editing);
    // The facility, area names, position and HPV line are computed by the logic and only copied
    // here.
    m_hospital->setText(m_logic.text(via::HOSPITAL_NAME));
    const QString names[3] = {m_logic.tumbon(), m_logic.amphor(), m_logic.changwat()};
    for (int i = 0; i < 3; ++i)
        m_areaNames[i]->setText(names[i]);
    m_position->setText(m_logic.text(via::PERFORM_POS_OTHER));
    m_hpvLine->setText(m_logic.hpvLine());
    m_hpvLine->setVisible(!m_logic.hpvLine().isEmpty());
    m_plate->update();
}

// ---- events ----

bool ViaForm::eventFilter(QObject* watched, QEvent* event) {
    // enterAge runs when the focus arrives, before the base class handles the event.
    if (event->type() == QEvent::FocusIn && watched == m_boxes.field(via::AGE))
        m_logic.enterAge();
    return RecordForm::eventFilter(watched, event);
}

// A box is left, once: a date is read, then its rule runs.
void ViaForm::leave(QWidget* w) {
    auto* e = qobject_cast<QLineEdit*>(w);
    // Only line edits have leave rules, and they run only while adding or editing.
    if (!e || !m_logic.editing())
        return;
    const QString column = m_boxes.columnOf(w);
    // The rule's answer decides the next focus. refresh follows only when the guard let the rule
    // run this time.
    const bool ran = m_leaveGuard.run([&] { moveFocus(m_logic.leaveBox(column, e->text()), w); });
    if (ran)
        refresh();
}

void ViaForm::moveFocus(ViaFormLogic::Focus focus, QWidget* left) {
    QWidget* target = nullptr;
    switch (focus) {
        // Stay returns the focus to the box just left; when there is none, nothing moves.
        case ViaFormLogic::Focus::Stay:
            target = left;
            break;
        case ViaFormLogic::Focus::Day:
            target = m_boxes.field(via::BIRTH_DAY);
            break;
        case ViaFormLogic::Focus::Month:
            target = m_boxes.field(via::BIRTH_MONTH);
            break;
        case ViaFormLogic::Focus::Telephone:
            target = m_boxes.field(via::TEL_NO);
            break;
        case ViaFormLogic::Focus::None:
            return;
    }
    // The focus is deferred to the event loop so it does not fight the focus change that caused
    // the leave.
    if (target)
        QTimer::singleShot(0, target, [target] { target->setFocus(); });
}

void ViaForm::chose(const QString& column, const QString& code) {
    // The code is stored first, so the rule that follows reads the choice just made.
    m_logic.setText(column, code);
    // Only these five lookups have rules; a choice in the status, Pap result or diagnosis combo is
    // only stored.
    if (column == via::TITLE_CODE)
        m_logic.leaveTitle();
    else if (column == via::PERFORM_CODE)
        m_logic.leavePerformer();
    else if (column == via::REFER_TO_HOS)
        m_logic.leaveReferHospital();
    else if (column == via::DIAG_HOS)
        m_logic.leaveDiagHospital();
    else if (column == via::VIA_SUM)
        m_logic.leaveSummary();
}

void ViaForm::command(int c) {
    switch (Command(c)) {
        // Add opens the first page and puts the focus on the document number after its own
        // refresh, so it returns without the refresh at the end.
        case Command::Add:
            m_logic.add();
            m_pages->setCurrentIndex(0);
            refresh();
            m_boxes.field(via::VIA_NO)->setFocus();
            return;
        case Command::Close:
            // Closing rejects the dialog, so no refresh follows.
            reject();
            return;
        case Command::Print:
            // Printing changes no state, but it still falls through to the refresh.
            m_logic.print();
            break;
        default:
            // Edit, Delete, Save, Cancel and Find go through the base class's entryCommand.
            entryCommand(Command(c));
            break;
    }
    refresh();
}

}  // namespace velmora
