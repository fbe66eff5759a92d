// The HPV DNA test form: the screen logic the widget talks to. One hpv_tran row is added, edited,
// saved, cancelled, found or deleted here: the woman's identity tied to her national ID (another
// test of hers in the same year, the population register, her earlier records) under the same
// birth-date and age rules as the other forms, the collection at the unit, the laboratory's three
// channels with the overall result they give, and the next step the triage rule gives.
#pragma once

#include "platform/RecordBuffer.h"
#include "records/DataModule.h"
#include "records/HpvTriage.h"
#include "records/IdentityRules.h"
#include "records/Schema.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace velmora {

class Interaction;

class HpvTestFormLogic {
public:
    enum class State { Closed, Browse, Insert, Edit };
    enum class Command { Add, Edit, Delete, Save, Cancel, Find, Close, Letter, TriageSmear };
    // Where the focus goes after a leave-rule.
    enum class Focus { None, Stay, Day, Month, Telephone };

    static const QString kCaption;

    HpvTestFormLogic(DataModule& dm, Interaction& ui);

    // On show: the lists of the lookups.
    void open();

    State state() const { return m_state; }
    bool editing() const { return m_state == State::Insert || m_state == State::Edit; }
    bool enabled(Command c) const;
    // The collection part is typed at the collecting unit: a new test or one of this site's.
    bool collectionPartEnabled() const;
    // The laboratory part is typed at a laboratory (ORG_LAB "Y") or when the test's laboratory
    // is this site.
    bool laboratoryPartEnabled() const;

    // The row's columns (upper case names); empty without a test.
    QString text(const QString& column) const;
    QDate date(const QString& column) const;
    // Typed values; nothing changes outside add and edit. ID_NO is kept without its dashes; a
    // channel takes "P", "N" or nothing.
    void setText(const QString& column, const QString& text);
    // "dd/mm/yyyy" with a Buddhist-era year; an empty text clears the date. A text that is not a
    // date shows the error box and changes nothing (false).
    bool setDateText(const QString& column, const QString& text);
    QString dateText(const QString& column) const;
    // The laboratory could not read the sample (RESULT "INV" whatever the channels say).
    bool invalidSample() const { return m_invalid; }
    void setInvalidSample(bool invalid);

    // Computed texts.
    QString fullName() const;
    QString tumbon() const;
    QString amphor() const;
    QString changwat() const;
    QString laboratoryName() const;
    hpv::Result result() const;
    QString resultText() const;
    // The next step and its day: stored for a test on show, worked out afresh while typed.
    hpv::NextStep nextStep() const;
    QString nextStepText() const;  // "ส่งตรวจ Colposcopy ภายใน 24 เม.ย. 2567"
    hpv::StepTone nextStepTone() const;
    QString statusText(int panel) const;  // panels 1 and 2: created, last updated

    // Commands.
    void add();
    bool edit();
    bool saveEntry();
    void cancelEntry();
    bool remove();
    bool find();
    void load(const QString& trNo);
    // The letter to the woman, previewed.
    void printLetter();
    // "ส่งตรวจ Pap smear คัดแยก": the request form for her, the test named and its reason set.
    void orderTriageSmear();

    // The ID box: its text colour while typed, and leaving it (Stay: not thirteen digits).
    static bool idTextValid(const QString& digits);
    // The columns typed as dates.
    static const QStringList& dateColumns();
    // The box of `column` is left with `text`: a date is read, then the column's rule runs;
    // where the focus goes next.
    Focus leaveBox(const QString& column, const QString& text);
    Focus leaveIdNo();
    // The collection date left: a date more than a year from today is warned of, and the age
    // counted again from the birth year.
    void leaveCollectDate();
    bool pickFromPopulation();
    Focus leaveBirthDayOrMonth();
    Focus leaveBirthYear();
    void enterAge();
    void leaveAge();
    void leaveTitle();
    // The laboratory chosen from the hospital register.
    bool pickLaboratory();
    void leaveLaboratory();
    Focus pickArea();

private:
    void set(const QString& column, const QVariant& value);
    void checkPopulation();
    void copyIdentity(const db::Table& table, const QVariantMap& source);
    void ageFromBirthYear();
    identity::BirthDate birthDate() const;
    void refreshFacts();
    bool checkBeforeSave();

    DataModule& m_dm;
    Interaction& m_ui;
    RecordBuffer m_row;
    State m_state = State::Closed;
    bool m_invalid = false;
    identity::AgeEntry m_ageEntry;
    QString m_laboratoryName;
    // What the rule reads besides the row, as the database held it when the test was shown.
    hpv::TestFacts m_facts;
};

}  // namespace velmora
