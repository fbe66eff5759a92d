// The Pap smear request form: tool bar, header and identity, the two address tabs, the
// screening reason, earlier VIA and specimens, the five clinical pages, the smear-taker strip
// and the status bar, all showing RequestFormLogic and forwarding what the user does to it.
#pragma once

#include "platform/ui/RecordFormOf.h"
#include "requests/RequestFormLogic.h"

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

class RequestForm : public RecordFormOf<RequestFormLogic> {
    Q_OBJECT
public:
    RequestForm(DataModule& dm, Interaction& ui, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void command(int c) override;
    void paint() override;
    void leave(QWidget* w) override;

private:
    QWidget* buildToolBar();
    QWidget* buildHeader();
    QWidget* buildAddressTabs();
    QWidget* buildLeftPanel();
    QWidget* buildPages();
    QWidget* buildPerformerStrip();
    QWidget* buildPage(const QString& banner, QWidget* body);

    QPlainTextEdit* memo(const QString& column);
    QButtonGroup* choiceGroup(QWidget* box, const QStringList& captions,
                              Qt::Orientation orientation);

    void moveFocus(RequestFormLogic::Focus focus);
    void fillCombos();

    DataModule& m_dm;
    QComboBox *m_title = nullptr, *m_unit = nullptr, *m_performer = nullptr, *m_reason = nullptr;
    QPushButton *m_unitRegister = nullptr, *m_copyPermanent = nullptr, *m_copyLaw = nullptr;
    QPushButton *m_areaButton = nullptr, *m_lawAreaButton = nullptr;
    QPushButton *m_popPick = nullptr, *m_popMake = nullptr;
    QLabel* m_popBadge = nullptr;
    QLabel* m_hpvLine = nullptr;
    QLineEdit *m_unitNameWithProvince = nullptr, *m_position = nullptr;
    QLineEdit* m_areaNames[6] = {};
    QTabWidget* m_addressTabs = nullptr;
    QStackedWidget* m_pages = nullptr;
    QButtonGroup* m_pageButtons = nullptr;
    RequestItemGrid* m_grids[RequestItems::kListCount] = {};
};

}  // namespace velmora
