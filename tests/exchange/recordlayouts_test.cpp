// Record layouts against the database schema, record kinds and exchange file names.
#include "exchange/RecordLayouts.h"
#include "exchange/ExchangeFileNames.h"
#include "exchange/ExchangeKinds.h"

#include "frozenclock.h"
#include "platform/SqlDialect.h"
#include "platform/SqlQuery.h"
#include "testdb.h"

#include <gtest/gtest.h>
#include <QDir>

namespace velmora::exchange {
namespace {

// Column names in layout order, used below to check the full order of the short layouts.
QStringList names(const RecordLayout& layout) {
    QStringList n;
    for (const LayoutColumn& c : layout.columns())
        n.append(c.name);
    return n;
}

// Each case checks one column by position and also repeats its layout's table and column count, so
// every layout named here has its count checked.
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
        // indexOf matches names regardless of case: the lowercased name finds the same 0-based
        // index.
        EXPECT_EQ(layout.indexOf(QString::fromLatin1(c.name).toLower()), c.position - 1);
    }
    // For the two shortest layouts the full column order is checked.
    EXPECT_EQ(names(recordLayout(LayoutId::PapTr)).join(QLatin1Char(',')),
              QStringLiteral("TRAN_NO,TR_NO,TR_CODE,TR_TYPE,TR_NOTE,SELECT_FLAG,TR_DETAIL"));
    EXPECT_EQ(names(recordLayout(LayoutId::PapLabSub)).join(QLatin1Char(',')),
              QStringLiteral("TRAN_NO,TR_NO,CATE_SUB,CATE_TYPE,SELECT_FLAG,CATE_OTHER"));
    // Only date-text columns are collected here, and PapTran must have exactly these four, in this
    // order.
    QStringList dateTexts;
    for (const LayoutColumn& c : recordLayout(LayoutId::PapTran).columns())
        if (c.dateText)
            dateTexts.append(c.name);
    EXPECT_EQ(dateTexts, (QStringList{"LMP", "PREV_PAP_DATE", "CREATE_DATE", "EXPORT_DATE"}));
}

// The layouts are what other sites write and read: every column's name, place, kind and width
// as the files carry them, whatever the database keeps (a text column wider or narrower in the
// schema is still cut at the file's width).
TEST(RecordLayouts, EveryColumnAsTheFilesCarryIt) {
    // Describes a whole layout as one string: the name, then the width for text or a kind word
    // otherwise, a non-text width only when it is nonzero, and then the flags, such as "LMP 20
    // date-text". A column added, moved or retyped therefore fails with the whole list shown.
    const auto described = [](const RecordLayout& layout) {
        QStringList out;
        for (const LayoutColumn& c : layout.columns()) {
            QString d = c.name + QLatin1Char(' ');
            switch (c.kind) {
                case ColumnKind::Text:
                    d += QString::number(c.width);
                    break;
                case ColumnKind::Date:
                    d += QStringLiteral("date");
                    break;
                case ColumnKind::Number:
                    d += QStringLiteral("number");
                    break;
                case ColumnKind::Integer:
                    d += QStringLiteral("integer");
                    break;
            }
            if (c.kind != ColumnKind::Text && c.width != 0)
                d += QStringLiteral(" width %1").arg(c.width);
            if (c.dateText)
                d += QStringLiteral(" date-text");
            if (c.display)
                d += QStringLiteral(" display");
            out << d;
        }
        return out.join(QStringLiteral(", "));
    };
    const std::pair<LayoutId, std::string> cases[] = {
        {LayoutId::PapTran,
         "TR_NO 20, PAP_NO 20, HOSPITAL_CODE 20, OBTAIN_DATE date, LAST_UPDATE date, POP_NO 21, "
         "FIRST_NAME 40, LAST_NAME 40, HN_NO 20, ID_NO 21, BIRTH_DATE date, AGE number, "
         "ADDRESS 60, MOO_NO 20, AREA_CODE 20, TEL_NO 30, PREV_PAP 1, PREV_PAP_NO 50, "
         "PREV_RESULT 250, PERFORM_POS 20, PERFORM_NAME 40, INAREA_HOS 20, "
         "POP_HOSPITAL_INPUT 20, PAP_HOS_NO 20, TITLE_NAME 20, DOC_CONFIRM 20, TITLE_CODE 20, "
         "PERFORM_POS_OTHER 50, CHECKUP_SCR 20, CHECKUP_OTHER 50, CLINICAL_DX 100, PARA_1 20, "
         "PARA_2 20, PARA_3 20, PARA_4 20, LAST_CHILD_YR 20, LMP 20 date-text, PERTINEN_HIS 20, "
         "CLINICAL_FINDING 20, PREV_PAP_DATE 20 date-text, PREV_PAP_CODE 20, "
         "CREATE_DATE 20 date-text, PERFORM_CODE 20, CHECKUP_OTHER_CODE 20, "
         "CHECKUP_OTHER_DESC 100, EXPORT_DATE 20 date-text, SELECT_FLAG 20, HOS_AREA 20, "
         "BIRTH_DAY 2, BIRTH_MONTH 2, BIRTH_YEAR 4, BIRTH_STRING 20, LMP_CODE 1, "
         "LMP_YEAR integer, LAW_ADDRESS 60, LAW_MOO_NO 2, LAW_AREA_CODE 8, VIA_FLAG 1, "
         "VIA_DATE date, LAB_SHORT 50, HOSPITAL_NAME 100, full_name 80 display, "
         "full_addr 100 display, MANUAL_NO 20"},
        {LayoutId::PapTr,
         "TRAN_NO 20, TR_NO 20, TR_CODE 20, TR_TYPE 20, TR_NOTE 200, SELECT_FLAG 20, "
         "TR_DETAIL 50"},
        {LayoutId::PapLab,
         "TR_NO 20, HOSPITAL_LAB_CODE 20, RECEIVE_DATE date, REPORT_DATE date, "
         "CREATE_DATE date, LAST_UPDATE date, ADEQUACY 20, ADEQUACY_PRESENCE 20, "
         "ADEQUACY_LIMIT 20, ADEQUACY_REJECT 20, CATE 20, RECOMMEND 20, SCREENER_CODE 20, "
         "CYTO_CODE 20, PATHO_CODE 20, CATE_100 20, CATE_200 20, CATE_220 20, CYTO_NO 20, "
         "TRAN_NO 20, EXPORT_DATE date, SELECT_FLAG 20, CATE_DESC 250, RECOMMEND_DESC 200, "
         "SCREENER_NAME 80, CYTO_NAME 80, PATHO_NAME 80, HOSPITAL_LAB_NAME 100, "
         "COMMENT_DESC 200, adeq_name 80 display, presence_name 80 display, "
         "reject_name 80 display, cate_name 80 display, SCREENER_POS_CODE 10, "
         "SCREENER_POS_NAME 50, CYTO_POS_CODE 10, CYTO_POS_NAME 50, PATHO_POS_CODE 10, "
         "PATHO_POS_NAME 50, full_name 80 display"},
        {LayoutId::PapLabSub,
         "TRAN_NO 20, TR_NO 20, CATE_SUB 20, CATE_TYPE 20, SELECT_FLAG 20, CATE_OTHER 250"},
        {LayoutId::PopTran,
         "full_addr 100 display, tumbon 80 display, amphor 80 display, changwat 80 display, "
         "full_name 80 display, cal_age integer display, POP_NO 21, HOSPITAL_CODE 10, "
         "FIRST_NAME 40, LAST_NAME 40, BIRTH_DATE date, BIRTH_DAY 2, BIRTH_MONTH 2, "
         "BIRTH_YEAR 4, BIRTH_STRING 20, ADDRESS 60, MOO_NO 20, AREA_CODE 8, TEL_NO 30, "
         "TITLE_NAME 20, TITLE_CODE 20, LAW_ADDRESS 60, LAW_MOO_NO 20, LAW_AREA_CODE 8, "
         "CREATE_DATE date, LAST_UPDATE date, AGE integer, ID_NO 20, EXPORT_DATE date, "
         "SELECT_FLAG 1"},
        {LayoutId::ReferTran,
         "TR_NO 20, HOSPITAL_CODE 10, HOSPITAL_NAME 80, TR_DATE date, HN_NO 10, FIRST_NAME 50, "
         "LAST_NAME 50, TITLE_CODE 5, TITLE_NAME 50, ID_NO 20, BIRTH_DATE date, "
         "CREATE_DATE date, LAST_UPDATE date, REFER_TO_HOS 10, REFER_TO_HOS_NAME 80, "
         "REASON_CODE 10, REASON_NAME 50, TR_NOTE 100, BIRTH_DAY 2, BIRTH_MONTH 2, "
         "BIRTH_YEAR 4, BIRTH_STRING 20, AGE integer, PATENT_CODE 5, PATENT_NAME 50, "
         "SELECT_FLAG 1, EXPORT_DATE date, full_name 100 display"},
        {LayoutId::PapActivity,
         "full_name 100 display, EXPORT_DATE date, treat 100 display, place 100 display, "
         "sum_note 200 display, SELECT_FLAG 1, ICD_CODE 10, ICD_NAME 100, RESULT_GRADE 10, "
         "RESULT_GRADE_NAME 50, RESULT_CODE 10, RESULT_CODE_NAME 80, MORPHO 10, MORPHO_NAME 80, "
         "FU_HOSPITAL_CODE 10, FU_HOSPITAL_NAME 80, HOS_FLAG 1, TR_NO 20, HOSPITAL_CODE 10, "
         "HOSPITAL_NAME 80, TR_DATE date, HN_NO 10, FIRST_NAME 50, LAST_NAME 50, TITLE_CODE 10, "
         "TITLE_NAME 50, ID_NO 20, BIRTH_DATE date, CREATE_DATE date, LAST_UPDATE date, "
         "TR_NOTE 100, BIRTH_DAY 2, BIRTH_MONTH 2, BIRTH_YEAR 4, BIRTH_STRING 20, AGE integer"},
    };
    // int(id) is printed so that a failure names its layout.
    for (const auto& [id, columns] : cases)
        EXPECT_EQ(described(recordLayout(id)).toStdString(), columns) << int(id);
}

// Every data column is a column of its table, a date of the database is a date (or carried as
// text), and display columns are not stored.
TEST(RecordLayouts, DataColumnsMatchTheSchema) {
    test::TestDb db;
    // The dialect supplies a query that lists a table's column names and types, with the table
    // name bound as its parameter.
    const SqlDialect dialect = SqlDialect::forDatabase(db.db());
    // PostgreSQL holds a date as text of the widest date form, a width no other column has.
    const QString dateType =
        test::onServer() ? QStringLiteral("CHARACTER VARYING(19)") : QStringLiteral("DATE");
    // Every index from 0 up to recordLayoutCount() is turned into a LayoutId, so a new layout is
    // covered without editing this test.
    for (int id = 0; id < recordLayoutCount(); ++id) {
        const RecordLayout& layout = recordLayout(LayoutId(id));
        QHash<QString, QString> types;
        SqlQuery q(db.db(), dialect.columnTypes());
        q.bind(layout.table()).exec();
        while (q.next())
            types.insert(q.text("name").toUpper(), q.text("type").toUpper());
        // An empty map means the table is missing, and ASSERT stops the test at that point.
        ASSERT_FALSE(types.isEmpty()) << layout.table().toStdString();
        for (const LayoutColumn& c : layout.columns()) {
            SCOPED_TRACE((layout.table() + QLatin1Char('.') + c.name).toStdString());
            if (c.display) {
                // A display column is worked out in memory, so its table must not have a column of
                // that name.
                EXPECT_FALSE(types.contains(c.name.toUpper()));
                continue;
            }
            ASSERT_TRUE(types.contains(c.name.toUpper()));
            const bool dbDate = types.value(c.name.toUpper()) == dateType;
            // The database holds a date exactly when the layout has a Date kind or a date-text
            // column, so date-text columns are dates in the schema but text in the files.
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
        const char* importKey;
        bool verified;
    };
    const Case cases[] = {
        {'P', ExchangeKind::Pap, "Pap", LayoutId::PapTran, LayoutId::PapTr, "TR_NO", true},
        {'C', ExchangeKind::Cyto, "Cyto", LayoutId::PapLab, LayoutId::PapLabSub, "TR_NO", true},
        {'O', ExchangeKind::Population, "Pap", LayoutId::PopTran, std::nullopt, "POP_NO", false},
        {'R', ExchangeKind::Referral, "Pap", LayoutId::ReferTran, std::nullopt, "TR_NO", false},
        {'F', ExchangeKind::FollowUp, "Pap", LayoutId::PapActivity, LayoutId::PapTr, "TR_NO",
         false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(exchangeKindOfLetter(QLatin1Char(c.letter)), c.kind);
        // Letters are matched regardless of case: 'p' gives the same kind as 'P'.
        EXPECT_EQ(exchangeKindOfLetter(QChar(QLatin1Char(c.letter)).toLower()), c.kind);
        const ExchangeKindDefinition& info = exchangeKind(c.kind);
        EXPECT_EQ(info.kind, c.kind);  // the definitions stand in the order of ExchangeKind
        EXPECT_EQ(info.letter, c.letter);
        EXPECT_EQ(info.folderPrefix, QLatin1String(c.prefix));
        EXPECT_EQ(info.main, c.main);
        EXPECT_EQ(info.items, c.items);
        EXPECT_EQ(info.import.key, QLatin1String(c.importKey));
        // Of these five, only Pap and Cyto imports are verified.
        EXPECT_EQ(info.import.verified(), c.verified);
        // The export lists and stamps the rows of the table its main file is written from, and
        // the import keys the records by a column of that layout.
        const RecordLayout& main = recordLayout(info.main);
        EXPECT_EQ(info.exportTable.table, main.table());
        EXPECT_GE(main.indexOf(info.import.key), 0);
        EXPECT_GE(main.indexOf(info.exportTable.key), 0);
    }
    // A letter with no kind gives nullopt rather than a default kind.
    EXPECT_EQ(exchangeKindOfLetter(QLatin1Char('X')), std::nullopt);
}

// What a definition names must be there: the page's grid and ticks read fields its list reads or
// works out, the verification screen columns of the file, and a kind chosen by unit names its
// file for that unit or for the site as it says.
TEST(ExchangeKinds, EachDefinitionNamesWhatItReads) {
    for (const ExchangeKindDefinition& kind : exchangeKinds()) {
        SCOPED_TRACE(kind.letter);
        QStringList read;
        // The page's select list is split on commas, and each item keeps only its last dotted
        // part, so "t.TR_NO" counts as "TR_NO"; the computed fields are added, all uppercased.
        for (const QString& column : kind.pageList.select.split(QLatin1Char(',')))
            read << column.trimmed().section(QLatin1Char('.'), -1).toUpper();
        for (const QString& field : kind.pageList.computed)
            read << field.toUpper();
        for (const SearchColumn& c : kind.pageList.columns)
            EXPECT_TRUE(read.contains(c.field.toUpper())) << c.field.toStdString();
        EXPECT_TRUE(read.contains(QStringLiteral("SELECT_FLAG")));   // the stored tick
        EXPECT_TRUE(read.contains(kind.exportTable.key.toUpper()));  // what is ticked
        if (kind.exportSet.unit) {  // the age the target group is ticked by
            EXPECT_TRUE(read.contains(
                kind.exportSet.unit->ageColumn.section(QLatin1Char('.'), -1).toUpper()));
        }

        if (kind.import.verification) {
            for (const SearchColumn& c : kind.import.verification->columns)
                EXPECT_GE(recordLayout(kind.main).indexOf(c.field), 0) << c.field.toStdString();
        }

        // The unit code names the file only when the kind exports per unit and sets
        // fileNamedForUnit; otherwise the site code does.
        const bool forUnit = kind.exportSet.unit && kind.exportSet.unit->fileNamedForUnit;
        EXPECT_EQ(kind.fileCode("UNIT", "SITE"), forUnit ? "UNIT" : "SITE");
        // Every kind must supply a summary lines function.
        EXPECT_NE(kind.summary.lines, nullptr);
    }
}

TEST(ExchangeFileNames, KindLetterUnitAndMoment) {
    const QDateTime at(QDate(2009, 12, 9), QTime(15, 30, 45));
    // A file name is the kind letter, the unit, a hyphen, yyMMddhhmm and ".pap"; the seconds are
    // dropped, so 15:30:45 gives 1530.
    EXPECT_EQ(exchangeFileName(ExchangeKind::Pap, QStringLiteral("12345"), at),
              QStringLiteral("P12345-0912091530.pap"));
    EXPECT_EQ(exchangeFileName(ExchangeKind::Cyto, QStringLiteral("10669"),
                               QDateTime(QDate(2010, 1, 2), QTime(3, 4))),
              QStringLiteral("C10669-1001020304.pap"));

    // exchangeFilePath takes its moment from the clock, and the FrozenClock lives only inside the
    // lambda, so the frozen time covers just this call.
    const QString main = [&] {
        const test::FrozenClock clock(at);
        return exchangeFilePath(QStringLiteral("/tmp/PapExport091209(1)"), ExchangeKind::FollowUp,
                                QStringLiteral("12345"));
    }();
    EXPECT_EQ(main, QStringLiteral("/tmp/PapExport091209(1)/F12345-0912091530.pap"));
    // The items file has the same path as the main file, with ".papx" in place of ".pap".
    EXPECT_EQ(itemsFilePath(main),
              QStringLiteral("/tmp/PapExport091209(1)/F12345-0912091530.papx"));

    // Only the file name's first letter decides the kind, in either case and after either kind of
    // path separator.
    EXPECT_EQ(exchangeKindOfFile(QStringLiteral("/data/p12345-0912091530.pap")), ExchangeKind::Pap);
    EXPECT_EQ(exchangeKindOfFile(QStringLiteral("C:\\Export\\o12345-0912091530.pap")),
              ExchangeKind::Population);
    // The folder's letter does not count, only the file's.
    EXPECT_EQ(exchangeKindOfFile(QStringLiteral("/Pap/x.pap")), std::nullopt);
    // A path that ends in a separator has no file name, so it gives nullopt.
    EXPECT_EQ(exchangeKindOfFile(QStringLiteral("/Pap/")), std::nullopt);
}

}  // namespace
}  // namespace velmora::exchange
