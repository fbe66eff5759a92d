// The Pap smear request form: the screen logic the widget talks to. It holds the form's
// state and enabled commands, add with its numbering, edit with its permission rule, cancel,
// find, the unit and smear-taker rules and the address buttons, and is composed of parts with
// one job each: identity and age rules, clinical choice groups, item lists, save and delete.
#pragma once

#include "RequestChoiceRules.h"
#include "RequestIdentityRules.h"
#include "RequestItems.h"
#include "RequestRecord.h"
#include "RequestSaving.h"
#include "records/DataModule.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>

namespace velmora {

class Interaction;

class RequestFormLogic {
public:
    using State = RequestRecord::State;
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
    using Box = RequestBox;
    using Focus = RequestFocus;
    // The clinical pages, top to bottom.
    enum Page { PageClinicalDx, PagePertinent, PageContraception, PageTreatment, PageLastPap };

    static const QString kCaption;
    static inline const QString& kCheckupScreening = RequestChoiceRules::kCheckupScreening;

    RequestFormLogic(DataModule& dm, Interaction& ui);

    // On show: the data module's lists, and the unit list when the site records for many units.
    void open();
    bool unitChoice() const { return m_unitChoice; }
    const QVector<LocalHospital>& localHospitals() const { return m_hospitals; }

    // The parts: identity and age rules, clinical choice groups, item lists, save and delete.
    RequestIdentityRules& identity() { return m_identity; }
    RequestChoiceRules& choices() { return m_choices; }
    const RequestChoiceRules& choices() const { return m_choices; }

    State state() const { return m_record.state(); }
    bool editing() const { return m_record.editing(); }
    bool enabled(Command c) const;
    int page() const { return m_page; }
    void setPage(int page) { m_page = page; }
    const QString& dupTrNo() const { return m_saving.dupTrNo(); }

    // The request row's columns (upper case names); empty without a request.
    QString text(const QString& column) const { return m_record.text(column); }
    QVariant value(const QString& column) const { return m_record.value(column); }
    QDate date(const QString& column) const { return m_record.date(column); }
    // Typed values. Outside add and edit nothing changes. ID_NO is kept as its digits.
    void setText(const QString& column, const QString& text);
    // "dd/mm/yyyy" with a Buddhist-era year; an empty text clears the date. A text that is not
    // a date shows the error box and changes nothing (false).
    bool setDateText(const QString& column, const QString& text);
    QString dateText(const QString& column) const;
    void setAgeText(const QString& text);
    QString ageText() const;

    // Computed display texts.
    QString fullName() const;
    QString tumbon() const;
    QString amphor() const;
    QString changwat() const;
    QString registeredTumbon() const;
    QString registeredAmphor() const;
    QString registeredChangwat() const;
    QString unitNameWithProvince() const;
    QString statusText(int panel) const;  // panels 0..3

    RequestItems& items() { return m_items; }
    const RequestItems& items() const { return m_items; }
    void setItemTicked(RequestItems::List list, qsizetype row, bool on);
    void toggleItem(RequestItems::List list, qsizetype row);
    void setItemNote(RequestItems::List list, qsizetype row, const QString& note);

    // Commands of the tool bar.
    void add();
    bool edit();
    bool saveEntry();
    void cancelEntry();
    bool remove();
    bool find();
    // The main menu's edit entry: find, then edit; false when nothing was chosen (the form is
    // then not shown).
    bool openForEdit();
    // Loads a stored request in browse state with its item lists.
    void load(const QString& trNo);
    // The cytology form's own requests: unit choice on, a new request carrying its number.
    void addManual(const QString& manualNo);
    // A triage smear for HPV test `hpvTrNo`: a new request for her, the test named, the reason
    // "ตรวจคัดแยกหลังพบเชื้อ HPV" chosen and her links looked up as for a typed ID.
    void addForHpvTriage(const QString& hpvTrNo);
    // After the first save of a new request: the print choice. Printing the form itself
    // belongs to the request-form layouts.
    void printForm();
    // "ดูผลการตรวจ": the request view with only its result tab.
    void viewResult();
    // "ประวัติรับบริการ": the client's history by her national ID.
    void history();
    // "บันทึกอ่านเซลล์เอง": a request without a result is handed to the cytology result form in
    // self-read mode with the reading unit's own number; false when refused or not asked.
    bool selfRead();

    // Leaving the ID box: its rules and links (RequestIdentityRules::leaveIdNo); when the user
    // chose to see her other request of the year, the new one is dropped and that one loaded.
    // False: the focus stays.
    bool leaveIdNo();
    // The badge "*เป็นประชากรในพื้นที่*".
    bool isPopulationMember() const { return m_identity.isPopulationMember(); }
    // "มีผลตรวจ HPV รอดำเนินการ: …" for a woman whose latest HPV test has an open step.
    const QString& hpvLine() const { return m_identity.hpvLine(); }
    // "แสดงข้อมูลประชากรในพื้นที่ที่บันทึกไว้": her identity from a woman chosen in the register.
    bool pickFromPopulation();
    // "กำหนดให้เป็นประชากรในพื้นที่": the request's woman written into the register at once.
    void makePopulationMember();

    // Leave-rules of the header, unit and smear-taker boxes.
    void leavePapNo();
    void leaveUnit();
    void leavePerformer();

    // Address.
    Focus pickArea(bool registration);
    void copyFromRegistration();  // "Copy จากที่อยู่ทะเบียนบ้าน"
    void copyFromPermanent();  // "Copy จากที่อยู่ถาวร"

    // The registers opened from the form; the lists are read again afterwards.
    void defineReasons();
    void defineSmearTakers();
    void defineLocalHospitals();

private:
    void set(const QString& column, const QVariant& value) { m_record.set(column, value); }
    void retrieveDetail();

    DataModule& m_dm;
    Interaction& m_ui;
    RequestRecord m_record;
    RequestItems m_items;
    RequestIdentityRules m_identity;
    RequestChoiceRules m_choices;
    RequestSaving m_saving;
    bool m_unitChoice = false;
    int m_page = PageClinicalDx;
    QVector<LocalHospital> m_hospitals;
};

}  // namespace velmora
