// The Pap smear request form: tool bar, header and identity, the two address tabs, the
// screening reason, earlier VIA and specimens, the five clinical pages, the smear-taker strip
// and the status bar, all showing RequestFormLogic and forwarding what the user does to it.
#pragma once

#include "core/ui/LeaveGuard.h"
#include "core/ui/RecordFields.h"
#include "requests/RequestFormLogic.h"

#include <QDialog>
#include <QHash>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;

namespace velmora {

class RequestItemGrid;

class RequestForm : public QDialog {
    Q_OBJECT
public:
    RequestForm(DataModule& dm, Interaction& ui, QWidget* parent = nullptr);

    RequestFormLogic& logic() { return m_logic; }
    // Repaints every control from the logic.
    void refresh();
    QPushButton* commandButton(RequestFormLogic::Command c) const {
        return m_commands.value(int(c));
    }
    QWidget* field(const QString& column) const { return m_boxes.field(column); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* buildToolBar();
    QWidget* buildHeader();
    QWidget* buildAddressTabs();
    QWidget* buildLeftPanel();
    QWidget* buildPages();
    QWidget* buildPerformerStrip();
    QWidget* buildPage(const QString& banner, QWidget* body);

    QLineEdit* lineEdit(const QString& column, int maxLength, int width = 0);
    QLineEdit* dateEdit(const QString& column);
    QPlainTextEdit* memo(const QString& column);
    QButtonGroup* choiceGroup(QWidget* box, const QStringList& captions,
                              Qt::Orientation orientation);

    void command(RequestFormLogic::Command c);
    void leave(QWidget* w);
    void moveFocus(RequestFormLogic::Focus focus);
    void fillCombos();

    DataModule& m_dm;
    RequestFormLogic m_logic;
    QHash<int, QPushButton*> m_commands;
    RecordFields m_boxes;
    QComboBox *m_title = nullptr, *m_unit = nullptr, *m_performer = nullptr, *m_reason = nullptr;
    QPushButton *m_unitRegister = nullptr, *m_copyPermanent = nullptr, *m_copyLaw = nullptr;
    QPushButton *m_areaButton = nullptr, *m_lawAreaButton = nullptr, *m_save = nullptr;
    QPushButton *m_popPick = nullptr, *m_popMake = nullptr;
    QLabel* m_popBadge = nullptr;
    QLineEdit *m_unitNameWithProvince = nullptr, *m_position = nullptr;
    QLineEdit* m_areaNames[6] = {};
    QTabWidget* m_addressTabs = nullptr;
    QStackedWidget* m_pages = nullptr;
    QButtonGroup* m_pageButtons = nullptr;
    RequestItemGrid* m_grids[RequestItems::kListCount] = {};
    QLabel* m_status[4] = {};
    bool m_refreshing = false;
    LeaveGuard m_leaveGuard;
};

}  // namespace velmora
