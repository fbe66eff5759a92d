// A date box shown and typed as dd/mm/yyyy with the Buddhist-era year, with a calendar that
// drops down from its button (or Alt+Down) and heads its pages with Buddhist-era years.
#pragma once

#include <QDate>
#include <QLineEdit>

class QCalendarWidget;
class QComboBox;
class QFrame;
class QSpinBox;

namespace velmora {

class ThaiDateEdit : public QLineEdit {
    Q_OBJECT
public:
    // Starts on today (Clock).
    explicit ThaiDateEdit(QWidget* parent = nullptr);

    QDate date() const { return m_date; }
    void setDate(const QDate& date);

    // The calendar below the box, on the page of the box's date.
    void showPopup();
    QFrame* popup() const { return m_popup; }
    QCalendarWidget* calendar() const { return m_calendar; }
    // The heading of the calendar's page: the month and the Buddhist-era year.
    QComboBox* monthBox() const { return m_month; }
    QSpinBox* yearBox() const { return m_year; }

signals:
    // A date typed and taken, or picked on the calendar.
    void dateChanged(const QDate& date);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Leaving the box takes a well-formed date; anything else brings the last date back.
    void takeText();
    void buildPopup();
    void showPage(int year, int month);  // Christian-era year
    void picked(const QDate& date);

    QDate m_date;
    QFrame* m_popup = nullptr;
    QCalendarWidget* m_calendar = nullptr;
    QComboBox* m_month = nullptr;
    QSpinBox* m_year = nullptr;
};

}  // namespace velmora
