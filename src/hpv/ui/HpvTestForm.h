// The HPV DNA test form: tool bar, the woman's identity, the collection at the unit, the
// laboratory's part with the overall result, the next step in a coloured band and the status bar,
// all showing HpvTestFormLogic and forwarding what the user does to it.
#pragma once

#include "hpv/HpvTestFormLogic.h"
#include "platform/ui/RecordFormOf.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velmora {

class HpvTestForm : public RecordFormOf<HpvTestFormLogic> {
    Q_OBJECT
public:
    HpvTestForm(DataModule& dm, Interaction& ui, QWidget* parent = nullptr);

    QLabel* stepBand() const { return m_step; }
    QLabel* resultLabel() const { return m_result; }
    QCheckBox* invalidBox() const { return m_invalid; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void command(int c) override;
    void paint() override;
    void leave(QWidget* w) override;
    void chose(const QString& column, const QString& code) override;

private:
    QWidget* buildIdentity();
    QWidget* buildCollection();
    QWidget* buildLaboratory();
    QComboBox* lookup(const QString& column);
    void moveFocus(HpvTestFormLogic::Focus focus, QWidget* left);
    void fillCombos();

    DataModule& m_dm;
    QStringList m_collection, m_laboratory;  // the columns of each part
    QLineEdit *m_trNo = nullptr, *m_areaNames[3] = {}, *m_labName = nullptr;
    QPushButton *m_population = nullptr, *m_area = nullptr, *m_pickLab = nullptr;
    QCheckBox* m_invalid = nullptr;
    QLabel *m_result = nullptr, *m_step = nullptr;
};

}  // namespace velmora
