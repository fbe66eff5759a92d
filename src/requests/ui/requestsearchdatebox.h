// A date box of the search dialogs: typed and shown as dd/mm/yyyy with the Buddhist-era year.
#pragma once

#include <QDate>
#include <QLineEdit>

namespace velmora {

class SearchDateBox : public QLineEdit {
    Q_OBJECT
public:
    explicit SearchDateBox(QWidget* parent = nullptr);

    QDate date() const { return m_date; }
    void setDate(const QDate& date);

private:
    // Leaving the box takes a well-formed date; anything else brings the last date back.
    void takeText();
    QDate m_date;
};

}  // namespace velmora
