// The VIA screening form: the screen logic the widget talks to. One via_tran row is added,
// edited, saved, cancelled, found or deleted here, with the woman's identity tied to her national
// ID (another screening of hers at this site in the same year, the population register, her
// earlier screening), the birth-date and age rules, the lookups that copy names and positions, the
// referral rule and the marks of the cervix diagram.
#pragma once

#include "CervixDiagram.h"
#include "platform/RecordBuffer.h"
#include "records/DataModule.h"
#include "records/IdentityRules.h"
#include "records/RecordViews.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace velmora {

class Interaction;

class ViaFormLogic {
public:
    enum class State { Closed, Browse, Insert, Edit };
    enum class Command { Add, Edit, Delete, Save, Cancel, Find, Close, Print };
    // Where the focus goes after a leave-rule.
    enum class Focus { None, Stay, Day, Month, Telephone };

    static const QString kCaption;

    ViaFormLogic(DataModule& dm, Interaction& ui);

    // On show: the lists of the lookups.
    void open();
    const QVector<LocalHospital>& localHospitals() const { return m_hospitals; }

    State state() const { return m_state; }
    bool editing() const { return m_state == State::Insert || m_state == State::Edit; }
    bool enabled(Command c) const;

    // The row's columns (upper case names); empty without a screening.
    QString text(const QString& column) const;
    QDate date(const QString& column) const;
    // Typed values; nothing changes outside add and edit. ID_NO is kept without its dashes.
    void setText(const QString& column, const QString& text);
    // "dd/mm/yyyy" with a Buddhist-era year; an empty text clears the date. A text that is not a
    // date shows the error box and changes nothing (false).
    bool setDateText(const QString& column, const QString& text);
    QString dateText(const QString& column) const;

    // Computed texts.
    QString fullName() const;
    QString tumbon() const;
    QString amphor() const;
    QString changwat() const;
    // FULL_DESC of the summary in the VIA_SUM list; "Refer" opens the referral controls.
    QString referralStatus() const;
    bool referralOpen() const { return m_referralOpen; }
    QString statusText(int panel) const;  // panels 1 and 2: created, last updated
    // "มีผลตรวจ HPV รอดำเนินการ: …" for a woman whose latest HPV test has an open step.
    const QString& hpvLine() const { return m_hpvLine; }

    // Commands.
    void add();
    bool edit();
    bool saveEntry();
    void cancelEntry();
    bool remove();
    bool find();
    void load(const QString& trNo);
    void print();

    // The ID box: its text colour while typed, and leaving it (Stay: not thirteen digits).
    static bool idTextValid(const QString& digits);
    // The columns typed as dates.
    static const QStringList& dateColumns();
    // The box of `column` is left with `text`: a date is read, then the column's rule runs;
    // where the focus goes next.
    Focus leaveBox(const QString& column, const QString& text);
    Focus leaveIdNo();
    // The service date left: a date more than a year from today is warned of, and the age
    // counted again from the birth year.
    void leaveServiceDate();
    // The population button: her identity from a woman chosen in the register.
    bool pickFromPopulation();
    Focus leaveBirthDayOrMonth();
    Focus leaveBirthYear();
    void enterAge();
    void leaveAge();
    // Lookups left: the copied names and positions; the summary runs the referral rule.
    void leaveTitle();
    void leavePerformer();
    void leaveReferHospital();
    void leaveDiagHospital();
    void leaveSummary();
    // The area picker from the site's area; a chosen code moves the focus to the telephone.
    Focus pickArea();

    // The cervix diagram: each mark's clock, distance and size, and its box on the plate.
    int markValue(CervixDiagram::Mark m, int part) const;  // part 0 clock, 1 distance, 2 size
    void setMarkValue(CervixDiagram::Mark m, int part, int value);
    CervixDiagram::Box markBox(CervixDiagram::Mark m) const;
    // "ดึงค่าผลผิดปกติ": the example of an abnormal finding.
    void abnormalExample();

    // The registers opened from the form; the lists are read again afterwards.
    void defineProviders();
    void defineLocalHospitals();

private:
    void set(const QString& column, const QVariant& value);
    void detectReferral();
    void linkHpvTest();
    // The row through its typed views (nothing reads or writes without a screening).
    ViaView screening() const { return ViaView(m_row); }
    IdentityView woman() { return IdentityView(m_row); }
    IdentityView woman() const { return IdentityView(m_row); }
    void checkPopulation();
    void copyIdentity(const IdentityView& source);
    void ageFromBirthYear();
    void copyHospitalName(const QString& codeColumn, const QString& nameColumn);
    QString markColumn(CervixDiagram::Mark m, int part) const;

    DataModule& m_dm;
    Interaction& m_ui;
    RecordBuffer m_row;
    State m_state = State::Closed;
    bool m_referralOpen = false;
    QString m_hpvLine;
    identity::AgeEntry m_ageEntry;
    QVector<LocalHospital> m_hospitals;
};

}  // namespace velmora
