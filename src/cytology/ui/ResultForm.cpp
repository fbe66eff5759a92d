/*
 * Implements the widget side of the cytology result form. It lays out the request header, the
 * Bethesda panel with its two item grids, and the staff, recommendation and date boxes, and builds
 * every box through the record form base. Edits reach ResultFormLogic through chose, leave, the
 * grids' click and edit signals and the small buttons. Toolbar commands go through command, which
 * ends in afterCommand: that accepts the dialog once the logic asks to close, otherwise repaints
 * and, for a new laboratory result, moves the focus to Cyto No. paint reads texts, visibility and
 * enabled states back from the logic on every refresh.
 */
#include "ResultForm.h"
#include "records/Choices.h"

#include "platform/Interaction.h"
#include "platform/ThaiCalendar.h"
#include "platform/ui/EditColor.h"
#include "platform/ui/EnterMovesFocus.h"
#include "platform/ui/FormParts.h"
#include "records/Schema.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace velmora {

namespace lab = db::pap_lab;
namespace pap = db::pap_tran;

using Command = ResultFormLogic::Command;
using List = BethesdaSelections::List;

namespace {
// The result's two date columns, handed to the record form base.
const QStringList kDateColumns = {lab::RECEIVE_DATE, lab::REPORT_DATE};

}  // namespace

// One item list of the result as a grid: a tick that toggles with one click, the code and its
// description (never edited) and the "other" text edited in place.
class ResultItemGrid : public QTableWidget {
public:
    // Four columns: the tick, the code, the description and the "other" text. The object name
    // tells the limiting-factors grid apart from the category's sub-item grid.
    ResultItemGrid(ResultFormLogic& logic, List list, QWidget* parent)
        : QTableWidget(0, 4, parent), m_logic(logic), m_list(list) {
        setObjectName(list == List::Limits ? QStringLiteral("items_ADEQ_LIM")
                                           : QStringLiteral("items_CATE_2"));
        setHorizontalHeaderLabels({QString(), QStringLiteral("Code"), QStringLiteral("Description"),
                                   QStringLiteral("Other")});
        verticalHeader()->hide();
        // Each row is the font height plus 8 pixels, which leaves room for the check box.
        verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
        horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
        horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
        horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
        // The Other column starts at 150 pixels and can be resized by hand. The description
        // stretches over whatever width is left.
        horizontalHeader()->setSectionResizeMode(3, QHeaderView::Interactive);
        horizontalHeader()->resizeSection(3, 150);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setWordWrap(false);
        // A click on the tick column toggles the item in the logic, but only while editing. The
        // grid is then rebuilt from the logic, so the tick shows what the logic kept, and onChange
        // lets the form update the summary.
        connect(this, &QTableWidget::cellClicked, this, [this](int row, int column) {
            if (column == 0 && m_logic.editing()) {
                m_logic.toggleItem(m_list, row);
                refresh();
                if (onChange)
                    onChange();
            }
        });
        // refresh creates new items, and setItem raises cellChanged. m_filling stops those calls
        // from being written back as edits, so only a typed change in the Other column reaches
        // setItemOther.
        connect(this, &QTableWidget::cellChanged, this, [this](int row, int column) {
            if (!m_filling && column == 3)
                m_logic.setItemOther(m_list, row, item(row, column)->text());
        });
    }

    // Rows, ticks and texts from the logic; editable only in insert and edit.
    void refresh() {
        // Rebuilds every row from the selections. The flag stays set until the end, so no
        // cellChanged raised in between counts as an edit.
        m_filling = true;
        const BethesdaSelections& s = m_logic.selections();
        const bool editable = m_logic.editing();
        const qsizetype rows = s.size(m_list);
        setRowCount(int(rows));
        // While editable the code and description are painted in the title colour.
        const QColor fixed = editable ? palette().color(QPalette::Button) : QColor();
        for (int r = 0; r < rows; ++r) {
            auto* tick = new QTableWidgetItem;
            // The tick item is enabled but not user-checkable, so Qt never toggles it a second
            // time on top of the cellClicked handler.
            tick->setFlags(Qt::ItemIsEnabled);  // the click is handled above, once
            tick->setCheckState(s.ticked(m_list, r) ? Qt::Checked : Qt::Unchecked);
            setItem(r, 0, tick);
            const QString desc = s.desc(m_list, r);
            const QString texts[2] = {s.code(m_list, r), desc};
            for (int c = 0; c < 2; ++c) {
                auto* cell = new QTableWidgetItem(texts[c]);
                cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                // The tooltip carries the whole text, since word wrap is off and long descriptions
                // are cut at the column edge.
                cell->setToolTip(texts[c]);  // long texts show whole as a hint
                if (fixed.isValid())
                    cell->setBackground(fixed);
                setItem(r, c + 1, cell);
            }
            auto* other = new QTableWidgetItem(s.other(m_list, r));
            // Only the Other cell is ever editable, and only in insert or edit. The code and the
            // description stay selectable but fixed.
            other->setFlags(editable ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                                     : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            setItem(r, 3, other);
        }
        // The edit triggers follow the same rule, so a read-only grid cannot start an editor by a
        // key press or a double click.
        setEditTriggers(editable ? QAbstractItemView::AllEditTriggers
                                 : QAbstractItemView::NoEditTriggers);
        setEditColor(this, editable);
        m_filling = false;
    }

    // Called after a tick toggles. Only the sub-item grid is given one, and an empty function is
    // skipped.
    std::function<void()> onChange;

private:
    ResultFormLogic& m_logic;
    List m_list;
    bool m_filling = false;
};

// The panels are built before m_logic.open and fillCombos, because fill finds each combo through
// m_boxes.field, which is filled as the boxes are built. The final refresh paints the empty
// laboratory-mode form.
ResultForm::ResultForm(DataModule& dm, Interaction& ui, QWidget* parent)
    : RecordFormOf(dm, ui, kDateColumns, Command::Edit, parent), m_dm(dm) {
    QVBoxLayout* layout = formLayout();
    layout->addWidget(buildToolBar());
    layout->addWidget(buildHeader());
    layout->addWidget(buildPanel(), 1);

    // Four status panels, matching the logic's statusText panels 0 to 3.
    layout->addWidget(statusPanels(4, 250));

    m_logic.open();
    fillCombos();
    EnterMovesFocus::install(this);
    refresh();
}

QTableWidget* ResultForm::grid(List list) const {
    // m_grids is indexed by the list. Both entries are set while the panel is built.
    return m_grids[list];
}

// ---- building ----

QWidget* ResultForm::buildToolBar() {
    // Each button id is the Command cast to int, and command(int) casts it back.
    return commandBar({{int(Command::Edit), "บันทึกผล/แก้ไข"},
                       {int(Command::Delete), "ลบรายการ"},
                       {int(Command::Save), "เก็บข้อมูล"},
                       {int(Command::Cancel), "ยกเลิก"},
                       {int(Command::Find), "ค้นหารายการ"},
                       {int(Command::Exit), "กลับหน้าจอหลัก"},
                       {int(Command::ShowRequest), "แสดงใบส่งตรวจฯ"},
                       {int(Command::Print), "Cytologic Report"},
                       {int(Command::AddRequest), "บันทึก Pap เอง"},
                       {int(Command::History), "ประวัติรับบริการ"}});
}

QWidget* ResultForm::buildHeader() {
    auto* band = new QGroupBox(this);
    auto* grid = new QGridLayout(band);
    m_papNo = new QLineEdit(band);
    m_papNo->setObjectName(QStringLiteral("papNoBox"));
    m_papNo->setMaxLength(20);
    // The box is 22 digit widths wide, which fits the 20-character limit with some margin.
    m_papNo->setFixedWidth(m_papNo->fontMetrics().horizontalAdvance(QStringLiteral("0")) * 22);
    // The filter lets the form see focus events for this box, and leaves counts it among the boxes
    // that act when left.
    m_papNo->installEventFilter(this);
    auto* findNo = smallButton(QStringLiteral("..."), QStringLiteral("ค้นหา Pap no"), band);
    // The button searches whatever the box holds, even an unchanged text, unlike leaving the box.
    // It also leaves m_searched as it was.
    connect(findNo, &QPushButton::clicked, this, [this] {
        m_logic.findByNumber(m_papNo->text().trimmed());
        afterCommand();
    });
    m_name = new QLineEdit(band);
    m_name->setObjectName(QStringLiteral("nameBox"));
    m_name->setMaxLength(80);
    m_name->installEventFilter(this);
    auto* findName = smallButton(QStringLiteral("..."), QStringLiteral("ค้นหาชื่อ"), band);
    connect(findName, &QPushButton::clicked, this, [this] {
        m_logic.findByName(m_name->text().trimmed());
        afterCommand();
    });
    m_obtain = shownBox(band);
    m_fullName = shownBox(band, 220);
    m_unit = shownBox(band, 220);
    m_age = shownBox(band);
    // The age box fits "000.00" and the obtain-date box fits a short Thai date with a five-digit
    // year, each plus padding.
    m_age->setFixedWidth(m_age->fontMetrics().horizontalAdvance(QStringLiteral("000.00")) + 16);
    m_obtain->setFixedWidth(
        m_obtain->fontMetrics().horizontalAdvance(QStringLiteral("00 พ.ค. 00000")) + 20);

    grid->addWidget(boxLabel(QStringLiteral("Ref.Pap No"), band), 0, 0);
    auto* noRow = new QHBoxLayout;
    noRow->addWidget(m_papNo);
    noRow->addWidget(findNo);
    grid->addLayout(noRow, 0, 1);
    grid->addWidget(boxLabel(QStringLiteral("ชื่อ"), band), 0, 2);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(m_name, 1);
    nameRow->addWidget(findName);
    grid->addLayout(nameRow, 0, 3);
    grid->addWidget(boxLabel(QStringLiteral("Date Obtain"), band), 0, 4);
    grid->addWidget(m_obtain, 0, 5);
    grid->addWidget(boxLabel(QStringLiteral("ชื่อ-นามสกุล"), band), 1, 0);
    grid->addWidget(m_fullName, 1, 1, 1, 1);
    grid->addWidget(boxLabel(QStringLiteral("หน่วยป้ายสเมียร์"), band), 1, 2);
    grid->addWidget(m_unit, 1, 3);
    grid->addWidget(boxLabel(QStringLiteral("Age"), band), 1, 4);
    grid->addWidget(m_age, 1, 5, Qt::AlignLeft);
    // The column holding the name row takes any spare width of the band.
    grid->setColumnStretch(3, 1);
    return band;
}

QPlainTextEdit* ResultForm::memo(const QString& column) {
    return m_boxes.memo(column, 250);
}

QComboBox* ResultForm::lookup(const QString& column) {
    return RecordForm::lookup(column, 18);
}

QGroupBox* ResultForm::choiceGroup(const QString& column, const QString& title,
                                   const QStringList& codes, const QStringList& captions,
                                   Qt::Orientation orientation) {
    // Wraps the base's choiceGroup in a new titled box and turns the orientation into the vertical
    // flag the base takes.
    return RecordForm::choiceGroup(new QGroupBox(title, this), column, codes, captions,
                                   orientation == Qt::Vertical);
}

QWidget* ResultForm::buildAdequacy() {
    auto* column = new QWidget(this);
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(choiceGroup(lab::ADEQUACY, QStringLiteral("Adequacy of specimen"), {"010", "030"},
                             {"010 Satisfactory", "030 Unsatisfactory for evaluation"},
                             Qt::Vertical));
    // The presence group and the reject group share one place in the layout: paint shows exactly
    // one of them, chosen by presenceShown.
    m_presence =
        choiceGroup(lab::ADEQUACY_PRESENCE, QStringLiteral("Presence / Absence"), {"011", "012"},
                    {"011 Presence of endocervical/transformation zone component",
                     "012 Absence of endocervical/transformation zone component"},
                    Qt::Vertical);
    m_reject =
        choiceGroup(lab::ADEQUACY_REJECT, QStringLiteral("Processed / Reject"), {"031", "032"},
                    {"031 Specimen reject/ not processed (See comment)",
                     "032 Specimen processed and examined (See comment)"},
                    Qt::Vertical);
    v->addWidget(m_presence);
    v->addWidget(m_reject);
    auto* limits = new QGroupBox(QStringLiteral("Limiting factors"), column);
    auto* lv = new QVBoxLayout(limits);
    lv->setContentsMargins(4, 2, 4, 4);
    // Limiting factors is stored under its list key so that grid(List::Limits) and paint can find
    // it.
    m_grids[List::Limits] = new ResultItemGrid(m_logic, List::Limits, limits);
    lv->addWidget(m_grids[List::Limits]);
    v->addWidget(limits, 1);
    return column;
}

QWidget* ResultForm::buildCategory() {
    auto* column = new QWidget(this);
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    m_category =
        choiceGroup(lab::CATE, QStringLiteral("General Categorization"), {"100", "200", "300"},
                    {"100 Negative for Intraepithelial Lesion or Malignancy",
                     "200 Epithelial cells abnormalities", "300 Other malignant neoplasms"},
                    Qt::Vertical);
    v->addWidget(m_category);
    auto* items = new ResultItemGrid(m_logic, List::SubItems, column);
    m_grids[List::SubItems] = items;
    // Only this grid refreshes the ticked summary on a click. A tick in the limiting-factors grid
    // shows up nowhere else until the next paint.
    items->onChange = [this] {
        m_ticked->setPlainText(m_logic.selections().resultDisplay().join('\n'));
    };
    // The lambda takes only the new current row from the signal. The hint follows whichever
    // sub-item row is current.
    connect(items, &QTableWidget::currentCellChanged, this,
            [this](int row) { m_hint->setText(m_logic.selections().hint(row)); });
    v->addWidget(items, 1);
    m_hint = new QLabel(column);
    m_hint->setObjectName(QStringLiteral("hint"));
    m_hint->setWordWrap(true);
    v->addWidget(m_hint);
    m_ticked = new QPlainTextEdit(column);
    m_ticked->setObjectName(QStringLiteral("result_disp"));
    m_ticked->setReadOnly(true);
    m_ticked->setFocusPolicy(Qt::NoFocus);
    // Tall enough for four lines of the ticked summary. It is always painted in the read-only
    // colour, since it is only a display.
    m_ticked->setFixedHeight(m_ticked->fontMetrics().height() * 4 + 12);
    setEditColor(m_ticked, false);
    v->addWidget(m_ticked);
    return column;
}

QWidget* ResultForm::buildStaff() {
    // Recommendation and comment on the left, the staff and the report date on the right.
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(boxLabel(QStringLiteral("Recommendation"), box), 0, 0);
    QComboBox* recommend = lookup(lab::RECOMMEND);
    auto* suggest = smallButton(QStringLiteral("คำแนะนำที่ควรให้"), QString(), box);
    // The suggestion is made whatever the recommendation holds, unlike on focus, where only an
    // empty one is filled. afterCommand then repaints.
    connect(suggest, &QPushButton::clicked, this, [this] {
        m_logic.suggestRecommendation();
        afterCommand();
    });
    auto* defineRecom = smallButton(QStringLiteral("กำหนดเพิ่ม"), QString(), box);
    // After a register screen closes, the code lists are read again into the combos and the form
    // is repainted, so new entries can be chosen at once.
    connect(defineRecom, &QPushButton::clicked, this, [this] {
        m_logic.defineRecommendations();
        fillCombos();
        refresh();
    });
    auto* recomRow = new QHBoxLayout;
    recomRow->addWidget(recommend, 1);
    recomRow->addWidget(suggest);
    recomRow->addWidget(defineRecom);
    grid->addLayout(recomRow, 0, 1);
    grid->addWidget(boxLabel(QStringLiteral("Comment"), box), 1, 0, Qt::AlignTop | Qt::AlignRight);
    QPlainTextEdit* comment = memo(lab::COMMENT_DESC);
    grid->addWidget(comment, 1, 1, 3, 1);

    // The three staff rows, each with its combo and its register button, fill grid rows 0 to 2.
    // The report date lands on row 3, the row the loop leaves behind.
    const struct {
        db::Column column;
        const char* caption;
        ResultFormLogic::Staff who;
    } staff[] = {{lab::SCREENER_CODE, "Screener", ResultFormLogic::Staff::Screener},
                 {lab::CYTO_CODE, "Cytotechnologist", ResultFormLogic::Staff::Cyto},
                 {lab::PATHO_CODE, "Pathologist", ResultFormLogic::Staff::Patho}};
    int row = 0;
    for (const auto& s : staff) {
        grid->addWidget(boxLabel(QString::fromLatin1(s.caption), box), row, 2);
        grid->addWidget(lookup(s.column), row, 3);
        auto* define = smallButton(QStringLiteral("กำหนดรายชื่อ"), QString(), box);
        // who is captured by value, so each button opens the register of its own row.
        connect(define, &QPushButton::clicked, this, [this, who = s.who] {
            m_logic.defineStaff(who);
            fillCombos();
            refresh();
        });
        grid->addWidget(define, row, 4);
        ++row;
    }
    grid->addWidget(boxLabel(QStringLiteral("Report Date"), box), row, 2);
    grid->addWidget(dateEdit(lab::REPORT_DATE), row, 3, Qt::AlignLeft);
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(3, 2);
    return box;
}

QWidget* ResultForm::buildPanel() {
    auto* panel = new QGroupBox(QStringLiteral("B e t h e s d a  ' 2 0 0 1"), this);
    auto* v = new QVBoxLayout(panel);
    auto* top = new QHBoxLayout;
    top->addWidget(boxLabel(QStringLiteral("Cyto No"), panel));
    top->addWidget(lineEdit(lab::CYTO_NO, lab::CYTO_NO.width, 110));
    top->addWidget(boxLabel(QStringLiteral("Date Received"), panel));
    top->addWidget(dateEdit(lab::RECEIVE_DATE));
    top->addWidget(boxLabel(QStringLiteral("หน่วยอ่านผลเซลส์วิทยา "), panel));
    // The laboratory appears two ways: a read-only name in laboratory mode, or a combo with its
    // register button in self-read mode. paint shows one or the other.
    m_labName = shownBox(panel, 200);
    top->addWidget(m_labName, 1);
    m_laboratory = lookup(lab::HOSPITAL_LAB_CODE);
    top->addWidget(m_laboratory, 1);
    m_labRegister = smallButton(QStringLiteral("..."), QStringLiteral("ทะเบียนสถานพยาบาล"), panel);
    connect(m_labRegister, &QPushButton::clicked, this, [this] {
        m_logic.defineLaboratories();
        fillCombos();
        refresh();
    });
    top->addWidget(m_labRegister);
    v->addLayout(top);

    auto* middle = new QHBoxLayout;
    middle->addWidget(buildAdequacy(), 2);
    middle->addWidget(buildCategory(), 3);
    v->addLayout(middle, 1);
    v->addWidget(buildStaff());
    return panel;
}

void ResultForm::fillCombos() {
    m_refreshing = true;
    const auto fill = [this](const QString& column, const QString& empty, CodeListId id) {
        fillCombo(qobject_cast<QComboBox*>(m_boxes.field(column)), empty,
                  codeRows(m_dm.codes().list(id), false));
    };
    // The recommendation list passes an empty caption, where the staff lists pass "< Not selected
    // >". The screeners come from the Lab code list.
    fill(lab::RECOMMEND, QString(), CodeListId::Recom);
    fill(lab::SCREENER_CODE, "< Not selected >", CodeListId::Lab);
    fill(lab::CYTO_CODE, "< Not selected >", CodeListId::Cyto);
    fill(lab::PATHO_CODE, "< Not selected >", CodeListId::Patho);
    // The laboratory combo lists the local hospitals instead of a code list, with its own "please
    // choose" caption.
    fillCombo(m_laboratory, "<โปรดเลือก>", hospitalRows(m_dm.localHospitals()));
    m_refreshing = false;
}

void ResultForm::paint() {
    const bool editing = m_logic.editing();
    const bool selfRead = m_logic.mode() == ResultFormLogic::Mode::SelfRead;
    m_obtain->setText(thaiDateShort(m_logic.requestDate(pap::OBTAIN_DATE)));
    // The full name is shown only once a request is loaded, so an empty form shows nothing
    // computed from empty fields.
    m_fullName->setText(m_logic.requestText(pap::TR_NO).isEmpty() ? QString() : m_logic.fullName());
    m_unit->setText(m_logic.requestText(pap::HOSPITAL_NAME));
    m_age->setText(m_logic.requestText(pap::AGE));
    m_labName->setText(m_logic.labNameWithProvince());
    // The mode decides which laboratory widgets show: the name in laboratory mode, the combo and
    // its register button in self-read mode.
    m_labName->setVisible(!selfRead);
    m_laboratory->setVisible(selfRead);
    m_labRegister->setVisible(selfRead);

    const BethesdaSelections& s = m_logic.selections();
    // A box is editable only in insert or edit, and CATE also needs categoryEnabled. For example,
    // while editing with the category disabled, every box but CATE can be typed into.
    m_boxes.refresh([editing, &s](const QString& column) {
        return editing && (column != lab::CATE || s.categoryEnabled());
    });
    // Exactly one of the presence and reject groups is visible at a time.
    m_presence->setVisible(s.presenceShown());
    m_reject->setVisible(!s.presenceShown());
    m_category->setEnabled(s.categoryEnabled());
    for (ResultItemGrid* g : m_grids)
        g->refresh();
    m_ticked->setPlainText(s.resultDisplay().join(QLatin1Char('\n')));
    m_hint->setText(s.hint(m_grids[List::SubItems]->currentRow()));
}

// ---- events ----

bool ResultForm::eventFilter(QObject* watched, QEvent* event) {
    // Entering an empty recommendation while editing fills in the suggestion first. The event
    // still goes on to the base filter.
    if (event->type() == QEvent::FocusIn && watched == m_boxes.field(lab::RECOMMEND) &&
        m_logic.editing() && m_logic.text(lab::RECOMMEND).isEmpty()) {
        m_logic.suggestRecommendation();
        refresh();
    }
    return RecordForm::eventFilter(watched, event);
}

// The two request boxes search when left.
bool ResultForm::leaves(QWidget* w) const {
    return RecordForm::leaves(w) || w == m_papNo || w == m_name;
}

// A box is left, once: the request boxes search, a date is read.
void ResultForm::leave(QWidget* w) {
    const bool requestBox = w == m_papNo || w == m_name;
    const bool ran = m_leaveGuard.run([&] {
        if (requestBox) {
            // Only a changed text searches again: loading drops what has not been saved.
            const QString text = static_cast<QLineEdit*>(w)->text().trimmed();
            // Slot 0 remembers the Pap number's last search and slot 1 the name's.
            QString& searched = m_searched[w == m_papNo ? 0 : 1];
            // For example, leaving the name box twice with "Som" searches only the first time. An
            // empty box never searches and keeps the last text it searched.
            if (!text.isEmpty() && text != searched) {
                searched = text;
                if (w == m_papNo)
                    m_logic.findByNumber(text);
                else
                    m_logic.findByName(text);
            }
            return;
        }
        const QString column = m_boxes.columnOf(w);
        auto* e = qobject_cast<QLineEdit*>(w);
        if (e && m_logic.editing() && m_boxes.isDate(column)) {
            // A bad date keeps the focus on its box, and a good report date moves it to Cyto No.
            // Both moves are queued with singleShot(0), so they run after the current focus change
            // has finished.
            if (!m_logic.setDateText(column, e->text())) {
                QTimer::singleShot(0, w, [w] { w->setFocus(); });
            } else if (column == lab::REPORT_DATE) {
                QWidget* cytoNo = m_boxes.field(lab::CYTO_NO);
                QTimer::singleShot(0, cytoNo, [cytoNo] { cytoNo->setFocus(); });
            }
        }
    });
    // ran is false when the guard did not run the body, and then nothing repaints.
    if (!ran)
        return;
    // A request box goes through afterCommand, which can close a self-read form or focus Cyto No.
    // Other boxes only repaint.
    if (requestBox)
        afterCommand();
    else
        refresh();
}

void ResultForm::chose(const QString& column, const QString& code) {
    // Choices with side effects go through their own setters, such as the descriptions, names and
    // Bethesda state. Any other column is stored as plain text.
    if (column == lab::ADEQUACY)
        m_logic.setAdequacy(code);
    else if (column == lab::CATE)
        m_logic.setCategory(code);
    else if (column == lab::RECOMMEND)
        m_logic.setRecommend(code);
    else if (column == lab::SCREENER_CODE)
        m_logic.setStaff(ResultFormLogic::Staff::Screener, code);
    else if (column == lab::CYTO_CODE)
        m_logic.setStaff(ResultFormLogic::Staff::Cyto, code);
    else if (column == lab::PATHO_CODE)
        m_logic.setStaff(ResultFormLogic::Staff::Patho, code);
    else if (column == lab::HOSPITAL_LAB_CODE)
        m_logic.setLaboratory(code);
    else
        m_logic.setText(column, code);
}

void ResultForm::afterCommand() {
    if (m_logic.closeRequested()) {
        // Accepting makes the registered screen return an answer, which is how the opener learns
        // of a self-read save.
        accept();
        return;
    }
    refresh();
    if (m_logic.state() == ResultFormLogic::State::Insert &&
        m_logic.mode() == ResultFormLogic::Mode::Laboratory && !m_leaveGuard.active()) {
        QWidget* cytoNo = m_boxes.field(lab::CYTO_NO);
        QTimer::singleShot(0, cytoNo, [cytoNo] { cytoNo->setFocus(); });
    }
}

void ResultForm::command(int c) {
    switch (Command(c)) {
        case Command::Cancel:
            m_logic.cancelEntry();
            // The request boxes and the remembered search texts are cleared, so typing the same
            // number again searches again.
            m_papNo->clear();
            m_name->clear();
            m_searched[0].clear();
            m_searched[1].clear();
            break;
        case Command::Exit:
            // Exit rejects the dialog, so the opener gets no answer. It returns before
            // afterCommand.
            reject();
            return;
        case Command::ShowRequest:
            m_logic.viewRequest();
            break;
        case Command::Print:
            // The arguments print returns are not used here.
            m_logic.print();
            break;
        case Command::AddRequest:
            m_logic.addRequest();
            break;
        case Command::History:
            m_logic.history();
            break;
        default:
            // The remaining commands, Edit, Delete, Save and Find, go to entryCommand.
            entryCommand(Command(c));
            break;
    }
    afterCommand();
}

}  // namespace velmora
