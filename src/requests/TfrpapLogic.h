// The Pap smear request form: one pap_tran row with its three item lists, the form's four
// states and enabled commands, add with its numbering, edit with its permission rule, the
// leave-rules of the identity, age, unit and smear-taker boxes, the clinical choice groups,
// save (post_tran) with its checks in their fixed order, cancel, delete and find.
#pragma once

#include "RequestItems.h"
#include "core/datamodule.h"
#include "core/recordbuffer.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>

namespace velmora {

class Interaction;

class TfrpapLogic {
public:
    enum class State { NoRequest, Browse, Add, Edit };
    enum class Command {
        Add,
        Edit,
        Delete,
        Save,
        Cancel,
        Print,
        Find,
        ViewResult,
        Close,
        History,
        SelfRead,
        CopyAddress,
        PopulationPick,
        PopulationMake
    };
    // Boxes that the choice groups open and close.
    enum class Box { PrevPap, Reason, Lmp, LmpYear, ViaDate };
    // Where the focus goes after a leave-rule.
    enum class Focus { Stay, None, BirthDay, BirthMonth, Lmp, LmpYear, Telephone, ReasonGroup };
    // The clinical pages, top to bottom.
    enum Page { PageClinicalDx, PagePertinent, PageContraception, PageTreatment, PageLastPap };

    static const QString kCaption;
    static const QString kCheckupScreening;  // CLINICAL_DX default and the "S" reason

    TfrpapLogic(Tdm& dm, Interaction& ui);

    // On show: the data module's lists, and the unit list when the site records for many units.
    void open();
    void setUnitChoice(bool on) { m_unitChoice = on; }
    bool unitChoice() const { return m_unitChoice; }
    const QVector<LocalHospital>& localHospitals() const { return m_hospitals; }

    State state() const { return m_state; }
    bool editing() const { return m_state == State::Add || m_state == State::Edit; }
    bool enabled(Command c) const;
    // Whether a choice-group box is open (editable).
    bool isOpen(Box box) const;
    int page() const { return m_page; }
    void setPage(int page) { m_page = page; }
    const QString& dupTrNo() const { return m_dupTrNo; }

    // The request row's columns (upper case names); empty without a request.
    QString text(const QString& column) const;
    QVariant value(const QString& column) const;
    QDate date(const QString& column) const;
    // Typed values. Outside add and edit nothing changes.
    void setText(const QString& column, const QString& text);
    // "dd/mm/yyyy" with a Buddhist-era year; an empty text clears the date. A text that is not
    // a date shows the error box and changes nothing (false).
    bool setDateText(const QString& column, const QString& text);
    QString dateText(const QString& column) const;
    void setAgeText(const QString& text);
    QString ageText() const;

    // Computed display texts.
    QString full_name() const;
    QString tumbon() const;
    QString amphor() const;
    QString changwat() const;
    QString law_tumbon() const;
    QString law_amphor() const;
    QString law_changwat() const;
    QString hos_name_cw() const;
    QString statusText(int panel) const;  // panels 0..3

    RequestItems& items() { return m_items; }
    const RequestItems& items() const { return m_items; }
    void setItemTicked(RequestItems::List list, qsizetype row, bool on);
    void toggleItem(RequestItems::List list, qsizetype row);
    void setItemNote(RequestItems::List list, qsizetype row, const QString& note);

    // Commands of the tool bar.
    void add();
    bool edit();
    bool post_tran();
    void cancel_tran();
    bool remove();
    bool find();
    // The main menu's edit entry: find, then edit; false when nothing was chosen (the form is
    // then not shown).
    bool openForEdit();
    // Loads a stored request in browse state with its item lists.
    void load(const QString& trNo);
    // The cytology form's own requests: unit choice on, a new request carrying its number.
    void addManual(const QString& manualNo);
    // After the first save of a new request: the print choice. Printing the form itself
    // belongs to the request-form layouts.
    void print_form();
    // "ดูผลการตรวจ": the request view with only its result tab.
    void view_result();
    // "ประวัติรับบริการ": the client's history by her national ID.
    void history();

    // Leave-rules of the header and identity boxes.
    void leavePapNo();
    void leaveObtainDate();
    static bool idTextValid(const QString& digits);  // the ID box's text colour
    bool leaveIdNo();                                // false: the focus stays
    void leaveTitle();
    Focus leaveBirthDayOrMonth();
    Focus leaveBirthYear();
    void enterAge();
    void leaveAge();
    void leaveUnit();
    void leavePerformer();
    bool valid_pap_no(const QString& papNo, const QString& trNo, const QString& unitCode);
    bool valid_papage(double age) const;

    // Address.
    Focus pickArea(bool registration);
    void copyFromRegistration();  // "Copy จากที่อยู่ทะเบียนบ้าน"
    void copyFromPermanent();  // "Copy จากที่อยู่ถาวร"

    // Clinical choice groups and lists.
    void chooseCheckup(const QString& code);  // "S" or "O"
    void reasonClosedUp(const QString& code);
    Focus chooseLmp(const QString& code);     // "D", "R" or "Y"
    void choosePrevPap(const QString& code);  // "C", "S" or "N"
    void chooseVia(const QString& code);      // "N" or "Y"
    void refresh_components();

    // The registers opened from the form; the lists are read again afterwards.
    void defineReasons();
    void defineSmearTakers();
    void defineLocalHospitals();

private:
    void set(const QString& column, const QVariant& value);  // only when it differs
    void retreive_detail();
    void showAge();  // AGE just received a value: the target-group warning
    void computeAgeFromBirthYear();
    void link_identity();
    int firstFailedCheck();  // 0 when every check passes, else the failed step
    void writeRequest(bool wasNew);

    Tdm& m_dm;
    Interaction& m_ui;
    RecordBuffer m_req;
    RequestItems m_items;
    State m_state = State::NoRequest;
    bool m_unitChoice = false;
    int m_page = PageClinicalDx;
    int m_ageOnEnter = 0;
    QString m_dupTrNo;
    QVector<LocalHospital> m_hospitals;
    struct AgeBand {
        double from, to;
    };
    QVector<AgeBand> m_ageBands;
};

}  // namespace velmora
