// The national hospital register screen: browse by province, find by code or name, add, edit
// and delete entries with the duplicate-code test, and load a register file.
#pragma once

#include "HospitalRows.h"

#include <QString>
#include <QVector>

namespace velmora {

class DataModule;
class Interaction;

class HospitalRegisterFormLogic {
public:
    enum class State { Browse, Add, Edit };
    static inline const QString kCaption = QStringLiteral("เพิ่มสถานพยาบาล");

    HospitalRegisterFormLogic(DataModule& dm, Interaction& ui);

    // Opening: the province list and every register row by name.
    void open();

    // Province filter: -1 for "<ทุกจังหวัด>". Reloads with the province alone.
    const QVector<ProvinceRow>& provinces() const { return m_provinces; }
    int province() const { return m_province; }
    void setProvince(int index);

    const QVector<HospitalRow>& rows() const { return m_rows; }
    int current() const { return m_current; }
    void setCurrent(int row);  // ignored while a row is being added or edited

    State state() const { return m_state; }
    bool editing() const { return m_state != State::Browse; }
    bool canAdd() const { return !editing(); }
    bool canEdit() const {
        return !editing() && m_current >= 0 && !m_rows[m_current].code.isEmpty();
    }
    bool canDelete() const { return !editing() && m_current >= 0; }
    bool canFind() const { return !editing(); }
    bool canClose() const { return !editing(); }
    bool canImport() const { return !editing(); }
    bool canSave() const { return editing(); }
    bool canCancel() const { return editing(); }

    // The edit fields: the current row while browsing, the row being added or edited otherwise.
    // The screen writes them while editing; the area names follow setArea().
    QString editCode, editName, editTitle, editArea;
    QString tumbon, amphor, changwat;
    void setArea(const QString& area);

    void findCode();  // F6
    void findName();  // F7
    void add();       // F1
    void edit();      // F2
    // F3: after a yes; true when the row was deleted.
    bool remove();
    // Leaving the code field: the duplicate test while adding. False when the code is taken.
    bool leaveCode();
    // F4: the checks in order, then write, reload and move to the saved code. False when
    // refused (the row stays open).
    bool save();
    void cancel();  // F5
    // The area picker with no starting area; true when a code was chosen (the focus goes to the
    // name field).
    bool pickArea();
    // Loads a register file chosen by the user into id_hospital and reports the counts.
    void importRegister();

    // The duplicate test: true when `code` is not yet in the register; otherwise the red
    // message naming the facility that has it.
    bool hospitalCodeValid(const QString& code);

private:
    void reload();
    void showCurrent();
    void moveTo(const QString& code);

    DataModule& m_dm;
    Interaction& m_ui;
    QVector<ProvinceRow> m_provinces;
    int m_province = -1;
    HospitalFilter m_find;  // the find condition, without the province
    QVector<HospitalRow> m_rows;
    int m_current = -1;
    State m_state = State::Browse;
    QString m_storedCode;  // key of the row being edited
};

}  // namespace velmora
