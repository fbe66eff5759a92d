// Treatment, referral and follow-up of one woman after screening: the form that chooses her and
// lists her referrals and activities, and the logic of its two dialogs — the referral (where she
// is sent and why) and the treatment/follow-up (diagnosis, where or how she was treated, the
// treatment methods, pathology and result). Rows belong to the woman through her national ID.
#pragma once

#include "platform/RecordBuffer.h"
#include "records/DataModule.h"
#include "records/RecordViews.h"

#include <QDate>
#include <QString>
#include <QVariantMap>
#include <QVector>

namespace velmora {

class Interaction;

// The referral dialog over the form's current refer_tran row.
class ReferralDialogLogic {
public:
    ReferralDialogLogic(DataModule& dm, Interaction& ui, RecordBuffer& row);

    QString text(const QString& column) const { return m_row.text(column); }
    void setText(const QString& column, const QString& text);
    bool setDateText(const QString& text);  // "วันที่ส่งต่อ"; the age follows it
    void leaveHospital();                   // REFER_TO_HOS_NAME
    void leaveReason();                     // REASON_NAME
    void leavePatent();                     // PATENT_NAME
    // The save checks; true: the dialog closes with OK (the form writes the row).
    bool save();

private:
    ReferralView referral() { return ReferralView(m_row); }

    DataModule& m_dm;
    Interaction& m_ui;
    RecordBuffer& m_row;
};

// The treatment/follow-up dialog over the form's current pap_activity row and its method rows.
class TreatmentDialogLogic {
public:
    enum Methods { Facility, Other };  // SELECT_FLAG "1" and "2" of the FU rows

    TreatmentDialogLogic(DataModule& dm, Interaction& ui, RecordBuffer& row);

    // On showing: both method lists of the activity, then the place rule.
    void open(bool editing);
    bool editing() const { return m_editing; }

    QString text(const QString& column) const { return m_row.text(column); }
    void setText(const QString& column, const QString& text);
    bool setDateText(const QString& text);  // "วันที่ได้รับการรักษา"
    // HOS_FLAG "H" or "O", and the place rule that follows it.
    void setPlace(const QString& flag);
    Methods shownMethods() const;
    QString methodCaption() const;
    // The shown methods' column title and the code list their drop-downs offer.
    QString methodTitle() const;
    CodeListId methodCodes() const;
    bool facilityOpen() const;

    // The method rows of the shown list.
    qsizetype methodCount(Methods list) const { return m_methods[list].size(); }
    QString methodCode(Methods list, qsizetype row) const;
    QString methodDesc(Methods list, qsizetype row) const;
    QString methodNote(Methods list, qsizetype row) const;
    void addMethod();
    void setMethodCode(qsizetype row, const QString& code);
    void setMethodNote(qsizetype row, const QString& note);
    bool deleteMethod(qsizetype row);

    // Descriptions copied when a list is left.
    void leaveFacility();
    void leaveIcd();
    void leaveMorpho();
    void leaveGrade();
    void leaveResult();

    // The save checks, then the methods and the activity written in one transaction; true when
    // written (the dialog closes).
    bool saveEntry();
    // Everything pending is discarded (cancel, close, and after a save).
    void discard();

private:
    TreatmentView treatment() { return TreatmentView(m_row); }
    TreatmentView treatment() const { return TreatmentView(m_row); }
    void loadMethods();

    DataModule& m_dm;
    Interaction& m_ui;
    RecordBuffer& m_row;
    RowSet m_methods[2];
    bool m_editing = false;
};

// The form: the woman, her lists, and the commands that open the dialogs.
class FollowUpFormLogic {
public:
    static const QString kCaption;

    struct Person {
        QString hn, firstName, lastName, titleCode, idNo, day, month, year;
        QVariant age;
    };

    FollowUpFormLogic(DataModule& dm, Interaction& ui);

    // By a request number (one match at once, else the request search) or by first name (the
    // name search); false when nobody was chosen.
    bool chooseByNumber(const QString& trNo);
    bool chooseByName(const QString& firstName);
    void takeRequest(const QString& trNo);
    void refresh();

    const Person& person() const { return m_person; }
    // Her row in v_all_pt: chosen when there is one.
    bool chosen() const { return !m_view.isEmpty(); }
    QString fullName() const;
    QString age() const;  // empty without a birth year
    QString view(const QString& column) const { return m_view.value(column).toString(); }
    QString requestText(const QString& column) const { return m_request.value(column).toString(); }

    // Her referrals and activities, newest first, with the computed columns full_name, and for
    // activities place and treat.
    const QVector<QVariantMap>& referrals() const { return m_referrals; }
    const QVector<QVariantMap>& activities() const { return m_activities; }

    // Referrals: start an add or edit (the dialog then edits the row), then the dialog's save
    // (its checks, then the row written; false keeps the dialog open) or cancel; delete after a
    // confirmation.
    bool startAddReferral();
    bool startEditReferral(qsizetype row);
    bool saveReferral();
    void cancelReferral();
    bool deleteReferral(qsizetype row);
    ReferralDialogLogic& referralDialog() { return m_referralDialog; }

    // Activities: the dialog writes its rows itself; finishing only refreshes the lists.
    bool startAddActivity();
    bool startEditActivity(qsizetype row);
    void finishActivity();
    bool deleteActivity(qsizetype row);
    TreatmentDialogLogic& treatmentDialog() { return m_treatmentDialog; }

    void history();

    // The registers behind the dialogs' lists, each opened and its list read again afterwards:
    // the local hospitals, and the site code lists REF_RS, PATENT, ICD, MORPHO, RES_GRADE, RESULT
    // and TREAT_FU (with `parent` "1" for facility methods, "2" for the others).
    void defineLocalHospitals();
    void defineCodes(const QString& type, const QString& parent = QString());
    // TREAT_FU of the kind of methods the treatment dialog shows ("1" or "2").
    void defineMethods();

private:
    QVariantMap newRowValues() const;
    // On a file open for reading only: says so, and the command does not start.
    bool refusedForReadOnly();

    DataModule& m_dm;
    Interaction& m_ui;
    Person m_person;
    QVariantMap m_request, m_view;
    QVector<QVariantMap> m_referrals, m_activities;
    RecordBuffer m_referral, m_activity;
    ReferralDialogLogic m_referralDialog;
    TreatmentDialogLogic m_treatmentDialog;
};

}  // namespace velmora
