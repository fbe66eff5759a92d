// The typed views over the register's rows: the woman's identity read and written alike on every
// table that carries it, taken from one table into another, values stored as their columns are,
// and writes that land only where they may.
#include "records/RecordViews.h"
#include "platform/Errors.h"
#include "platform/SqlQuery.h"
#include "testdb.h"

#include <gtest/gtest.h>

using namespace velmora;
using velmora::test::TestDb;
using Part = IdentityView::Part;

namespace {

// A woman with every identity part filled.
void fillWoman(IdentityView& w) {
    w.setIdNo("1101700203450");
    w.setTitleCode("3");
    w.setTitleName("นาง");
    w.setFirstName("สมศรี");
    w.setLastName("ใจดี");
    w.setBirthParts({"5", "3", "2520"});
    w.setBirthString("5 มี.ค. 2520");
    w.setAge(47);
    if (w.has(Part::BirthDate))
        w.setBirthDate(QDate(1977, 3, 5));
    if (w.has(Part::Address)) {
        w.setAddress("12/3");
        w.setMooNo("4");
        w.setAreaCode("10010100");
        w.setTelNo("0812345678");
    }
    if (w.has(Part::LawAddress)) {
        w.setLawAddress("99");
        w.setLawMooNo("1");
        w.setLawAreaCode("10020300");
    }
    if (w.has(Part::HnNo))
        w.setHnNo("HN-77");
}

// The stored row of `table` whose `key` is `value`, as a query reads it.
QSqlRecord storedRow(const QSqlDatabase& db, const db::Table& table, const db::Column& key,
                     const QString& value) {
    SqlQuery q(db, QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(table.text(), key.text()));
    q.bind(value).exec();
    EXPECT_TRUE(q.next());
    return q.record();
}

struct Carrier {
    db::Table table;
    db::Column key;
    bool address, law, hn, popNo, birthDate;
};

const Carrier kCarriers[] = {
    {db::pop_tran::table, db::pop_tran::POP_NO, true, true, false, true, true},
    {db::pap_tran::table, db::pap_tran::TR_NO, true, true, true, true, true},
    {db::via_tran::table, db::via_tran::TR_NO, true, false, false, false, true},
    {db::refer_tran::table, db::refer_tran::TR_NO, false, false, true, false, true},
    {db::pap_activity::table, db::pap_activity::TR_NO, false, false, true, false, true},
};

}  // namespace

TEST(RecordViews, HerIdentityReadsAndWritesAlikeOnEveryTableThatCarriesIt) {
    TestDb t;
    for (const Carrier& c : kCarriers) {
        SCOPED_TRACE(c.table.name);
        RecordBuffer row(t.db(), c.table, {c.key});
        row.startInsert({{c.key, QStringLiteral("K1")}});
        IdentityView written(row);
        EXPECT_EQ(written.has(Part::Address), c.address);
        EXPECT_EQ(written.has(Part::LawAreaCode), c.law);
        EXPECT_EQ(written.has(Part::HnNo), c.hn);
        EXPECT_EQ(written.has(Part::PopNo), c.popNo);
        EXPECT_EQ(written.has(Part::BirthDate), c.birthDate);
        fillWoman(written);
        row.write(t.db());

        const IdentityView stored(c.table, storedRow(t.db(), c.table, c.key, "K1"));
        EXPECT_EQ(stored.idNo(), "1101700203450");
        EXPECT_EQ(stored.fullName(), "นางสมศรี ใจดี");
        EXPECT_EQ(stored.titleCode(), "3");
        EXPECT_EQ(stored.birthParts().day, "5");
        EXPECT_EQ(stored.birthParts().month, "3");
        EXPECT_EQ(stored.birthParts().year, "2520");
        EXPECT_EQ(stored.birthString(), "5 มี.ค. 2520");
        EXPECT_EQ(stored.birthDate(), QDate(1977, 3, 5));
        EXPECT_EQ(stored.age(), 47);
        EXPECT_EQ(stored.areaCode(), c.address ? "10010100" : "");
        EXPECT_EQ(stored.telNo(), c.address ? "0812345678" : "");
        EXPECT_EQ(stored.lawAreaCode(), c.law ? "10020300" : "");
        EXPECT_EQ(stored.hnNo(), c.hn ? "HN-77" : "");
        // A part the table lacks is not written into some other column.
        if (!c.address)
            EXPECT_THROW(written.setAddress("12/3"), DbError);
        if (!c.law)
            EXPECT_THROW(written.setLawAreaCode("10020300"), DbError);
    }
}

TEST(RecordViews, HerIdentityGoesFromOneTableIntoAnotherAsFarAsBothCarryIt) {
    TestDb t;
    RecordBuffer member(t.db(), db::pop_tran::table, {db::pop_tran::POP_NO});
    member.startInsert({{db::pop_tran::POP_NO, QStringLiteral("P1")}});
    IdentityView fromRegister(member);
    fillWoman(fromRegister);
    member.write(t.db());
    SqlQuery q(t.db(), QStringLiteral("SELECT * FROM pop_tran WHERE POP_NO = 'P1'"));
    q.exec();
    const IdentityView source(db::pop_tran::table, firstRow(q));

    for (const Carrier& c : kCarriers) {
        if (c.table.view() == QLatin1String("pop_tran"))
            continue;
        SCOPED_TRACE(c.table.name);
        RecordBuffer row(t.db(), c.table, {c.key});
        row.startInsert({{c.key, QStringLiteral("K2")}});
        IdentityView target(row);
        target.setIdNo("3100600123457");
        target.setAge(50);
        target.copyFrom(source);
        EXPECT_EQ(target.fullName(), "นางสมศรี ใจดี");
        EXPECT_EQ(target.titleCode(), "3");
        EXPECT_EQ(target.birthString(), "5 มี.ค. 2520");
        EXPECT_EQ(target.birthParts().year, "2520");
        EXPECT_EQ(target.address(), c.address ? "12/3" : "");
        EXPECT_EQ(target.lawAddress(), c.law ? "99" : "");
        // Her ID and age on the target are its own; a hospital's number or the register's is
        // not hers to take, nor a birth date the target did not type.
        EXPECT_EQ(target.idNo(), "3100600123457");
        EXPECT_EQ(target.age(), 50);
        EXPECT_EQ(target.hnNo(), "");
        EXPECT_EQ(target.popNo(), "");
        EXPECT_FALSE(target.birthDate().isValid());
    }
}

TEST(RecordViews, ValuesAreStoredAsTheirColumnsAre) {
    TestDb t;
    // The request keeps an age as a number with a fraction, the screening as a whole number.
    RecordBuffer request(t.db(), db::pap_tran::table, {db::pap_tran::TR_NO});
    request.startInsert({{db::pap_tran::TR_NO, QStringLiteral("R1")}});
    RequestView(request).woman().setAge(42);
    EXPECT_EQ(request.value(db::pap_tran::AGE).typeId(), QMetaType::Double);
    RecordBuffer screening(t.db(), db::via_tran::table, {db::via_tran::TR_NO});
    screening.startInsert({{db::via_tran::TR_NO, QStringLiteral("V1")}});
    ViaView(screening).woman().setAge(42);
    EXPECT_EQ(screening.value(db::via_tran::AGE).typeId(), QMetaType::Int);
    // Either reads back as the same whole number.
    EXPECT_EQ(RequestView(request).woman().age(), 42);
    EXPECT_EQ(ViaView(screening).woman().age(), 42);

    // The empty text is stored as NULL; dates and stamps as ISO text.
    RequestView view(request);
    view.setPrevPapNo("");
    EXPECT_TRUE(request.value(db::pap_tran::PREV_PAP_NO).isNull());
    view.setPrevPapDate(QDate(2023, 1, 2));
    EXPECT_EQ(request.value(db::pap_tran::PREV_PAP_DATE).toString(), "2023-01-02");
    view.setUpdated(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    EXPECT_EQ(request.value(db::pap_tran::LAST_UPDATE).toString(), "2024-05-06 07:08:09");
    EXPECT_EQ(view.updated(), QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    // A changed row goes out again: its export date and its mark are cleared.
    request.setValue(db::pap_tran::EXPORT_DATE, QStringLiteral("2024-01-01"));
    request.setValue(db::pap_tran::SELECT_FLAG, QStringLiteral("Y"));
    EXPECT_TRUE(view.exported());
    view.exportAgain();
    EXPECT_FALSE(view.exported());
    EXPECT_TRUE(request.value(db::pap_tran::SELECT_FLAG).isNull());
}

TEST(RecordViews, WritesLandOnlyWhereTheyMay) {
    TestDb t;
    SqlQuery(t.db(), QStringLiteral("INSERT INTO refer_tran (TR_NO, FIRST_NAME, REASON_CODE) "
                                    "VALUES ('F1', 'สมศรี', '01')"))
        .exec();
    RecordBuffer row(t.db(), db::refer_tran::table, {db::refer_tran::TR_NO});
    const QSqlRecord stored = storedRow(t.db(), db::refer_tran::table, db::refer_tran::TR_NO, "F1");
    row.load(stored);

    // The same value again leaves the row unchanged; another changes it.
    ReferralView referral(row);
    referral.woman().setFirstName("สมศรี");
    EXPECT_EQ(row.state(), RecordBuffer::State::Unchanged);
    referral.woman().setFirstName("สมใจ");
    EXPECT_EQ(row.state(), RecordBuffer::State::Modified);

    // Without a row nothing is read or written.
    RecordBuffer none(t.db(), db::refer_tran::table, {db::refer_tran::TR_NO});
    ReferralView empty(none);
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_NO_THROW(empty.woman().setFirstName("สมใจ"));
    EXPECT_EQ(empty.woman().firstName(), "");
    EXPECT_EQ(none.state(), RecordBuffer::State::Empty);

    // A row read by a query is only read; a row of one table is not read as another's; a
    // column the query did not select is not there to read.
    ReferralView read(stored);
    EXPECT_EQ(read.reasonCode(), "01");
    EXPECT_THROW(read.woman().setFirstName("สมใจ"), DbError);
    EXPECT_THROW(TreatmentView{row}, DbError);
    EXPECT_THROW(IdentityView{stored}, DbError);  // whose row, the view cannot tell
    SqlQuery narrow(t.db(), QStringLiteral("SELECT TR_NO FROM refer_tran"));
    narrow.exec();
    ASSERT_TRUE(narrow.next());
    EXPECT_EQ(ReferralView(narrow.record()).trNo(), "F1");
    EXPECT_THROW(ReferralView(narrow.record()).reasonCode(), DbError);
}
