// The request view window: a request and its cytology result on two button-style tabs.
#pragma once

#include "requests/RequestViewDialogLogic.h"

#include <QDialog>
#include <QHash>

class QAbstractButton;
class QStackedWidget;
class QWidget;

namespace velmora {

class RequestViewDialog : public QDialog {
    Q_OBJECT
public:
    RequestViewDialog(DataModule& dm, Interaction& ui, QWidget* parent = nullptr);

    void openRequest(const QString& trNo, RequestViewDialogLogic::Mode mode);

    RequestViewDialogLogic& logic() { return m_logic; }
    QAbstractButton* tabButton(int tab) const { return m_tabButtons[tab]; }
    int currentTab() const;
    // The control showing a field's value (tests read its text).
    QWidget* valueWidget(const QString& key) const { return m_valueWidgets.value(key); }

private:
    QWidget* buildPage(const QVector<ViewField>& fields);
    void showValues();

    RequestViewDialogLogic m_logic;
    QAbstractButton* m_tabButtons[2] = {nullptr, nullptr};
    QStackedWidget* m_pages = nullptr;
    QHash<QString, QWidget*> m_valueWidgets;
};

}  // namespace velmora
