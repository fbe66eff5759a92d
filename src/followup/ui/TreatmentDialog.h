// The treatment/follow-up dialog ("เพิ่มรายการติดตาม", "แก้ไขรายการติดตาม") of the follow-up form:
// diagnosis, where or how the woman was treated, the treatment methods, pathology and result,
// over the form logic's current pap_activity row and its methods (TreatmentDialogLogic).
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QRadioButton;
class QTableWidget;

namespace velmora {

class DataModule;
class FollowUpFormLogic;
class TreatmentDialogLogic;

class TreatmentDialog : public QDialog {
public:
    // Built over `form`'s started activity; save runs the checks and writes the activity with its
    // methods, cancel and close only refresh the form's lists.
    TreatmentDialog(DataModule& dm, FollowUpFormLogic& form, const QString& title,
                    QWidget* parent = nullptr);

private:
    // The place, the facility and the methods of the kind the logic shows.
    void showMethods();

    DataModule& m_dm;
    TreatmentDialogLogic& m_entry;
    QRadioButton *m_atFacility = nullptr, *m_otherwise = nullptr;
    QComboBox* m_facility = nullptr;
    QLabel* m_methodCaption = nullptr;
    QTableWidget* m_methods = nullptr;
};

}  // namespace velmora
