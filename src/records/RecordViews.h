// Typed views over one row of the register: the woman (the identity that the population
// register, the request, the VIA screening, the referral and the treatment each carry under the
// same column names), the request and its items, the result and its items, the VIA screening,
// the referral and the treatment. A view reads and writes the row through the schema's
// descriptors and gives each value the type of its column: a text as QString (NULL reads as the
// empty text, the empty text is stored as NULL), a date as QDate, a created or updated stamp as
// QDateTime, a whole number as std::optional<int>. It wraps a RecordBuffer being edited, or a
// row of a query, which it only reads. A view is a handle: copying it copies no row.
#pragma once

#include "platform/RecordBuffer.h"
#include "records/IdentityRules.h"
#include "records/Schema.h"

#include <QDate>
#include <QDateTime>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>
#include <variant>

namespace velmora {

// The row under a view. Reading a column the row does not hold (a query that did not select it)
// throws DbError, as RecordBuffer does; so does writing a row read by a query. A write changes
// the row only when the value differs (a NULL differs from every value), so that an unchanged
// box does not mark the row changed, and a RecordBuffer without a row takes no write.
class RowRef {
public:
    RowRef(RecordBuffer& row);        // NOLINT: a buffer is a row
    RowRef(const RecordBuffer& row);  // NOLINT: read only
    // A row of a query: SqlQuery::record(), or firstRow() / SqlQuery::row(). Without `table`,
    // the row is of the table of the view that takes it.
    RowRef(QSqlRecord row);   // NOLINT: a query's row is a row
    RowRef(QVariantMap row);  // NOLINT: likewise
    RowRef(const db::Table& table, QSqlRecord row);
    RowRef(const db::Table& table, QVariantMap row);

    // Empty for a row of a query given without its table.
    const QString& table() const { return m_table; }
    // No row: a buffer that is Empty, or a query that found nothing.
    bool isEmpty() const;
    bool writable() const { return std::holds_alternative<RecordBuffer*>(m_row); }

    QVariant value(const QString& column) const;  // NULL without a row
    void setValue(const QString& column, const QVariant& value) const;

private:
    friend class RowView;
    QString m_table;
    std::variant<RecordBuffer*, const RecordBuffer*, QSqlRecord, QVariantMap> m_row;
};

// What every view shares: the typed reads and writes of one column, the type checked when the
// view is compiled.
class RowView {
public:
    const RowRef& row() const { return m_row; }
    bool isEmpty() const { return m_row.isEmpty(); }

protected:
    // A row of any table; throws DbError when the row does not say which.
    explicit RowView(RowRef row);
    // Throws DbError when the row is of another table than `table`; a row of a query given
    // without its table is taken to be of `table`.
    RowView(RowRef row, const db::Table& table);

    template <const db::Column& C>
    QString text() const {
        static_assert(C.type == db::ColumnType::Text, "not a text column");
        return textOf(C);
    }
    template <const db::Column& C>
    void setText(const QString& value) {
        static_assert(C.type == db::ColumnType::Text, "not a text column");
        setTextOf(C, value);
    }
    template <const db::Column& C>
    QDate date() const {
        static_assert(C.type == db::ColumnType::Date, "not a date column");
        return dateOf(C);
    }
    template <const db::Column& C>
    void setDate(const QDate& value) {
        static_assert(C.type == db::ColumnType::Date, "not a date column");
        setDateOf(C, value);
    }
    // A date column that keeps the time too (CREATE_DATE, LAST_UPDATE).
    template <const db::Column& C>
    QDateTime stamp() const {
        static_assert(C.type == db::ColumnType::Date, "not a date column");
        return stampOf(C);
    }
    template <const db::Column& C>
    void setStamp(const QDateTime& value) {
        static_assert(C.type == db::ColumnType::Date, "not a date column");
        setStampOf(C, value);
    }
    template <const db::Column& C>
    std::optional<int> whole() const {
        static_assert(C.type == db::ColumnType::Integer, "not a whole-number column");
        return wholeOf(C);
    }
    template <const db::Column& C>
    void setWhole(std::optional<int> value) {
        static_assert(C.type == db::ColumnType::Integer, "not a whole-number column");
        setWholeOf(C, value);
    }

    // Whether the column holds a value other than the empty text.
    bool filled(const db::Column& c) const;
    // Exported rows: EXPORT_DATE is set when the row went into an exchange file, and is cleared
    // with its mark SELECT_FLAG when the row changes, so that the next export takes it again.
    bool exportedBy(const db::Column& exportDate) const { return filled(exportDate); }
    void clearExport(const db::Column& exportDate, const db::Column& selectFlag);

    // The same, the type checked by the caller (a column found at run time).
    QString textOf(const db::Column& c) const;
    void setTextOf(const db::Column& c, const QString& value);
    QDate dateOf(const db::Column& c) const;
    void setDateOf(const db::Column& c, const QDate& value);
    QDateTime stampOf(const db::Column& c) const;
    void setStampOf(const db::Column& c, const QDateTime& value);
    // A whole number; a Real column's value without its fraction.
    std::optional<int> wholeOf(const db::Column& c) const;
    // Stored as the column is: an integer, or a number with a fraction for a Real column.
    void setWholeOf(const db::Column& c, std::optional<int> value);

    RowRef m_row;
};

// The woman: her identity as the population register, the request, the VIA screening, the
// referral and the treatment (and any table that names its identity columns alike) keep it. A
// column the row's table does not have reads as empty; writing one throws DbError.
class IdentityView : public RowView {
public:
    // A buffer, or a row of a query with its table.
    explicit IdentityView(RowRef row);
    IdentityView(const db::Table& table, RowRef row);

    QString idNo() const;
    void setIdNo(const QString& id);
    QString titleCode() const;
    void setTitleCode(const QString& code);
    QString titleName() const;
    void setTitleName(const QString& name);
    QString firstName() const;
    void setFirstName(const QString& name);
    QString lastName() const;
    void setLastName(const QString& name);
    // Title, first name and last name as every screen shows them.
    QString fullName() const;

    // The birth date as typed in its three boxes (BIRTH_DAY, BIRTH_MONTH, BIRTH_YEAR, the year
    // in the Buddhist era); a part left empty is stored as NULL.
    identity::BirthDate birthParts() const;
    void setBirthParts(const identity::BirthDate& parts);
    QString birthYear() const;
    // BIRTH_STRING, "5 มี.ค. 2520".
    QString birthString() const;
    void setBirthString(const QString& text);
    // BIRTH_DATE, a whole date (the population register's files give one).
    QDate birthDate() const;
    void setBirthDate(const QDate& date);
    std::optional<int> age() const;
    void setAge(std::optional<int> years);

    // Where she lives now, and (LAW_*) the address of her house register.
    QString address() const;
    void setAddress(const QString& address);
    QString mooNo() const;
    void setMooNo(const QString& moo);
    QString areaCode() const;
    void setAreaCode(const QString& code);
    QString telNo() const;
    void setTelNo(const QString& tel);
    QString lawAddress() const;
    void setLawAddress(const QString& address);
    QString lawMooNo() const;
    void setLawMooNo(const QString& moo);
    QString lawAreaCode() const;
    void setLawAreaCode(const QString& code);
    // "Copy จากที่อยู่ทะเบียนบ้าน": the address, village and area of her house register become
    // where she lives now; and the other way round.
    void addressFromRegistered();
    void registeredFromAddress();

    // The population register's number of her, and a hospital's.
    QString popNo() const;
    QString hnNo() const;
    void setHnNo(const QString& hn);

    // Her identity taken from another row (of this table or another): title, names, the birth
    // date's parts and text, the addresses and the telephone, as far as both tables have them,
    // the values as stored. The ID, the age and the numbers stay.
    void copyFrom(const IdentityView& source);

    // The identity columns the table has, of those copyFrom() takes.
    enum class Part {
        IdNo,
        TitleCode,
        TitleName,
        FirstName,
        LastName,
        BirthDay,
        BirthMonth,
        BirthYear,
        BirthString,
        BirthDate,
        Age,
        Address,
        MooNo,
        AreaCode,
        TelNo,
        LawAddress,
        LawMooNo,
        LawAreaCode,
        PopNo,
        HnNo
    };
    bool has(Part part) const { return column(part) != nullptr; }

private:
    // The row's table's column of `part`, or null.
    const db::Column* column(Part part) const;
    QString read(Part part) const;
    void write(Part part, const QString& value);
    const db::Column& required(Part part) const;

    const db::Column* const* m_columns;
};

// A Pap smear request (pap_tran).
class RequestView : public RowView {
public:
    explicit RequestView(RowRef row) : RowView(std::move(row), db::pap_tran::table) {}

    IdentityView woman() const { return IdentityView(m_row); }

    QString trNo() const { return text<db::pap_tran::TR_NO>(); }
    QString papNo() const { return text<db::pap_tran::PAP_NO>(); }
    QString manualNo() const { return text<db::pap_tran::MANUAL_NO>(); }
    void setManualNo(const QString& no) { setText<db::pap_tran::MANUAL_NO>(no); }
    // The smear-taking unit, its name and its area.
    QString hospitalCode() const { return text<db::pap_tran::HOSPITAL_CODE>(); }
    QString hospitalName() const { return text<db::pap_tran::HOSPITAL_NAME>(); }
    QString hospitalArea() const { return text<db::pap_tran::HOS_AREA>(); }
    QDate obtainDate() const { return date<db::pap_tran::OBTAIN_DATE>(); }
    QDateTime created() const { return stamp<db::pap_tran::CREATE_DATE>(); }
    QDateTime updated() const { return stamp<db::pap_tran::LAST_UPDATE>(); }
    void setUpdated(const QDateTime& when) { setStamp<db::pap_tran::LAST_UPDATE>(when); }
    bool exported() const { return exportedBy(db::pap_tran::EXPORT_DATE); }
    // A changed request is exported again.
    void exportAgain() { clearExport(db::pap_tran::EXPORT_DATE, db::pap_tran::SELECT_FLAG); }
    QString performCode() const { return text<db::pap_tran::PERFORM_CODE>(); }
    QString performName() const { return text<db::pap_tran::PERFORM_NAME>(); }
    // Why she came: "S" screening, "O" another reason (CHECKUP_OTHER_CODE).
    QString checkupScr() const { return text<db::pap_tran::CHECKUP_SCR>(); }
    QString checkupOtherCode() const { return text<db::pap_tran::CHECKUP_OTHER_CODE>(); }
    QString checkupOtherDesc() const { return text<db::pap_tran::CHECKUP_OTHER_DESC>(); }
    QDate lmp() const { return date<db::pap_tran::LMP>(); }
    QString lmpCode() const { return text<db::pap_tran::LMP_CODE>(); }
    std::optional<int> lmpYears() const { return whole<db::pap_tran::LMP_YEAR>(); }
    // Her last Pap smear as the request records it.
    QString prevPapCode() const { return text<db::pap_tran::PREV_PAP_CODE>(); }
    void setPrevPapCode(const QString& code) { setText<db::pap_tran::PREV_PAP_CODE>(code); }
    QDate prevPapDate() const { return date<db::pap_tran::PREV_PAP_DATE>(); }
    void setPrevPapDate(const QDate& d) { setDate<db::pap_tran::PREV_PAP_DATE>(d); }
    QString prevPapNo() const { return text<db::pap_tran::PREV_PAP_NO>(); }
    void setPrevPapNo(const QString& no) { setText<db::pap_tran::PREV_PAP_NO>(no); }
    QString prevResult() const { return text<db::pap_tran::PREV_RESULT>(); }
    void setPrevResult(const QString& result) { setText<db::pap_tran::PREV_RESULT>(result); }
    QString viaFlag() const { return text<db::pap_tran::VIA_FLAG>(); }
    QDate viaDate() const { return date<db::pap_tran::VIA_DATE>(); }
};

// An item of a request (pap_tr): a specimen, a treatment, a contraception, a reason, or a
// treatment method of a follow-up activity (type FU, numbered by the activity's TR_NO).
class RequestItemView : public RowView {
public:
    explicit RequestItemView(RowRef row) : RowView(std::move(row), db::pap_tr::table) {}

    QString tranNo() const { return text<db::pap_tr::TRAN_NO>(); }
    void setTranNo(const QString& no) { setText<db::pap_tr::TRAN_NO>(no); }
    QString trNo() const { return text<db::pap_tr::TR_NO>(); }
    void setTrNo(const QString& no) { setText<db::pap_tr::TR_NO>(no); }
    QString code() const { return text<db::pap_tr::TR_CODE>(); }
    void setCode(const QString& code) { setText<db::pap_tr::TR_CODE>(code); }
    QString type() const { return text<db::pap_tr::TR_TYPE>(); }
    void setType(const QString& type) { setText<db::pap_tr::TR_TYPE>(type); }
    QString note() const { return text<db::pap_tr::TR_NOTE>(); }
    void setNote(const QString& note) { setText<db::pap_tr::TR_NOTE>(note); }
    QString selectFlag() const { return text<db::pap_tr::SELECT_FLAG>(); }
    void setSelectFlag(const QString& flag) { setText<db::pap_tr::SELECT_FLAG>(flag); }
    QString detail() const { return text<db::pap_tr::TR_DETAIL>(); }
    void setDetail(const QString& detail) { setText<db::pap_tr::TR_DETAIL>(detail); }
};

// The cytology result of a request (pap_lab).
class ResultView : public RowView {
public:
    explicit ResultView(RowRef row) : RowView(std::move(row), db::pap_lab::table) {}

    QString trNo() const { return text<db::pap_lab::TR_NO>(); }
    QString tranNo() const { return text<db::pap_lab::TRAN_NO>(); }
    void setTranNo(const QString& no) { setText<db::pap_lab::TRAN_NO>(no); }
    // The reading unit's own number.
    QString cate100() const { return text<db::pap_lab::CATE_100>(); }
    void setCate100(const QString& no) { setText<db::pap_lab::CATE_100>(no); }
    QString cytoNo() const { return text<db::pap_lab::CYTO_NO>(); }
    QString labCode() const { return text<db::pap_lab::HOSPITAL_LAB_CODE>(); }
    void setLabCode(const QString& code) { setText<db::pap_lab::HOSPITAL_LAB_CODE>(code); }
    QString labName() const { return text<db::pap_lab::HOSPITAL_LAB_NAME>(); }
    void setLabName(const QString& name) { setText<db::pap_lab::HOSPITAL_LAB_NAME>(name); }
    QDate receiveDate() const { return date<db::pap_lab::RECEIVE_DATE>(); }
    QDate reportDate() const { return date<db::pap_lab::REPORT_DATE>(); }
    QDateTime created() const { return stamp<db::pap_lab::CREATE_DATE>(); }
    QDateTime updated() const { return stamp<db::pap_lab::LAST_UPDATE>(); }
    void setUpdated(const QDateTime& when) { setStamp<db::pap_lab::LAST_UPDATE>(when); }
    bool exported() const { return exportedBy(db::pap_lab::EXPORT_DATE); }
    QString adequacy() const { return text<db::pap_lab::ADEQUACY>(); }
    void setAdequacy(const QString& code) { setText<db::pap_lab::ADEQUACY>(code); }
    QString adequacyPresence() const { return text<db::pap_lab::ADEQUACY_PRESENCE>(); }
    QString adequacyLimit() const { return text<db::pap_lab::ADEQUACY_LIMIT>(); }
    QString adequacyReject() const { return text<db::pap_lab::ADEQUACY_REJECT>(); }
    // The general category and its description.
    QString category() const { return text<db::pap_lab::CATE>(); }
    void setCategory(const QString& code) { setText<db::pap_lab::CATE>(code); }
    QString categoryDesc() const { return text<db::pap_lab::CATE_DESC>(); }
    QString recommend() const { return text<db::pap_lab::RECOMMEND>(); }
    void setRecommend(const QString& code) { setText<db::pap_lab::RECOMMEND>(code); }
    QString recommendDesc() const { return text<db::pap_lab::RECOMMEND_DESC>(); }
    void setRecommendDesc(const QString& desc) { setText<db::pap_lab::RECOMMEND_DESC>(desc); }
    QString comment() const { return text<db::pap_lab::COMMENT_DESC>(); }
    // The readers: screener, cytotechnologist, pathologist.
    QString screenerCode() const { return text<db::pap_lab::SCREENER_CODE>(); }
    QString cytoCode() const { return text<db::pap_lab::CYTO_CODE>(); }
    QString pathoCode() const { return text<db::pap_lab::PATHO_CODE>(); }
};

// An item of a result (pap_lab_sub): a Bethesda choice of a list.
class ResultItemView : public RowView {
public:
    explicit ResultItemView(RowRef row) : RowView(std::move(row), db::pap_lab_sub::table) {}

    QString tranNo() const { return text<db::pap_lab_sub::TRAN_NO>(); }
    QString trNo() const { return text<db::pap_lab_sub::TR_NO>(); }
    QString code() const { return text<db::pap_lab_sub::CATE_SUB>(); }
    QString type() const { return text<db::pap_lab_sub::CATE_TYPE>(); }
    QString selectFlag() const { return text<db::pap_lab_sub::SELECT_FLAG>(); }
    void setSelectFlag(const QString& flag) { setText<db::pap_lab_sub::SELECT_FLAG>(flag); }
    QString other() const { return text<db::pap_lab_sub::CATE_OTHER>(); }
    void setOther(const QString& other) { setText<db::pap_lab_sub::CATE_OTHER>(other); }
};

// A VIA screening (via_tran).
class ViaView : public RowView {
public:
    explicit ViaView(RowRef row) : RowView(std::move(row), db::via_tran::table) {}

    IdentityView woman() const { return IdentityView(m_row); }

    QString trNo() const { return text<db::via_tran::TR_NO>(); }
    QDate serviceDate() const { return date<db::via_tran::TR_DATE>(); }
    QString viaNo() const { return text<db::via_tran::VIA_NO>(); }
    QString hospitalCode() const { return text<db::via_tran::HOSPITAL_CODE>(); }
    QString hospitalName() const { return text<db::via_tran::HOSPITAL_NAME>(); }
    QDateTime created() const { return stamp<db::via_tran::CREATE_DATE>(); }
    QDateTime updated() const { return stamp<db::via_tran::LAST_UPDATE>(); }
    void setUpdated(const QDateTime& when) { setStamp<db::via_tran::LAST_UPDATE>(when); }
    bool exported() const { return exportedBy(db::via_tran::EXPORT_DATE); }
    // A changed screening is exported again.
    void exportAgain() { clearExport(db::via_tran::EXPORT_DATE, db::via_tran::SELECT_FLAG); }
    // The provider: code, name, position and its text.
    QString performCode() const { return text<db::via_tran::PERFORM_CODE>(); }
    void setPerformName(const QString& name) { setText<db::via_tran::PERFORM_NAME>(name); }
    void setPerformPos(const QString& code) { setText<db::via_tran::PERFORM_POS>(code); }
    void setPerformPosOther(const QString& text) { setText<db::via_tran::PERFORM_POS_OTHER>(text); }
    QString status() const { return text<db::via_tran::VIA_STATUS>(); }
    QString result() const { return text<db::via_tran::VIA_RESULT>(); }
    // The summary, whose list text "Refer" opens the referral.
    QString summary() const { return text<db::via_tran::VIA_SUM>(); }
    QString referToHospital() const { return text<db::via_tran::REFER_TO_HOS>(); }
    QString diagHospital() const { return text<db::via_tran::DIAG_HOS>(); }
    QString papTrNo() const { return text<db::via_tran::PAP_TR_NO>(); }
    QString remark() const { return text<db::via_tran::REMARK>(); }
};

// A referral (refer_tran).
class ReferralView : public RowView {
public:
    explicit ReferralView(RowRef row) : RowView(std::move(row), db::refer_tran::table) {}

    IdentityView woman() const { return IdentityView(m_row); }

    QString trNo() const { return text<db::refer_tran::TR_NO>(); }
    QDate referDate() const { return date<db::refer_tran::TR_DATE>(); }
    void setReferDate(const QDate& d) { setDate<db::refer_tran::TR_DATE>(d); }
    QString hospitalCode() const { return text<db::refer_tran::HOSPITAL_CODE>(); }
    QString referTo() const { return text<db::refer_tran::REFER_TO_HOS>(); }
    QString referToName() const { return text<db::refer_tran::REFER_TO_HOS_NAME>(); }
    QString reasonCode() const { return text<db::refer_tran::REASON_CODE>(); }
    QString reasonName() const { return text<db::refer_tran::REASON_NAME>(); }
    QString patentCode() const { return text<db::refer_tran::PATENT_CODE>(); }
    QString note() const { return text<db::refer_tran::TR_NOTE>(); }
};

// A treatment or follow-up activity (pap_activity); its methods are pap_tr rows of type FU.
class TreatmentView : public RowView {
public:
    explicit TreatmentView(RowRef row) : RowView(std::move(row), db::pap_activity::table) {}

    IdentityView woman() const { return IdentityView(m_row); }

    QString trNo() const { return text<db::pap_activity::TR_NO>(); }
    QDate treatDate() const { return date<db::pap_activity::TR_DATE>(); }
    void setTreatDate(const QDate& d) { setDate<db::pap_activity::TR_DATE>(d); }
    void setUpdated(const QDateTime& when) { setStamp<db::pap_activity::LAST_UPDATE>(when); }
    // HOS_FLAG: "H" treated at a facility (FU_HOSPITAL_*), "O" otherwise.
    QString place() const { return text<db::pap_activity::HOS_FLAG>(); }
    void setPlace(const QString& flag) { setText<db::pap_activity::HOS_FLAG>(flag); }
    bool atFacility() const { return place() == QLatin1String("H"); }
    QString facilityCode() const { return text<db::pap_activity::FU_HOSPITAL_CODE>(); }
    void setFacilityCode(const QString& c) { setText<db::pap_activity::FU_HOSPITAL_CODE>(c); }
    QString facilityName() const { return text<db::pap_activity::FU_HOSPITAL_NAME>(); }
    void setFacilityName(const QString& n) { setText<db::pap_activity::FU_HOSPITAL_NAME>(n); }
    QString icdCode() const { return text<db::pap_activity::ICD_CODE>(); }
    QString icdName() const { return text<db::pap_activity::ICD_NAME>(); }
    QString morphoCode() const { return text<db::pap_activity::MORPHO>(); }
    QString morphoName() const { return text<db::pap_activity::MORPHO_NAME>(); }
    QString gradeCode() const { return text<db::pap_activity::RESULT_GRADE>(); }
    QString gradeName() const { return text<db::pap_activity::RESULT_GRADE_NAME>(); }
    QString resultCode() const { return text<db::pap_activity::RESULT_CODE>(); }
    QString resultName() const { return text<db::pap_activity::RESULT_CODE_NAME>(); }
    QString note() const { return text<db::pap_activity::TR_NOTE>(); }
};

}  // namespace velmora
