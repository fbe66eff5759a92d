// The request row on the form and the form's state, shared by the parts of the request form's
// logic: reads by column, writes that skip unchanged values.
#pragma once

#include "platform/RecordBuffer.h"
#include "records/RecordViews.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace velmora {

// Boxes that the choice groups open and close.
enum class RequestBox { PrevPap, Reason, Lmp, LmpYear, ViaDate };
// Where the focus goes after a leave-rule.
enum class RequestFocus { Stay, None, BirthDay, BirthMonth, Lmp, LmpYear, Telephone, ReasonGroup };

// Texts that both a typed date and the save checks show.
inline const QString kLastPapCaption = QStringLiteral("วันที่ตรวจ Pap Smear ครั้งสุดท้ายใน 5 ปี");
inline const QString kLastPapText =
    QStringLiteral("โปรดระบุวันที่ตรวจ Pap Smear ครั้งสุดท้ายใน 5 ปี ที่ถูกต้อง");
inline const QString kLmpCaption = QStringLiteral("วันที่ LMP");
inline const QString kLmpText = QStringLiteral("โปรดระบุวันที่ LMP ที่ถูกต้อง");

class RequestRecord {
public:
    enum class State { NoRequest, Browse, Add, Edit };

    explicit RequestRecord(const QSqlDatabase& db);

    State state() const { return m_state; }
    void setState(State state) { m_state = state; }
    bool editing() const { return m_state == State::Add || m_state == State::Edit; }

    // The row's columns (upper case names); empty without a request.
    QString text(const QString& column) const;
    QVariant value(const QString& column) const;
    QDate date(const QString& column) const;
    // Only when it differs, so that an unchanged box does not mark the row changed.
    void set(const QString& column, const QVariant& value);

    RecordBuffer& row() { return m_row; }
    const RecordBuffer& row() const { return m_row; }
    // The row through its typed views; read only on a const record.
    RequestView request() { return RequestView(m_row); }
    RequestView request() const { return RequestView(m_row); }
    IdentityView woman() { return IdentityView(m_row); }
    IdentityView woman() const { return IdentityView(m_row); }

private:
    RecordBuffer m_row;
    State m_state = State::NoRequest;
};

}  // namespace velmora
