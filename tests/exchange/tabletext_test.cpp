// Table text of the exchange files: the exact lines, the reader's field rules and limits, and
// every layout through a file and back.
#include "exchange/TableText.h"

#include "container/Container.h"
#include "container/ExchangeFile.h"
#include "platform/Cp874.h"
#include "platform/Errors.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

namespace velmora::exchange {
namespace {

const LayoutId kAllLayouts[] = {LayoutId::PapTran,    LayoutId::PapTr,   LayoutId::PapLab,
                                LayoutId::PapLabSub,  LayoutId::PopTran, LayoutId::ReferTran,
                                LayoutId::PapActivity};

std::string cp874(const QString& s) {
    return toCp874(s).toStdString();
}

MemData papTr(const QVector<QVariantList>& rows) {
    MemData t(LayoutId::PapTr);
    for (const QVariantList& values : rows) {
        const int r = t.appendRow();
        for (int c = 0; c < values.size(); ++c)
            t.setValue(r, c, values[c]);
    }
    return t;
}

// A value for every column: text of the column's full width (Thai, commas, an apostrophe),
// dates with and without a time, numbers; every third column of odd rows NULL.
MemData filled(LayoutId id, int rows) {
    MemData t(id);
    const QString sample = QStringLiteral("นางสาว, ก'ข Somsri ใจดี 123 ");
    for (int r = 0; r < rows; ++r) {
        t.appendRow();
        for (int c = 0; c < t.columnCount(); ++c) {
            if (r % 2 == 1 && c % 3 == 1)
                continue;
            const LayoutColumn& col = t.layout().column(c);
            switch (col.kind) {
                case ColumnKind::Text: {
                    QString s;
                    while (s.size() < col.width)
                        s += sample.mid((r + c) % sample.size());
                    t.setValue(r, c, s.left(col.width));
                    break;
                }
                case ColumnKind::Date:
                    t.setValue(r, c,
                               QDateTime(QDate(2009, 12, 1 + (r + c) % 28),
                                         r % 2 ? QTime(0, 0) : QTime(15, 30, c % 60)));
                    break;
                case ColumnKind::Number:
                    t.setValue(r, c, r % 2 ? 45.0 : 45.5);
                    break;
                case ColumnKind::Integer:
                    t.setValue(r, c, qlonglong(2500 + r * 7 + c));
                    break;
            }
        }
    }
    return t;
}

class TableTextFiles : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST(TableText, HeaderAndRecordLinesExactly) {
    MemData t = papTr({
        {"TR1", "PAP1", "03", "SPEC", QStringLiteral("ตกขาว\r\nมีเลือด"), QVariant(), "x"},
        {"TR2", QString(""), QVariant(), "FU", QStringLiteral("say \"hi\""), "Y",
         QStringLiteral("中")},
    });
    const std::vector<std::string> lines = dataSetToList(t);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "TRAN_NO,TR_NO,TR_CODE,TR_TYPE,TR_NOTE,SELECT_FLAG,TR_DETAIL,");
    EXPECT_EQ(lines[1], "\"TR1\",\"PAP1\",\"03\",\"SPEC\",\"" +
                            cp874(QStringLiteral("ตกขาว  มีเลือด")) + "\",\"\",\"x\",");
    // The empty text, NULL and a character the code page lacks; the quote becomes an apostrophe.
    EXPECT_EQ(lines[2], "\"TR2\",\"\",\"\",\"FU\",\"say 'hi'\",\"Y\",\"?\",");
}

TEST(TableText, ValuesOfEveryKindAsText) {
    const RecordLayout& layout = recordLayout(LayoutId::PapTran);
    const LayoutColumn& obtain = layout.column(layout.indexOf("OBTAIN_DATE"));
    const LayoutColumn& age = layout.column(layout.indexOf("AGE"));
    const LayoutColumn& lmpYear = layout.column(layout.indexOf("LMP_YEAR"));
    EXPECT_EQ(exchangeValueText(obtain, QDateTime(QDate(2009, 12, 9), QTime(0, 0))), "09/12/2009");
    EXPECT_EQ(exchangeValueText(obtain, QDateTime(QDate(2009, 12, 9), QTime(15, 30, 5))),
              "09/12/2009 15:30:05");
    EXPECT_EQ(exchangeValueText(obtain, QDateTime(QDate(2009, 1, 2), QTime(0, 0, 1))),
              "02/01/2009 00:00:01");
    EXPECT_EQ(exchangeValueText(age, 45.0), "45");
    EXPECT_EQ(exchangeValueText(age, 45.5), "45.5");
    EXPECT_EQ(exchangeValueText(lmpYear, qlonglong(2552)), "2552");
    EXPECT_EQ(exchangeValueText(age, QVariant()), "");
}

TEST(TableText, DatesTheReaderAccepts) {
    struct Case {
        const char* text;
        QDateTime expected;
    };
    const QDate d(2009, 12, 9);
    const Case cases[] = {
        {"09/12/2009", QDateTime(d, QTime(0, 0))},
        {"9/12/2009", QDateTime(d, QTime(0, 0))},
        {"09/12/2009 15:30:05", QDateTime(d, QTime(15, 30, 5))},
        {"09/12/2009 15:30", QDateTime(d, QTime(15, 30))},
        {"09/12/2009 3:30:05 PM", QDateTime(d, QTime(15, 30, 5))},
        {"09/12/2009 12:10:00 AM", QDateTime(d, QTime(0, 10))},
        {"31/02/2009", QDateTime()},
        {"2009-12-09", QDateTime()},
        {"09/12/09", QDateTime()},
        {"09/12/2009 25:00:00", QDateTime()},
        {"09/12/2009 15:30:05 XM", QDateTime()},
        {"", QDateTime()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseExchangeDate(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST(TableText, CsvFieldSteps) {
    struct Case {
        const char* line;
        int k;
        const char* expected;
    };
    const Case cases[] = {
        {"\"a\",\"b\",\"c\",", 1, "a"},
        {"\"a\",\"b\",\"c\",", 3, "c"},
        {"\"a\",\"b\",\"c\",", 4, ""},  // past the end
        {"\"a,b\",\"c\",", 1, "a,b"},   // a comma inside quotes
        {"\"a,b\",\"c\",", 2, "c"},
        {"a,b,c,", 2, "b"},  // unquoted
        {"\"a\",b,\"c\",", 3, "c"},
        {"\"\",\"\",\"x\",", 3, "x"},  // empty values
        {"\"a\",\"b\"", 2, "b"},       // a last field without its comma
        {"\"a\",b", 2, "b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(csvFieldAt(c.line, c.k), c.expected) << c.line << " k=" << c.k;
        const auto fields = csvFields(c.line, c.k);
        EXPECT_EQ(fields.back(), c.expected) << c.line << " k=" << c.k;
    }
}

TEST(TableText, ReadingCutsTextKeepsNullAndFlattensBreaks) {
    // Written by hand the way another program could: a value longer than its column.
    const std::string longNote(300, 'n');
    const std::vector<std::string> lines = {
        "TRAN_NO,TR_NO,TR_CODE,TR_TYPE,TR_NOTE,SELECT_FLAG,TR_DETAIL,",
        "\"T1\",\"\",\"03\",\"SPEC\",\"" + longNote + "\",\"Y\",\"" + cp874(QStringLiteral("ไทย")) +
            "\",",
        "",  // a stray empty line is no record
    };
    MemData t(LayoutId::PapTr);
    listToMemData(lines, t);
    ASSERT_EQ(t.rowCount(), 1);
    EXPECT_TRUE(t.value(0, "TR_NO").isNull());
    EXPECT_EQ(t.value(0, "TR_NOTE").toString(), QString(200, QLatin1Char('n')));
    EXPECT_EQ(t.value(0, "SELECT_FLAG").toString(), "Y");
    EXPECT_EQ(t.value(0, "TR_DETAIL").toString(), QStringLiteral("ไทย"));

    // Through the writer: a line break reads back as a blank, the empty text as NULL.
    MemData w = papTr({{"T2", QString(""), QVariant(), "FU", "a\nb\rc", QVariant(), "d"}});
    listToMemData(dataSetToList(w), t);
    ASSERT_EQ(t.rowCount(), 1);
    EXPECT_EQ(t.value(0, "TR_NOTE").toString(), "a b c");
    EXPECT_TRUE(t.value(0, "TR_NO").isNull());
    EXPECT_TRUE(t.value(0, "TR_CODE").isNull());
    EXPECT_EQ(t.value(0, "TR_DETAIL").toString(), "d");
}

// Every value is followed by a comma, so a record line holds one field per column of the first
// line: a line with fewer lost its end (its record would be stored with columns empty), a line
// with more is not of this layout. Either refuses the file, naming the line.
TEST(TableText, ALineHoldsOneValuePerColumn) {
    const std::string header = "TRAN_NO,TR_NO,TR_CODE,TR_TYPE,TR_NOTE,SELECT_FLAG,TR_DETAIL,";
    const std::string start = "\"T1\",\"P1\",\"03\",\"SPEC\",\"";
    const struct {
        const char* name;
        std::string line;
        const char* refusal;  // empty when the line reads
    } cases[] = {
        {"every value with its comma", "\"T1\",\"P1\",\"03\",\"SPEC\",\"n\",\"Y\",\"D\",", ""},
        {"the last value without its comma", "\"T1\",\"P1\",\"03\",\"SPEC\",\"n\",\"Y\",\"D\"", ""},
        {"empty values", "\"T1\",,\"\",,\"\",,\"\",", ""},
        {"one value fewer", "\"T1\",\"P1\",\"03\",\"SPEC\",\"n\",\"Y\",",
         "บรรทัดที่ 2 มีข้อมูล 6 ช่อง ไม่ตรงกับ 7 คอลัมน์ของบรรทัดแรก"},
        {"the number alone", "\"T1\",", "บรรทัดที่ 2 มีข้อมูล 1 ช่อง ไม่ตรงกับ 7 คอลัมน์ของบรรทัดแรก"},
        {"one value more", "\"T1\",\"P1\",\"03\",\"SPEC\",\"n\",\"Y\",\"D\",\"E\",",
         "บรรทัดที่ 2 มีข้อมูล 8 ช่อง ไม่ตรงกับ 7 คอลัมน์ของบรรทัดแรก"},
        {"text after a closing quote", "\"T1\"x,\"P1\",\"03\",\"SPEC\",\"n\",\"Y\",\"D\",",
         "บรรทัดที่ 2 มีข้อมูล 8 ช่อง"},
        // The reader looks for a quote's end within kCsvFieldLimit characters: a line that runs
        // past it loses its end.
        {"a value ending just before the reader's limit",
         start + std::string(kCsvFieldLimit - start.size() - 3, 'n') + "\",\"Y\",\"DETAIL\",",
         "บรรทัดที่ 2 มีข้อมูล 6 ช่อง"},
        {"a value running past the reader's limit",
         start + std::string(25000, 'm') + "\",\"Y\",\"DETAIL\",", "บรรทัดที่ 2 มีข้อมูล 5 ช่อง"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemData t(LayoutId::PapTr);
        try {
            listToMemData({header, c.line}, t);
            EXPECT_STREQ(c.refusal, "");
            ASSERT_EQ(t.rowCount(), 1);
            EXPECT_EQ(t.value(0, "TRAN_NO").toString(), "T1");
        } catch (const ConversionError& e) {
            EXPECT_TRUE(*c.refusal && e.message().startsWith(QString::fromUtf8(c.refusal)))
                << e.message().toStdString();
        }
    }
}

// A value never holds a control character: tabs and line breaks (which the writer makes blanks
// of) become blanks, and any other (NUL cuts a text short wherever it is printed) refuses the
// file, naming the line, the column and the character.
TEST(TableText, ControlCharactersInAValue) {
    const std::string header = "TRAN_NO,TR_NO,TR_CODE,TR_TYPE,TR_NOTE,SELECT_FLAG,TR_DETAIL,";
    const auto line = [](const std::string& note) {
        return "\"T1\",\"P1\",\"03\",\"SPEC\",\"" + note + "\",\"Y\",\"D\",";
    };
    MemData t(LayoutId::PapTr);
    listToMemData({header, line("a\tb\rc\nd")}, t);
    EXPECT_EQ(t.value(0, "TR_NOTE").toString(), "a b c d");
    const struct {
        std::string note;
        const char* refusal;
    } refused[] = {
        {std::string("ab\0cd", 5), "บรรทัดที่ 2: TR_NOTE มีอักขระควบคุมรหัส 0x00 ที่ตัวอักษรที่ 3"},
        {"\x01", "บรรทัดที่ 2: TR_NOTE มีอักขระควบคุมรหัส 0x01 ที่ตัวอักษรที่ 1"},
        {"abc\x1F", "บรรทัดที่ 2: TR_NOTE มีอักขระควบคุมรหัส 0x1F ที่ตัวอักษรที่ 4"},
        {"\x7F", "บรรทัดที่ 2: TR_NOTE มีอักขระควบคุมรหัส 0x7F ที่ตัวอักษรที่ 1"},
        {"\t\x1B", "บรรทัดที่ 2: TR_NOTE มีอักขระควบคุมรหัส 0x1B ที่ตัวอักษรที่ 2"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.refusal);
        try {
            listToMemData({header, line(c.note)}, t);
            FAIL() << "read";
        } catch (const ConversionError& e) {
            EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(c.refusal)))
                << e.message().toStdString();
        }
    }
    // In a date too: it is refused for the character, not for a date it does not make.
    MemData lab = filled(LayoutId::PapLab, 1);
    std::vector<std::string> lines = dataSetToList(lab);
    lines[1].replace(lines[1].find("/2009") + 5, 0, std::string(1, '\0'));
    try {
        listToMemData(lines, lab);
        FAIL() << "read";
    } catch (const ConversionError& e) {
        EXPECT_TRUE(e.message().contains("มีอักขระควบคุมรหัส 0x00")) << e.message().toStdString();
    }
}

TEST(TableText, ValueThatIsNotADateStopsTheReadAndKeepsTheTable) {
    MemData t = filled(LayoutId::PapLab, 2);
    const MemData before = t;
    std::vector<std::string> lines = dataSetToList(filled(LayoutId::PapLab, 3));
    std::string bad;  // RECEIVE_DATE of the third record
    const auto fields = csvFields(lines[3], 40);
    for (std::size_t i = 0; i < fields.size(); ++i)
        bad += "\"" + (i == 2 ? std::string("xx") : std::string(fields[i])) + "\",";
    lines[3] = bad;
    try {
        listToMemData(lines, t);
        FAIL() << "no error";
    } catch (const ConversionError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("line 4, column RECEIVE_DATE")))
            << e.message().toStdString();
    }
    EXPECT_EQ(t, before);

    MemData p(LayoutId::PapTran);
    std::vector<std::string> ages = {"h",
                                     "\"T\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\","
                                     "\"forty\","};
    EXPECT_THROW(listToMemData(ages, p), ConversionError);
}

TEST_F(TableTextFiles, EveryLayoutRoundTripsThroughAFile) {
    for (LayoutId id : kAllLayouts) {
        const MemData written = filled(id, 5);
        SCOPED_TRACE(written.layout().table().toStdString());
        const QString file = path(written.layout().table() + ".pap");
        dataSetToFile(written, file, kExchangeKey);

        // The container holds exactly the lines in code page 874 with CR LF.
        const std::string bytes = readFileBytes(file.toStdString());
        ASSERT_TRUE(readHeader(bytes).has_value());
        EXPECT_EQ(unpackText(bytes, kExchangeKey), joinLines(dataSetToList(written)));

        MemData read(id);
        read.appendRow();  // replaced by the file's records
        fileToMemData(read, file, kExchangeKey);
        ASSERT_EQ(read.rowCount(), 5);
        for (int r = 0; r < read.rowCount(); ++r)
            for (int c = 0; c < read.columnCount(); ++c)
                EXPECT_EQ(read.value(r, c), written.value(r, c))
                    << "row " << r << " " << read.layout().column(c).name.toStdString();
    }
}

TEST_F(TableTextFiles, EmptyTableWritesItsHeaderLine) {
    for (LayoutId id : kAllLayouts) {
        const MemData empty(id);
        SCOPED_TRACE(empty.layout().table().toStdString());
        const QString file = path(QStringLiteral("empty.pap"));
        dataSetToFile(empty, file, kExchangeKey);
        const std::string text = unpackText(readFileBytes(file.toStdString()), kExchangeKey);
        EXPECT_GT(text.size(), 20u);
        EXPECT_EQ(text.substr(text.size() - 3), ",\r\n");
        EXPECT_EQ(splitLines(text).size(), 1u);
        MemData read = filled(id, 1);
        fileToMemData(read, file, kExchangeKey);
        EXPECT_EQ(read.rowCount(), 0);
    }
}

TEST_F(TableTextFiles, ContainerFailuresLeaveTheTableAndPlainTextReads) {
    const MemData written = filled(LayoutId::ReferTran, 2);
    const QString file = path(QStringLiteral("R12345-0912091530.pap"));
    dataSetToFile(written, file, kExchangeKey);

    MemData read = filled(LayoutId::ReferTran, 1);
    const MemData before = read;
    try {
        fileToMemData(read, file, 1234);
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(e.message(), QString::fromLatin1(messages::kFileLocked));
    }
    EXPECT_EQ(read, before);
    EXPECT_THROW(fileToMemData(read, path(QStringLiteral("missing.pap")), kExchangeKey), FileError);
    EXPECT_EQ(read, before);

    // A file without the container's magic is table text as it is.
    const QString plain = path(QStringLiteral("plain.pap"));
    writeFileBytes(plain.toStdString(), joinLines(dataSetToList(written)));
    fileToMemData(read, plain, kExchangeKey);
    EXPECT_EQ(read, written);
}

}  // namespace
}  // namespace velmora::exchange
