// Record layouts against the database schema, record kinds and exchange file names.
#include "exchange/RecordLayouts.h"
#include "exchange/ExchangeFileNames.h"

#include "frozenclock.h"
#include "platform/SqlDialect.h"
#include "platform/SqlQuery.h"
#include "testdb.h"

#include <gtest/gtest.h>
#include <QDir>

namespace velmora::exchange {
namespace {

QStringList names(const RecordLayout& layout) {
    QStringList n;
    for (const LayoutColumn& c : layout.columns())
        n.append(c.name);
    return n;
}

TEST(RecordLayouts, ColumnCountsAndKeyPositions) {
    struct Case {
        LayoutId id;
        const char* table;
        int columns;
        int position;  // 1-based
        const char* name;
        ColumnKind kind;
        int width;
        bool display;
    };
    const Case cases[] = {
        {LayoutId::PapTran, "pap_tran", 64, 1, "TR_NO", ColumnKind::Text, 20, false},
        {LayoutId::PapTran, "pap_tran", 64, 12, "AGE", ColumnKind::Number, 0, false},
        {LayoutId::PapTran, "pap_tran", 64, 54, "LMP_YEAR", ColumnKind::Integer, 0, false},
        {LayoutId::PapTran, "pap_tran", 64, 59, "VIA_DATE", ColumnKind::Date, 0, false},
        {LayoutId::PapTran, "pap_tran", 64, 62, "full_name", ColumnKind::Text, 80, true},
        {LayoutId::PapTran, "pap_tran", 64, 63, "full_addr", ColumnKind::Text, 100, true},
        {LayoutId::PapTran, "pap_tran", 64, 64, "MANUAL_NO", ColumnKind::Text, 20, false},
        {LayoutId::PapTr, "pap_tr", 7, 7, "TR_DETAIL", ColumnKind::Text, 50, false},
        {LayoutId::PapLab, "pap_lab", 40, 21, "EXPORT_DATE", ColumnKind::Date, 0, false},
        {LayoutId::PapLab, "pap_lab", 40, 33, "cate_name", ColumnKind::Text, 80, true},
        {LayoutId::PapLab, "pap_lab", 40, 40, "full_name", ColumnKind::Text, 80, true},
        {LayoutId::PapLabSub, "pap_lab_sub", 6, 6, "CATE_OTHER", ColumnKind::Text, 250, false},
        {LayoutId::PopTran, "pop_tran", 30, 6, "cal_age", ColumnKind::Integer, 0, true},
        {LayoutId::PopTran, "pop_tran", 30, 7, "POP_NO", ColumnKind::Text, 21, false},
        {LayoutId::PopTran, "pop_tran", 30, 30, "SELECT_FLAG", ColumnKind::Text, 1, false},
        {LayoutId::ReferTran, "refer_tran", 28, 23, "AGE", ColumnKind::Integer, 0, false},
        {LayoutId::ReferTran, "refer_tran", 28, 28, "full_name", ColumnKind::Text, 100, true},
        {LayoutId::PapActivity, "pap_activity", 36, 2, "EXPORT_DATE", ColumnKind::Date, 0, false},
        {LayoutId::PapActivity, "pap_activity", 36, 5, "sum_note", ColumnKind::Text, 200, true},
        {LayoutId::PapActivity, "pap_activity", 36, 36, "AGE", ColumnKind::Integer, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + c.name);
        const RecordLayout& layout = recordLayout(c.id);
        EXPECT_EQ(layout.table(), QLatin1String(c.table));
        EXPECT_EQ(layout.columnCount(), c.columns);
        const LayoutColumn& column = layout.column(c.position - 1);
        EXPECT_EQ(column.name, QLatin1String(c.name));
        EXPECT_EQ(column.kind, c.kind);
        EXPECT_EQ(column.width, c.width);
        EXPECT_EQ(column.display, c.display);
        EXPECT_EQ(layout.indexOf(QString::fromLatin1(c.name).toLower()), c.position - 1);
    }
    EXPECT_EQ(names(recordLayout(LayoutId::PapTr)).join(QLatin1Char(',')),
              QStringLiteral("TRAN_NO,TR_NO,TR_CODE,TR_TYPE,TR_NOTE,SELECT_FLAG,TR_DETAIL"));
    EXPECT_EQ(names(recordLayout(LayoutId::PapLabSub)).join(QLatin1Char(',')),
              QStringLiteral("TRAN_NO,TR_NO,CATE_SUB,CATE_TYPE,SELECT_FLAG,CATE_OTHER"));
    QStringList dateTexts;
    for (const LayoutColumn& c : recordLayout(LayoutId::PapTran).columns())
        if (c.dateText)
            dateTexts.append(c.name);
    EXPECT_EQ(dateTexts, (QStringList{"LMP", "PREV_PAP_DATE", "CREATE_DATE", "EXPORT_DATE"}));
}

// Every data column is a column of its table, a date of the database is a date (or carried as
// text), and display columns are not stored.
TEST(RecordLayouts, DataColumnsMatchTheSchema) {
    test::TestDb db;
    const SqlDialect dialect = SqlDialect::forDatabase(db.db());
    // PostgreSQL holds a date as text of the widest date form, a width no other column has.
    const QString dateType =
        test::onServer() ? QStringLiteral("CHARACTER VARYING(19)") : QStringLiteral("DATE");
    for (LayoutId id : {LayoutId::PapTran, LayoutId::PapTr, LayoutId::PapLab, LayoutId::PapLabSub,
                        LayoutId::PopTran, LayoutId::ReferTran, LayoutId::PapActivity}) {
        const RecordLayout& layout = recordLayout(id);
        QHash<QString, QString> types;
        SqlQuery q(db.db(), dialect.columnTypes());
        q.bind(layout.table()).exec();
        while (q.next())
            types.insert(q.text("name").toUpper(), q.text("type").toUpper());
        ASSERT_FALSE(types.isEmpty()) << layout.table().toStdString();
        for (const LayoutColumn& c : layout.columns()) {
            SCOPED_TRACE((layout.table() + QLatin1Char('.') + c.name).toStdString());
            if (c.display) {
                EXPECT_FALSE(types.contains(c.name.toUpper()));
                continue;
            }
            ASSERT_TRUE(types.contains(c.name.toUpper()));
            const bool dbDate = types.value(c.name.toUpper()) == dateType;
            EXPECT_EQ(dbDate, c.kind == ColumnKind::Date || c.dateText);
        }
    }
}

TEST(RecordLayouts, KindsByLetter) {
    struct Case {
        char letter;
        ExchangeKind kind;
        const char* prefix;
        LayoutId main;
        std::optional<LayoutId> items;
    };
    const Case cases[] = {
        {'P', ExchangeKind::Pap, "Pap", LayoutId::PapTran, LayoutId::PapTr},
        {'C', ExchangeKind::Cyto, "Cyto", LayoutId::PapLab, LayoutId::PapLabSub},
        {'O', ExchangeKind::Population, "Pap", LayoutId::PopTran, std::nullopt},
        {'R', ExchangeKind::Referral, "Pap", LayoutId::ReferTran, std::nullopt},
        {'F', ExchangeKind::FollowUp, "Pap", LayoutId::PapActivity, LayoutId::PapTr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(exchangeKindOfLetter(QLatin1Char(c.letter)), c.kind);
        EXPECT_EQ(exchangeKindOfLetter(QChar(QLatin1Char(c.letter)).toLower()), c.kind);
        const ExchangeKindInfo& info = exchangeKind(c.kind);
        EXPECT_EQ(info.letter, c.letter);
        EXPECT_EQ(info.folderPrefix, QLatin1String(c.prefix));
        EXPECT_EQ(info.main, c.main);
        EXPECT_EQ(info.items, c.items);
    }
    EXPECT_EQ(exchangeKindOfLetter(QLatin1Char('X')), std::nullopt);
}

TEST(ExchangeFileNames, KindLetterUnitAndMoment) {
    const QDateTime at(QDate(2009, 12, 9), QTime(15, 30, 45));
    EXPECT_EQ(exchangeFileName(ExchangeKind::Pap, QStringLiteral("12345"), at),
              QStringLiteral("P12345-0912091530.pap"));
    EXPECT_EQ(exchangeFileName(ExchangeKind::Cyto, QStringLiteral("10669"),
                               QDateTime(QDate(2010, 1, 2), QTime(3, 4))),
              QStringLiteral("C10669-1001020304.pap"));

    const QString main = [&] {
        const test::FrozenClock clock(at);
        return exchangeFilePath(QStringLiteral("/tmp/PapExport091209(1)"), ExchangeKind::FollowUp,
                                QStringLiteral("12345"));
    }();
    EXPECT_EQ(main, QStringLiteral("/tmp/PapExport091209(1)/F12345-0912091530.pap"));
    EXPECT_EQ(itemsFilePath(main),
              QStringLiteral("/tmp/PapExport091209(1)/F12345-0912091530.papx"));

    EXPECT_EQ(exchangeKindOfFile(QStringLiteral("/data/p12345-0912091530.pap")), ExchangeKind::Pap);
    EXPECT_EQ(exchangeKindOfFile(QStringLiteral("C:\\Export\\o12345-0912091530.pap")),
              ExchangeKind::Population);
    // The folder's letter does not count, only the file's.
    EXPECT_EQ(exchangeKindOfFile(QStringLiteral("/Pap/x.pap")), std::nullopt);
    EXPECT_EQ(exchangeKindOfFile(QStringLiteral("/Pap/")), std::nullopt);
}

}  // namespace
}  // namespace velmora::exchange
