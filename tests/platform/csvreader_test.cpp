// The CSV reader shared by the seed files and the register loader: quoting, line ends, the
// physical line each record starts on, and the table built on it (NULL against empty text).
#include "platform/CsvReader.h"
#include "platform/CsvTable.h"
#include "platform/Errors.h"

#include <gtest/gtest.h>

using namespace velmora;

namespace {

// A record written as "line:field|field|..." with quoted fields in [brackets], so that one
// string shows the whole outcome of a case.
QString describe(const QVector<CsvRecord>& records) {
    QStringList out;
    for (const CsvRecord& r : records) {
        QStringList fields;
        for (qsizetype i = 0; i < r.fields.size(); ++i)
            fields << (r.quoted[i] ? QStringLiteral("[%1]").arg(r.fields[i]) : r.fields[i]);
        out << QStringLiteral("%1:%2%3").arg(r.line).arg(
            fields.join(QLatin1Char('|')), r.unclosedQuote ? QStringLiteral(" open") : QString());
    }
    return out.join(QStringLiteral(" / "));
}

}  // namespace

TEST(CsvReader, QuotesLineEndsAndLineNumbers) {
    struct Case {
        const char* text;
        bool trim;
        const char* expected;
    };
    const Case cases[] = {
        {"a,b\nc,d\n", false, "1:a|b / 2:c|d"},
        {"a,b\r\nc,d", false, "1:a|b / 2:c|d"},
        {"a,b\rc,d\r", false, "1:a|b / 2:c|d"},  // a lone CR ends a line too
        {"\xEF\xBB\xBF"
         "a,b\n",
         false, "1:a|b"},
        // Doubled quotes, a comma inside quotes, a quote inside a field is plain text.
        {"\"x \"\"y\"\", z\",a\"b\n", false, "1:[x \"y\", z]|a\"b"},
        // "" is an empty text, an empty field is nothing; blanks before the opening quote go.
        {"\"\",,  \"q\"\n", false, "1:[]||[q]"},
        // A quoted line break (CR LF too) is one '\n' and the next record starts two lines on;
        // blank lines and a line of only "" give no record but still count.
        {"a,\"1\r\n2\"\n\n\"\"\r\nb,c\n", false, "1:a|[1\n2] / 5:b|c"},
        {" a , \" b \" ,c \n", true, "1:a|[b]|c"},
        {" a , \" b \" ,c \n", false, "1: a |[ b  ]|c "},
        {"a,b\nc,\"d\ne,f\n", false, "1:a|b / 2:c|[d\ne,f\n] open"},
        {"", false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(describe(readCsv(QString::fromUtf8(c.text), CsvOptions{.trimFields = c.trim})),
                  QString::fromUtf8(c.expected))
            << c.text;
}

TEST(CsvTable, EmptyFieldIsNullAndQuotedEmptyIsText) {
    const CsvTable t =
        parseCsv(QStringLiteral("A,B,C\r\n1,,\"\"\r\n\r\n\"x,y\",\"ก\nข\",3\r\n"), "t.csv");
    EXPECT_EQ(t.columns, QStringList({"A", "B", "C"}));
    ASSERT_EQ(t.rows.size(), 2);
    EXPECT_EQ(t.rows[0][0], QVariant("1"));
    EXPECT_TRUE(t.rows[0][1].isNull());
    EXPECT_FALSE(t.rows[0][2].isNull());
    EXPECT_EQ(t.rows[0][2].toString(), "");
    EXPECT_EQ(t.rows[1][0].toString(), "x,y");
    EXPECT_EQ(t.rows[1][1].toString(), QStringLiteral("ก\nข"));
}

TEST(CsvTable, FaultsNameTheSourceAndTheLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"A,B\n\"x\ny\",1\n2\n", "t.csv: line 4 has 1 fields, expected 2"},
        {"A,B\n1,\"2\n", "t.csv: a quoted field is not closed"},
        {"\n\n", "t.csv: no header line"},
    };
    for (const auto& [text, message] : cases) {
        try {
            parseCsv(QString::fromUtf8(text), "t.csv");
            ADD_FAILURE() << text;
        } catch (const FileError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(message));
        }
    }
}
