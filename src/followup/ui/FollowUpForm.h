// The treatment/referral/follow-up window, showing FollowUpFormLogic; it opens ReferralDialog and
// TreatmentDialog over the referral or activity it starts.
#pragma once

#include "followup/FollowUpFormLogic.h"
#include "platform/ui/LeaveGuard.h"

#include <QDialog>

class QLineEdit;
class QTableWidget;

namespace velmora {

class FollowUpForm : public QDialog {
public:
    FollowUpForm(DataModule& dm, Interaction& ui, QWidget* parent = nullptr);

    FollowUpFormLogic& logic() { return m_logic; }
    void refresh();
    QLineEdit* papNoBox() const { return m_papNo; }
    QLineEdit* nameBox() const { return m_name; }
    QTableWidget* referrals() const { return m_referrals; }
    QTableWidget* activities() const { return m_activities; }

    // The dialogs over the logic's current rows; true when they closed with a save.
    bool showReferral(const QString& title);
    bool showTreatment(const QString& title);
    // Set by tests: called with each dialog once it is built, instead of running it.
    std::function<bool(QDialog&)> runDialog;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void addReferral();
    void editReferral();
    void addActivity();
    void editActivity();

    DataModule& m_dm;
    Interaction& m_ui;
    FollowUpFormLogic m_logic;
    QLineEdit *m_papNo = nullptr, *m_name = nullptr;
    QLineEdit* m_band[6] = {};
    QTableWidget *m_referrals = nullptr, *m_activities = nullptr;
    LeaveGuard m_leaveGuard;
};

}  // namespace velmora
