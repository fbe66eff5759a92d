// The population form: one woman of the site's area at a time, with her national ID, names,
// birth date or age and two addresses; add, edit, save, cancel, delete, find and history.
#pragma once

#include "platform/RecordBuffer.h"
#include "records/IdentityRules.h"
#include "records/RecordViews.h"

#include <QString>

namespace velmora {

class DataModule;
class Interaction;

class PopulationFormLogic {
public:
    enum class State { Browse, Add, Edit };
    // Where the form puts the focus after a check.
    enum class Focus { Stay, None, Day, Month, Telephone, Id };

    PopulationFormLogic(DataModule& dm, Interaction& ui);

    State state() const { return m_state; }
    bool editing() const { return m_state != State::Browse; }
    bool loaded() const;  // a record with a POP_NO is on the form
    bool writable() const;
    // Nothing is added, changed or deleted in a file open for reading only.
    bool canAdd() const { return !editing() && writable(); }
    bool canEdit() const { return !editing() && loaded() && writable(); }
    bool canDelete() const { return !editing() && loaded() && writable(); }
    bool canSave() const { return editing(); }
    bool canCancel() const { return editing(); }
    bool canCopy() const { return editing(); }
    bool canFind() const { return !editing(); }

    // The record's columns (empty without a record) and the typing of the user, which only
    // lands while adding or editing.
    QString field(const QString& column) const;
    void setField(const QString& column, const QString& value);

    // Display values.
    QString fullName() const;
    QString tumbon() const, amphor() const, changwat() const;
    QString registeredTumbon() const, registeredAmphor() const, registeredChangwat() const;
    int calendarAge() const;
    static bool idLooksValid(const QString& digits);  // the ID box is black, else red

    void add();
    void edit();
    bool save();
    void cancel();
    void remove();
    void find();
    void history();
    // "นำเข้าจากแฟ้มมาตรฐาน 43 แฟ้ม": the load of the area's women, only while browsing.
    bool canLoadStandardFiles() const { return !editing() && writable(); }
    void loadStandardFiles();
    bool load(const QString& popNo);

    // Leave-checks. leaveId returns Stay when the box must keep the focus.
    Focus leaveId();
    void leaveTitle();
    Focus leaveBirthDayOrMonth();
    Focus leaveBirthYear();
    void enterAge();
    void leaveAge();
    void copyFromLawAddress();  // "Copy จากที่อยู่ทะเบียนบ้าน"
    void copyToLawAddress();  // "Copy จากที่อยู่ถาวร"
    Focus pickArea(bool lawAddress);

private:
    IdentityView woman();
    IdentityView woman() const;
    void fillFromRequest(const QString& id);

    DataModule& m_dm;
    Interaction& m_ui;
    RecordBuffer m_rec;
    State m_state = State::Browse;
    identity::AgeEntry m_ageEntry;
};

}  // namespace velmora
