// The staff registers: laboratory staff by role (screener, cytotechnologist, pathologist) and
// the providers who take smears or screen by VIA. A person in use cannot be deleted.
#pragma once

#include "CodeListEditorBase.h"
#include "Screens.h"
#include "records/CodeList.h"

namespace velmora {

class StaffRegisterLogic : public CodeListEditorBase {
public:
    // The name and the position of the current row.
    QString name() const;
    QString position() const;
    QString positionName(int row) const;  // looked up in the position list
    void setName(const QString& name);
    void setPosition(const QString& code);

    void add();
    void edit();
    bool save();
    void remove();
    // "กำหนดเพิ่ม": the code-list editor over the positions, then the positions reloaded.
    void definePositions();
    const CodeList& positions() const;

protected:
    struct Kind {
        QString idType;  // LAB_CODE or PER_CODE
        QString lock;    // the role of laboratory staff, empty for providers
        QString inUseTable, inUseColumn, inUseMessage;
        QString positionsTitle;
    };
    StaffRegisterLogic(DataModule& dm, Interaction& ui, Kind kind);
    virtual QString deleteQuestion() const = 0;
    const Kind& kind() const { return m_kind; }

private:
    Kind m_kind;
};

// Laboratory staff: the screeners, the cytotechnologists or the pathologists.
class LabStaffRegisterLogic : public StaffRegisterLogic {
public:
    using Staff = screens::LabStaffRegister::Staff;
    LabStaffRegisterLogic(DataModule& dm, Interaction& ui, Staff staff);
    static Kind kindFor(Staff staff);

protected:
    QString deleteQuestion() const override;
};

class PerformerRegisterLogic : public StaffRegisterLogic {
public:
    PerformerRegisterLogic(DataModule& dm, Interaction& ui);

protected:
    QString deleteQuestion() const override;
};

}  // namespace velmora
