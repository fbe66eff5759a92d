/*
 * A masked line edit keeps the last accepted date in m_date. takeText parses the text on
 * editingFinished and either adopts the date, emitting dateChanged only when it differs, or
 * rewrites the box from m_date. The calendar popup is built on the first showPopup. Its month
 * combo and Buddhist-era year spin box steer the calendar's page, and showPage mirrors page
 * changes back into them. Picking a day hides the popup, sets the date and returns focus to the
 * box.
 */
#include "ThaiDateEdit.h"

#include "platform/Clock.h"
#include "platform/Errors.h"
#include "platform/ThaiCalendar.h"

#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora {

namespace {
// A Buddhist-era year is the Christian year plus this, e.g. 2024 is shown as 2567.
constexpr int kBuddhistEra = 543;
}

ThaiDateEdit::ThaiDateEdit(QWidget* parent) : QLineEdit(parent) {
    // Each 0 is an optional digit, and unfilled positions show as underscores.
    setInputMask(QStringLiteral("00/00/0000;_"));
    QAction* drop = addAction(style()->standardIcon(QStyle::SP_ArrowDown), TrailingPosition);
    drop->setToolTip(QStringLiteral("ปฏิทิน"));
    // The box is as wide as a sample one digit longer than the mask, plus 40 pixels that leave
    // room for the trailing calendar button.
    setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 40);
    connect(drop, &QAction::triggered, this, &ThaiDateEdit::showPopup);
    connect(this, &QLineEdit::editingFinished, this, &ThaiDateEdit::takeText);
    setDate(Clock::today());
}

void ThaiDateEdit::setDate(const QDate& date) {
    m_date = date;
    setText(thaiDateText(date));
}

void ThaiDateEdit::takeText() {
    // A ConversionError and an invalid date both fall through to setDate(m_date), which puts the
    // last accepted date back in the box.
    try {
        const QDate typed = parseThaiDate(text()).date();
        if (typed.isValid()) {
            // The comparison is made before setDate overwrites m_date.
            const bool changed = typed != m_date;
            setDate(typed);
            if (changed)
                emit dateChanged(typed);
            return;
        }
    } catch (const ConversionError&) {
    }
    setDate(m_date);
}

void ThaiDateEdit::keyPressEvent(QKeyEvent* event) {
    // Alt+Down opens the calendar; every other key, plain Down included, goes to the line edit.
    if (event->key() == Qt::Key_Down && event->modifiers() & Qt::AltModifier) {
        showPopup();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void ThaiDateEdit::buildPopup() {
    m_popup = new QFrame(this, Qt::Popup);
    m_popup->setFrameShape(QFrame::StyledPanel);
    auto* previous = new QToolButton(m_popup);
    previous->setArrowType(Qt::LeftArrow);
    auto* next = new QToolButton(m_popup);
    next->setArrowType(Qt::RightArrow);
    m_month = new QComboBox(m_popup);
    for (int m = 1; m <= 12; ++m)
        m_month->addItem(thaiMonthName(m));
    // The calendar's own heading would show the Christian-era year: its page is chosen here.
    m_year = new QSpinBox(m_popup);
    // Years 2443 to 2743 in the Buddhist era, i.e. 1900 to 2200.
    m_year->setRange(QDate(1900, 1, 1).year() + kBuddhistEra, 2200 + kBuddhistEra);
    m_calendar = new QCalendarWidget(m_popup);
    m_calendar->setNavigationBarVisible(false);
    m_calendar->setLocale(QLocale(QLocale::Thai, QLocale::Thailand));
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setGridVisible(true);

    auto* heading = new QHBoxLayout;
    heading->addWidget(previous);
    heading->addWidget(m_month, 1);
    heading->addWidget(m_year);
    heading->addWidget(next);
    auto* layout = new QVBoxLayout(m_popup);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(heading);
    layout->addWidget(m_calendar);

    connect(previous, &QToolButton::clicked, m_calendar, &QCalendarWidget::showPreviousMonth);
    connect(next, &QToolButton::clicked, m_calendar, &QCalendarWidget::showNextMonth);
    connect(m_calendar, &QCalendarWidget::currentPageChanged, this, &ThaiDateEdit::showPage);
    // The combo's index is 0-based, so index 0 opens January; the spin box value is turned back
    // into the Christian era, e.g. 2567 opens 2024.
    connect(m_month, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_calendar->setCurrentPage(m_year->value() - kBuddhistEra, index + 1);
    });
    connect(m_year, &QSpinBox::valueChanged, this, [this](int year) {
        m_calendar->setCurrentPage(year - kBuddhistEra, m_month->currentIndex() + 1);
    });
    connect(m_calendar, &QCalendarWidget::clicked, this, &ThaiDateEdit::picked);
    connect(m_calendar, &QCalendarWidget::activated, this, &ThaiDateEdit::picked);
}

// The blockers stop the two boxes from calling setCurrentPage again while they are set to follow
// the page.
void ThaiDateEdit::showPage(int year, int month) {
    const QSignalBlocker blockMonth(m_month);
    const QSignalBlocker blockYear(m_year);
    m_month->setCurrentIndex(month - 1);
    m_year->setValue(year + kBuddhistEra);
}

void ThaiDateEdit::showPopup() {
    takeText();  // a date typed but not yet taken opens its own page
    if (!m_popup)
        buildPopup();
    const QDate shown = m_date.isValid() ? m_date : Clock::today();
    m_calendar->setSelectedDate(shown);
    m_calendar->setCurrentPage(shown.year(), shown.month());
    // currentPageChanged fires only when the page changes, so the boxes are filled here as well,
    // for a popup that reopens on the page it already shows.
    showPage(shown.year(), shown.month());
    m_popup->adjustSize();
    // A Qt::Popup is a top-level window, so it is placed in global coordinates, just below the
    // box.
    m_popup->move(mapToGlobal(QPoint(0, height())));
    m_popup->show();
    m_calendar->setFocus();
}

void ThaiDateEdit::picked(const QDate& date) {
    m_popup->hide();
    const bool changed = date != m_date;
    setDate(date);
    setFocus();
    if (changed)
        emit dateChanged(date);
}

}  // namespace velmora
