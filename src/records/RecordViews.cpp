/*
 * Implements the row handle and the typed views. RowRef holds a writable buffer, a read-only
 * buffer, or a query's row (QSqlRecord or QVariantMap), and routes value() and setValue() to
 * whichever it holds. RowView settles the row's table when it is built, then converts each column
 * to and from QString, QDate, QDateTime or std::optional<int> through the platform helpers.
 * IdentityView finds each Part's column in the row's table through a table built once from the
 * schema's column list, so a part the table lacks reads empty and throws on write. The address
 * copies and copyFrom() move stored values between columns without converting them.
 */
#include "RecordViews.h"

#include "platform/Errors.h"
#include "platform/SqlQuery.h"
#include "platform/TextUtil.h"

#include <QHash>
#include <array>

namespace velmora {

// ---- RowRef ----

RowRef::RowRef(RecordBuffer& row) : m_table(row.table()), m_row(&row) {}

// Held as a const pointer, which setValue() does not accept, so writes through this handle throw
// DbError just as for a query's row.
RowRef::RowRef(const RecordBuffer& row) : m_table(row.table()), m_row(&row) {}

// m_table stays empty here: RowView(row, table) fills it in, and RowView(row) throws.
RowRef::RowRef(QSqlRecord row) : m_row(std::move(row)) {}

RowRef::RowRef(QVariantMap row) : m_row(std::move(row)) {}

RowRef::RowRef(const db::Table& table, QSqlRecord row)
    : m_table(table.text()), m_row(std::move(row)) {}

RowRef::RowRef(const db::Table& table, QVariantMap row)
    : m_table(table.text()), m_row(std::move(row)) {}

namespace {
// Lets the reads treat a mutable and a const buffer alike; returns null for a query's row.
const RecordBuffer* bufferOf(
    const std::variant<RecordBuffer*, const RecordBuffer*, QSqlRecord, QVariantMap>& row) {
    if (const auto* b = std::get_if<RecordBuffer*>(&row))
        return *b;
    if (const auto* b = std::get_if<const RecordBuffer*>(&row))
        return *b;
    return nullptr;
}
}  // namespace

// A QSqlRecord or map with no fields counts as a query that found nothing.
bool RowRef::isEmpty() const {
    if (const RecordBuffer* b = bufferOf(m_row))
        return b->state() == RecordBuffer::State::Empty;
    if (const auto* r = std::get_if<QSqlRecord>(&m_row))
        return r->isEmpty();
    return std::get<QVariantMap>(m_row).isEmpty();
}

// Checked first, so any column of an empty row reads NULL instead of throwing.
QVariant RowRef::value(const QString& column) const {
    if (isEmpty())
        return {};
    // A buffer reports an unknown column itself; only the query-row branches below throw DbError
    // for it.
    if (const RecordBuffer* b = bufferOf(m_row))
        return b->value(column);
    const auto missing = [&] {
        return DbError(QStringLiteral("no column %1 in the row of %2").arg(column, m_table));
    };
    if (const auto* r = std::get_if<QSqlRecord>(&m_row)) {
        const int at = r->indexOf(column);
        if (at < 0)
            throw missing();
        return r->value(at);
    }
    const QVariantMap& map = std::get<QVariantMap>(m_row);
    const auto it = map.constFind(column);
    if (it == map.cend())
        throw missing();
    return it.value();
}

// Const because it changes the buffer pointed to, not the handle.
void RowRef::setValue(const QString& column, const QVariant& value) const {
    auto* const* buffer = std::get_if<RecordBuffer*>(&m_row);
    if (!buffer)
        throw DbError(QStringLiteral("a row of %1 read by a query is not written").arg(m_table));
    RecordBuffer& row = **buffer;
    // A buffer with no row silently takes no write.
    if (row.state() == RecordBuffer::State::Empty)
        return;
    const QVariant old = row.value(column);
    // Skips the write when both values are NULL, or both are non-NULL and equal; a NULL against a
    // value always writes. Example: old 5, new 5 is skipped; old NULL, new 5 is written.
    if (old.isNull() && value.isNull())
        return;
    if (!old.isNull() && !value.isNull() && old == value)
        return;
    row.setValue(column, value);
}

// ---- RowView ----

RowView::RowView(RowRef row) : m_row(std::move(row)) {
    // The table must be known, because IdentityView looks up its columns by it.
    if (m_row.table().isEmpty())
        throw DbError(QStringLiteral("a row of a query read without its table"));
}

RowView::RowView(RowRef row, const db::Table& table) : m_row(std::move(row)) {
    // A query row given without its table is taken to be of `table`, so the comparison below then
    // passes.
    if (m_row.m_table.isEmpty())
        m_row.m_table = table.text();
    // Case-insensitive, so a table name differing only in case is accepted.
    if (m_row.table().compare(table.view(), Qt::CaseInsensitive) != 0)
        throw DbError(
            QStringLiteral("a row of %1 read as one of %2").arg(m_row.table(), table.text()));
}

// False both for NULL and for a value whose text is empty.
bool RowView::filled(const db::Column& c) const {
    const QVariant v = m_row.value(c);
    return !v.isNull() && !v.toString().isEmpty();
}

// Both go through setValue(), so a row already cleared is not marked changed again.
void RowView::clearExport(const db::Column& exportDate, const db::Column& selectFlag) {
    m_row.setValue(exportDate, QVariant());
    m_row.setValue(selectFlag, QVariant());
}

QString RowView::textOf(const db::Column& c) const {
    const QVariant v = m_row.value(c);
    return v.isNull() ? QString() : v.toString();
}

void RowView::setTextOf(const db::Column& c, const QString& value) {
    m_row.setValue(c, textOrNull(value));
}

QDate RowView::dateOf(const db::Column& c) const {
    return dateFromDb(m_row.value(c));
}

void RowView::setDateOf(const db::Column& c, const QDate& value) {
    m_row.setValue(c, dbDate(value));
}

QDateTime RowView::stampOf(const db::Column& c) const {
    return dateTimeFromDb(m_row.value(c));
}

void RowView::setStampOf(const db::Column& c, const QDateTime& value) {
    m_row.setValue(c, dbDateTime(value));
}

std::optional<int> RowView::wholeOf(const db::Column& c) const {
    const QVariant v = m_row.value(c);
    if (v.isNull())
        return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return int(d);
}

// A Real column gets a double (12 becomes 12.0); every other column gets the int.
void RowView::setWholeOf(const db::Column& c, std::optional<int> value) {
    if (!value)
        m_row.setValue(c, QVariant());
    else if (c.type == db::ColumnType::Real)
        m_row.setValue(c, double(*value));
    else
        m_row.setValue(c, *value);
}

// ---- IdentityView ----

namespace {

using Part = IdentityView::Part;
// Counts the Parts by taking HnNo as the last enumerator, so a Part added after it must update
// this line.
constexpr int kParts = int(Part::HnNo) + 1;
using PartColumns = std::array<const db::Column*, kParts>;

// The parts named as the request names them: it has every one of them.
namespace pap = db::pap_tran;
// Indexed by Part, so the order must follow the enum's. Only the column names are used: to find
// the same column in other tables, and in error messages.
constexpr std::array<const db::Column*, kParts> kPartNames = {
    &pap::ID_NO,       &pap::TITLE_CODE,  &pap::TITLE_NAME,    &pap::FIRST_NAME,   &pap::LAST_NAME,
    &pap::BIRTH_DAY,   &pap::BIRTH_MONTH, &pap::BIRTH_YEAR,    &pap::BIRTH_STRING, &pap::BIRTH_DATE,
    &pap::AGE,         &pap::ADDRESS,     &pap::MOO_NO,        &pap::AREA_CODE,    &pap::TEL_NO,
    &pap::LAW_ADDRESS, &pap::LAW_MOO_NO,  &pap::LAW_AREA_CODE, &pap::POP_NO,       &pap::HN_NO};

// What copyFrom() takes: her identity as typed, not her numbers or her age.
constexpr Part kCopied[] = {Part::FirstName,  Part::LastName,    Part::BirthDay,   Part::BirthMonth,
                            Part::BirthYear,  Part::BirthString, Part::Address,    Part::MooNo,
                            Part::AreaCode,   Part::TelNo,       Part::TitleCode,  Part::TitleName,
                            Part::LawAddress, Part::LawMooNo,    Part::LawAreaCode};

// Every table's identity columns, found by name among the schema's columns.
const PartColumns& partColumns(const QString& table) {
    // Built on the first call and never changed after. Every table first gets an all-null array;
    // then each schema column whose name equals a part's pap_tran name fills that slot of its own
    // table.
    static const QHash<QString, PartColumns> tables = [] {
        QHash<QString, PartColumns> out;
        for (const db::Table& t : db::tables)
            out.insert(t.text(), PartColumns{});
        for (const db::Column& c : db::allColumns)
            for (int p = 0; p < kParts; ++p)
                if (std::string_view(c.name) == kPartNames[p]->name)
                    out[QString::fromLatin1(c.table)][p] = &c;
        return out;
    }();
    // An unknown table gets all nulls: every part reads empty and every write throws.
    static const PartColumns none{};
    // The asked name is lowercased before the lookup.
    const auto it = tables.constFind(table.toLower());
    return it == tables.cend() ? none : it.value();
}

}  // namespace

// m_columns points into the static hash, which lives until the program ends, so copying a view
// copies only the pointer.
IdentityView::IdentityView(RowRef row)
    : RowView(std::move(row)), m_columns(partColumns(m_row.table()).data()) {}

IdentityView::IdentityView(const db::Table& table, RowRef row)
    : RowView(std::move(row), table), m_columns(partColumns(m_row.table()).data()) {}

const db::Column* IdentityView::column(Part part) const {
    return m_columns[int(part)];
}

// The error names the part by its pap_tran column name.
const db::Column& IdentityView::required(Part part) const {
    const db::Column* c = column(part);
    if (!c)
        throw DbError(QStringLiteral("no column %1 in %2")
                          .arg(QString::fromLatin1(kPartNames[int(part)]->name), m_row.table()));
    return *c;
}

// A part the table lacks reads as the empty text rather than throwing.
QString IdentityView::read(Part part) const {
    const db::Column* c = column(part);
    return c ? textOf(*c) : QString();
}

void IdentityView::write(Part part, const QString& value) {
    setTextOf(required(part), value);
}

QString IdentityView::idNo() const {
    return read(Part::IdNo);
}
void IdentityView::setIdNo(const QString& id) {
    write(Part::IdNo, id);
}
QString IdentityView::titleCode() const {
    return read(Part::TitleCode);
}
void IdentityView::setTitleCode(const QString& code) {
    write(Part::TitleCode, code);
}
QString IdentityView::titleName() const {
    return read(Part::TitleName);
}
void IdentityView::setTitleName(const QString& name) {
    write(Part::TitleName, name);
}
QString IdentityView::firstName() const {
    return read(Part::FirstName);
}
void IdentityView::setFirstName(const QString& name) {
    write(Part::FirstName, name);
}
QString IdentityView::lastName() const {
    return read(Part::LastName);
}
void IdentityView::setLastName(const QString& name) {
    write(Part::LastName, name);
}

// Qualified so that it calls the free function, not this member.
QString IdentityView::fullName() const {
    return velmora::fullName(titleName(), firstName(), lastName());
}

identity::BirthDate IdentityView::birthParts() const {
    return {read(Part::BirthDay), read(Part::BirthMonth), read(Part::BirthYear)};
}

// Each part must exist: the first one missing throws DbError, after the parts before it have been
// written.
void IdentityView::setBirthParts(const identity::BirthDate& parts) {
    write(Part::BirthDay, parts.day);
    write(Part::BirthMonth, parts.month);
    write(Part::BirthYear, parts.year);
}

QString IdentityView::birthYear() const {
    return read(Part::BirthYear);
}
QString IdentityView::birthString() const {
    return read(Part::BirthString);
}
void IdentityView::setBirthString(const QString& text) {
    write(Part::BirthString, text);
}

// No BIRTH_DATE column gives an invalid QDate instead of an error.
QDate IdentityView::birthDate() const {
    const db::Column* c = column(Part::BirthDate);
    return c ? dateOf(*c) : QDate();
}

void IdentityView::setBirthDate(const QDate& date) {
    setDateOf(required(Part::BirthDate), date);
}

// No AGE column gives nullopt.
std::optional<int> IdentityView::age() const {
    const db::Column* c = column(Part::Age);
    return c ? wholeOf(*c) : std::nullopt;
}

void IdentityView::setAge(std::optional<int> years) {
    setWholeOf(required(Part::Age), years);
}

QString IdentityView::address() const {
    return read(Part::Address);
}
void IdentityView::setAddress(const QString& address) {
    write(Part::Address, address);
}
QString IdentityView::mooNo() const {
    return read(Part::MooNo);
}
void IdentityView::setMooNo(const QString& moo) {
    write(Part::MooNo, moo);
}
QString IdentityView::areaCode() const {
    return read(Part::AreaCode);
}
void IdentityView::setAreaCode(const QString& code) {
    write(Part::AreaCode, code);
}
QString IdentityView::telNo() const {
    return read(Part::TelNo);
}
void IdentityView::setTelNo(const QString& tel) {
    write(Part::TelNo, tel);
}
QString IdentityView::lawAddress() const {
    return read(Part::LawAddress);
}
void IdentityView::setLawAddress(const QString& address) {
    write(Part::LawAddress, address);
}
QString IdentityView::lawMooNo() const {
    return read(Part::LawMooNo);
}
void IdentityView::setLawMooNo(const QString& moo) {
    write(Part::LawMooNo, moo);
}
QString IdentityView::lawAreaCode() const {
    return read(Part::LawAreaCode);
}
void IdentityView::setLawAreaCode(const QString& code) {
    write(Part::LawAreaCode, code);
}

QString IdentityView::popNo() const {
    return read(Part::PopNo);
}
QString IdentityView::hnNo() const {
    return read(Part::HnNo);
}
void IdentityView::setHnNo(const QString& hn) {
    write(Part::HnNo, hn);
}

namespace {
// Pairs of (where she lives now, house register), walked in either direction by the two copies
// below.
constexpr std::pair<Part, Part> kAddressParts[] = {{Part::Address, Part::LawAddress},
                                                   {Part::MooNo, Part::LawMooNo},
                                                   {Part::AreaCode, Part::LawAreaCode}};
}  // namespace

// Values are copied as stored, through setValue(), so a part already equal is not rewritten. All
// six columns are required.
void IdentityView::addressFromRegistered() {
    for (const auto& [now, registered] : kAddressParts)
        m_row.setValue(required(now), m_row.value(required(registered)));
}

void IdentityView::registeredFromAddress() {
    for (const auto& [now, registered] : kAddressParts)
        m_row.setValue(required(registered), m_row.value(required(now)));
}

// Unlike the address copies, a part missing on either side is skipped rather than thrown. The
// source may be read-only; only this row is written.
void IdentityView::copyFrom(const IdentityView& source) {
    for (const Part part : kCopied) {
        const db::Column* to = column(part);
        const db::Column* from = source.column(part);
        if (to && from)
            m_row.setValue(*to, source.m_row.value(*from));
    }
}

}  // namespace velmora
