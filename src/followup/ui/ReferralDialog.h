// The referral dialog ("เพิ่มรายการส่งต่อ", "แก้ไขรายการส่งต่อ") of the follow-up form: where the
// woman is sent and why, over the form logic's current refer_tran row (ReferralDialogLogic).
#pragma once

#include <QDialog>

namespace velmora {

class DataModule;
class FollowUpFormLogic;

class ReferralDialog : public QDialog {
public:
    // Built over `form`'s started referral; save runs its checks and writes the row, cancel and
    // close discard it.
    ReferralDialog(DataModule& dm, FollowUpFormLogic& form, const QString& title,
                   QWidget* parent = nullptr);
};

}  // namespace velmora
