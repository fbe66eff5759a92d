#include "platform/SearchQuery.h"
#include "platform/Errors.h"
#include "platform/SearchLogic.h"
#include "platform/SearchResult.h"
#include "platform/SqlQuery.h"
#include "platform/ThaiSort.h"
#include "scriptedinteraction.h"
#include "testdb.h"
#include "thainames.h"

#include <gtest/gtest.h>
#include <QObject>
#include <QTest>

using namespace velmora;
using velmora::test::ScriptedInteraction;
using velmora::test::TestDb;

namespace {
SqlDialect dialectOf(TestDb& t) {
    return SqlDialect::forDatabase(t.db());
}

// Tables are made as the schema's are, in the engine's own types.
void run(TestDb& t, const QString& sql, const QVariantList& values = {}) {
    SqlQuery q(t.db(), dialectOf(t).schemaStatement(sql));
    for (const QVariant& v : values)
        q.bind(v);
    q.exec();
}

QStringList names(TestDb& t, const SearchCondition& where,
                  const QString& order = QStringLiteral("NAME_SORT")) {
    SearchStatement s{QStringLiteral("NAME"), QStringLiteral("t"), where, order};
    SearchResult r;
    r.open(t.db(), s);
    r.fetchAll();
    QStringList out;
    for (qsizetype i = 0; i < r.fetched(); ++i)
        out << r.row(i).text("name");
    return out;
}
}  // namespace

TEST(SearchCondition, NamePrefixIsTakenLiterallyButForTheCaseOfLatinLetters) {
    TestDb t;
    run(t, "CREATE TABLE t (NAME VARCHAR(40), NAME_SORT BLOB)");
    run(t, "CREATE INDEX t_name_sort ON t (NAME_SORT)");
    for (const char* n :
         {"O'Brien", "O'Bri", "OXBrien", "100%", "1000", "100% ok", "a_b", "axb", "สมศรี", "สมชาย",
          "สม", "สุดา", "smith", "Smith", "เกศินี", "กมล", "กาว", "ก้าว"})
        run(t, "INSERT INTO t VALUES (?, ?)", {n, thaiSortKey(QString::fromUtf8(n))});
    run(t, "INSERT INTO t VALUES (NULL, NULL)");

    const struct {
        const char* prefix;
        QStringList expected;  // in Thai order
    } cases[] = {
        {"O'Bri", {"O'Bri", "O'Brien"}},
        {"100%", {"100%", "100% ok"}},
        {"a_", {"a_b"}},
        {"สม", {"สม", "สมชาย", "สมศรี"}},
        {"สมศ", {"สมศรี"}},
        {"smi", {"smith", "Smith"}},
        {"SMI", {"smith", "Smith"}},
        {"เก", {"เกศินี"}},
        {"เ", {"เกศินี"}},
        {"ก", {"กมล", "กาว", "ก้าว"}},  // not เกศินี, which only files under ก
        {"กา", {"กาว"}},               // tone marks count
        {"ก้", {"ก้าว"}},
        {"x", {}},
        {"' OR '1'='1", {}},
    };
    for (const auto& c : cases) {
        SearchCondition where(dialectOf(t));
        where.addNamePrefix(QStringLiteral("NAME"), QString::fromUtf8(c.prefix));
        EXPECT_EQ(names(t, where), c.expected) << c.prefix;
    }
    SearchCondition all(dialectOf(t));
    all.addNamePrefix(QStringLiteral("NAME"), QString());
    EXPECT_EQ(names(t, all).size(), 18);  // every name, not the NULL one
}

TEST(SearchCondition, DateRangeTakesTheWholeLastDay) {
    TestDb t;
    run(t, "CREATE TABLE t (NAME VARCHAR(40), D DATE)");
    const QVariantList rows[] = {{"before", "2024-03-31 23:59:59"},
                                 {"first", "2024-04-01"},
                                 {"last", "2024-04-03"},
                                 {"last-evening", "2024-04-03 18:30:00"},
                                 {"after", "2024-04-04"}};
    for (const QVariantList& r : rows)
        run(t, "INSERT INTO t VALUES (?, ?)", r);
    SearchCondition where(dialectOf(t));
    where.addDateRange(QStringLiteral("D"), QDate(2024, 4, 1), QDate(2024, 4, 3));
    EXPECT_EQ(names(t, where, "NAME"), QStringList({"first", "last", "last-evening"}));
    EXPECT_EQ(where.sql(), "0=0 AND D >= ? AND D < ?");
}

TEST(SearchResult, ReadsRowsAsNeededAndCountsOnce) {
    TestDb t;
    run(t, "CREATE TABLE t (N INTEGER, NAME VARCHAR(10))");
    run(t,
        "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 450) "
        "INSERT INTO t SELECT n, 'r' || n FROM c");
    SearchStatement s{QStringLiteral("N, NAME"), QStringLiteral("t"), SearchCondition(dialectOf(t)),
                      QStringLiteral("N")};
    s.where.add(QStringLiteral("N > ?"), {10});
    SearchResult r;
    int computed = 0;
    r.open(t.db(), s, {QStringLiteral("twice")}, [&computed](SearchRow& row) {
        ++computed;
        row.set(QStringLiteral("twice"), row.value(QStringLiteral("n")).toInt() * 2);
    });
    EXPECT_EQ(r.fetched(), SearchResult::kBatch);
    EXPECT_TRUE(r.canFetchMore());
    EXPECT_EQ(r.count(), 440);
    EXPECT_EQ(r.fetched(), SearchResult::kBatch);  // counting reads no rows

    const SearchRow& row = r.row(430);  // reads on to it
    EXPECT_EQ(row.value(QStringLiteral("N")).toInt(), 441);
    EXPECT_EQ(row.value(QStringLiteral("TWICE")).toInt(), 882);
    EXPECT_EQ(row.text(QStringLiteral("name")), "r441");
    EXPECT_TRUE(row.value(QStringLiteral("nothing")).isNull());
    r.fetchAll();
    EXPECT_FALSE(r.canFetchMore());
    EXPECT_EQ(r.fetched(), 440);
    EXPECT_EQ(computed, 440);
    EXPECT_TRUE(r.row(440).isNull());

    r.close();
    EXPECT_EQ(r.count(), 0);
    EXPECT_EQ(r.fetched(), 0);
}

TEST(SearchResult, ASmallResultIsCountedWithoutAQuery) {
    TestDb t;
    run(t, "CREATE TABLE t (N INTEGER)");
    run(t, "INSERT INTO t VALUES (1), (2), (3)");
    SearchResult r;
    r.open(t.db(), {QStringLiteral("N"), QStringLiteral("t"), SearchCondition(dialectOf(t)), {}});
    EXPECT_FALSE(r.canFetchMore());
    run(t, "DROP TABLE t");  // a COUNT query would fail now
    EXPECT_EQ(r.count(), 3);
}

TEST(SearchResult, AFailingStatementLeavesItEmpty) {
    TestDb t;
    SearchResult r;
    EXPECT_THROW(r.open(t.db(), {QStringLiteral("*"),
                                 QStringLiteral("no_such_table"),
                                 SearchCondition(dialectOf(t)),
                                 {}}),
                 DbError);
    EXPECT_FALSE(r.isOpen());
    EXPECT_EQ(r.count(), 0);
}

TEST(SearchResult, SortingIdsFirstListsTheSameRowsInTheSameOrder) {
    TestDb t;
    run(t, "CREATE TABLE t (N INTEGER, NAME VARCHAR(10), GRP INTEGER)");
    run(t, "CREATE INDEX t_name ON t (NAME)");
    run(t, "CREATE TABLE u (GRP INTEGER, TAG VARCHAR(10))");
    // Names run in another order than N, so a plan that walked the name index would show it.
    run(t,
        "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 450) "
        "INSERT INTO t SELECT n, 'r' || ((n * 37) % 450 + 1000), n % 7 FROM c");
    // Group 3 has two rows (its rows are listed twice), group 5 none.
    run(t,
        "INSERT INTO u VALUES (0, 'a'), (1, 'b'), (2, 'c'), (3, 'd'), (3, 'e'), (4, 'f'), "
        "(6, 'g')");

    SearchStatement plain{QStringLiteral("t.N, t.NAME, u.TAG"),
                          QStringLiteral("t LEFT JOIN u ON u.GRP = t.GRP"),
                          SearchCondition(dialectOf(t)), QStringLiteral("t.N DESC")};
    plain.where.add(QStringLiteral("t.NAME >= ? AND t.NAME < ?"), {"r1", "r2"});
    SearchStatement keyed = plain;
    keyed.keySelect = dialectOf(t).rowId("t") + " AS K_T";
    keyed.keyFrom = QStringLiteral("t");
    keyed.rowFrom = "t ON " + dialectOf(t).rowId("t") + " = k.K_T LEFT JOIN u ON u.GRP = t.GRP";

    const auto list = [&t](const SearchStatement& s, QStringList& order, QStringList& rows) {
        SearchResult r;
        r.open(t.db(), s);
        EXPECT_EQ(r.fetched(), SearchResult::kBatch);  // still read as needed
        const qsizetype counted = r.count();
        r.fetchAll();
        EXPECT_EQ(counted, r.fetched());
        for (qsizetype i = 0; i < r.fetched(); ++i) {
            order << r.row(i).text("N");
            rows << r.row(i).text("N") + "/" + r.row(i).text("NAME") + "/" + r.row(i).text("TAG");
        }
        rows.sort();
    };
    QStringList plainOrder, plainRows, keyedOrder, keyedRows;
    list(plain, plainOrder, plainRows);
    list(keyed, keyedOrder, keyedRows);
    EXPECT_EQ(keyedOrder, plainOrder);
    EXPECT_EQ(keyedRows, plainRows);
    EXPECT_EQ(plainOrder.first(), "450");
    EXPECT_EQ(plainRows.size(), 450 + 64);  // the 64 rows of group 3 twice
}

// The merge of parts read in windows of the first order column lists what one sort of their
// union lists: first names that tie across a window's end, last names that are NULL, a part
// with rows only before the first window's end, one with rows only after the first part's
// last, an empty one, and a name condition.
TEST(SearchResult, MergedPartsReadInWindowsListTheSortedUnion) {
    TestDb t;
    const QStringList firsts = test::thaiNamesShuffled();
    const QStringList lasts = {"ใจดี", "", "กล้าหาญ", "บุญมา", "Smith"};
    struct Row {
        QString part, first, last;
        int n;
    };
    std::vector<Row> rows;
    int n = 0;
    const auto add = [&](const QString& part, const QString& first, const QString& last) {
        rows.push_back({part, first, last, ++n});
    };
    for (int i = 0; i < 60; ++i)  // the first part: a few first names each many times
        add("a", firsts[(i * 5) % 6], lasts[i % lasts.size()]);
    add("b", "กมล", "");            // before any of a's names
    add("b", firsts[2], lasts[0]);  // a tie with a's rows
    add("b", firsts[2], "");
    for (int i = 6; i < 9; ++i)  // between and after a's names
        add("b", firsts[i], lasts[i % lasts.size()]);
    add("c", "maria", "ใจดี");  // only after a's last name
    add("c", "Maria", "");
    for (const char* table : {"a", "b", "c", "d"})
        run(t, QStringLiteral("CREATE TABLE %1 (N INTEGER, FIRST_NAME VARCHAR(40), FIRST_NAME_SORT "
                              "BLOB, LAST_NAME_SORT BLOB)")
                   .arg(table));
    for (const Row& r : rows) {
        const QByteArray last = thaiSortKey(r.last);
        run(t, QStringLiteral("INSERT INTO %1 VALUES (?, ?, ?, ?)").arg(r.part),
            {r.n, r.first, thaiSortKey(r.first),
             r.last.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(last)});
    }
    for (const char* table : {"a", "b", "c", "d"})
        run(t, QStringLiteral("CREATE INDEX %1_sort ON %1 (FIRST_NAME_SORT, LAST_NAME_SORT, N)")
                   .arg(table));

    const auto sorted = [&rows](const QString& prefix) {
        std::vector<Row> kept;
        for (const Row& r : rows)
            if (r.first.startsWith(prefix, Qt::CaseInsensitive))
                kept.push_back(r);
        std::sort(kept.begin(), kept.end(), [](const Row& x, const Row& y) {
            const QByteArray a = thaiSortKey(x.first), b = thaiSortKey(y.first);
            if (a != b)
                return a < b;
            if (x.last.isEmpty() != y.last.isEmpty())
                return x.last.isEmpty();
            const QByteArray c = thaiSortKey(x.last), d = thaiSortKey(y.last);
            return c != d ? c < d : x.n < y.n;
        });
        QStringList out;
        for (const Row& r : kept)
            out << QString::number(r.n);
        return out;
    };
    for (const QString& prefix : {QString(), QStringLiteral("ส"), QStringLiteral("mAr")}) {
        for (const int windowRows : {1, 3, 128}) {
            SearchStatement s{QStringLiteral("N, FIRST_NAME_SORT, LAST_NAME_SORT"),
                              QStringLiteral("a"), SearchCondition(dialectOf(t)),
                              QStringLiteral("FIRST_NAME_SORT, LAST_NAME_SORT, N")};
            s.where.addNamePrefix(QStringLiteral("FIRST_NAME"), prefix);
            s.mergeParts({"a", "b", "c", "d"});
            s.windowRows = windowRows;
            SearchResult r;
            r.open(t.db(), s);
            r.fetchAll();
            QStringList listed;
            for (qsizetype i = 0; i < r.fetched(); ++i)
                listed << r.row(i).text("N");
            EXPECT_EQ(listed, sorted(prefix)) << prefix.toStdString() << " " << windowRows;
        }
    }
}

namespace {
// A search dialog's logic over the test table.
class CountingSearch : public SearchLogic {
public:
    explicit CountingSearch(TestDb& t, ScriptedInteraction& ui) : SearchLogic(t.db(), ui) {}
    bool search() override { return searchAbove(0); }
    bool searchAbove(int n) {
        SearchStatement s = newStatement();
        s.select = QStringLiteral("N");
        s.from = QStringLiteral("t");
        s.orderBy = QStringLiteral("N");
        s.where.add(QStringLiteral("N > ?"), {n});
        return openResult(s, {}, {});
    }
};
}  // namespace

// A large search is counted on a connection of its own while its rows are already listed; the
// late count of an earlier search does not reach the footer of a newer one.
TEST(SearchResult, CountsInTheBackgroundAndDropsTheCountOfAnEarlierSearch) {
    TestDb t;
    run(t, "CREATE TABLE t (N INTEGER)");
    run(t,
        "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 1000) "
        "INSERT INTO t SELECT n FROM c");
    ScriptedInteraction ui;
    CountingSearch search(t, ui);
    QObject footer;
    // A count that is ready at once is shown at once, which is right for the search it belongs
    // to; what matters is that none arrives for an earlier search once a newer one has begun.
    QList<qsizetype> shown;
    bool newerSearch = false;
    const auto show = [&shown, &newerSearch](qsizetype n) {
        if (newerSearch)
            shown << n;
    };

    ASSERT_TRUE(search.searchAbove(0));
    EXPECT_EQ(search.result().countInBackground().result(), std::optional<qsizetype>(1000));
    EXPECT_TRUE(search.result().canFetchMore());  // counted without reading the rows

    search.countLater(&footer, show);
    newerSearch = true;
    ASSERT_TRUE(search.searchAbove(100));  // a newer search before the first count arrives
    search.countLater(&footer, show);
    EXPECT_TRUE(QTest::qWaitFor([&shown] { return !shown.isEmpty(); }, 5000));
    QTest::qWait(50);
    EXPECT_EQ(shown, QList<qsizetype>({900}));
    EXPECT_EQ(search.rowCount(), 900);
    EXPECT_TRUE(ui.shown.isEmpty());
}
