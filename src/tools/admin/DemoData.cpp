#include "DemoData.h"

#include "DatabaseCopy.h"
#include "platform/BulkTableWriter.h"
#include "platform/Connection.h"
#include "platform/DatabaseLocation.h"
#include "platform/Errors.h"
#include "platform/SharedFile.h"
#include "platform/SortKeys.h"
#include "platform/SqlDialect.h"
#include "platform/SqlQuery.h"
#include "platform/TextUtil.h"
#include "platform/ThaiCalendar.h"
#include "platform/ThaiSort.h"
#include "platform/Transaction.h"
#include "records/CodeLists.h"
#include "records/Database.h"
#include "records/HpvTriage.h"
#include "records/Schema.h"
#include "records/SiteSettings.h"

#include <QDate>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <numeric>
#include <random>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace velmora {

namespace {

// The site of the demo: a fictitious hospital in Chiang Mai (province 50).
const QString kOrg = QStringLiteral("99900");
const QString kOrgName = QStringLiteral("สาธิตเวลโมรา");
const QString kOrgTitle = QStringLiteral("รพ.");
const QString kOrgFullName = kOrgTitle + QLatin1Char(' ') + kOrgName;
const QString kProvince = QStringLiteral("50");
const QDate kFirstDay(2022, 1, 1);
const QDate kLastDay(2026, 11, 30);

const char* const kFirstNames[] = {
    "สมศรี",  "สมใจ",   "มาลี",    "บุญมี",     "จันทร์เพ็ญ", "ประไพ",  "สุดา",   "วันเพ็ญ",
    "อรุณี",   "พิมพ์ใจ",  "กาญจนา", "นงลักษณ์",  "รัตนา",    "สายสุนีย์", "ทองใบ", "บัวผัน",
    "ศรีนวล", "ละเอียด", "ดวงใจ",  "เพ็ญศรี",   "อำไพ",    "สุนันทา",  "วิไล",   "นิภา",
    "ปราณี",  "จิราพร",  "อัญชลี",   "ศิริพร",    "ยุพิน",     "เกศินี",   "พรทิพย์", "สุภาพร",
    "บุษบา",  "ลำดวน",  "คำปุ่น",   "แสงเดือน", "อุไร",     "ทองพูน",  "ชไมพร", "ผ่องศรี",
    "ณัฐธิดา", "ปิยะนุช",  "วาสนา",  "สร้อยทิพย์", "อารีย์",    "บุญเรือน"};
const char* const kLastNames[] = {
    "ใจดี",    "แก้วมณี",  "ศรีสุข",   "บุญมา",   "คำแสน",  "อินทร์แก้ว", "ทองดี",    "จันทร์หอม",
    "สุขเกษม", "วงศ์ใหญ่", "ปัญญาดี",  "มณีวงศ์",  "แสนคำ",  "ชัยมงคล",  "ศรีวิชัย",   "กันทะวงศ์",
    "ธรรมใจ", "ยาวิชัย",  "สิทธิกุล",  "ปินตา",   "อุ่นเรือน", "พรหมมา",  "คำมูล",    "ไชยวงศ์",
    "สมบูรณ์",  "ดวงแก้ว", "นันทะ",   "เรือนคำ", "จิตต์ดี",   "มหาวัน",   "ตาคำ",    "บุญเรือง",
    "ศรีทอง",  "แก้วคำ",  "วรรณศรี", "รักษ์ไทย", "สุวรรณ",  "ทาปัญญา",  "อ้ายจันทร์", "คำปัน"};
const char* const kStaffNames[] = {"นางสาวพรรณี ตรวจดี", "นางวนิดา ใส่ใจ",       "นางสุนีย์ รักงาน",
                                   "นางสาวกมลา ชำนาญ", "นางจารุณี พากเพียร",    "นายแพทย์สมชาย ตั้งใจ",
                                   "นางอรพิน เอาใจใส่",  "นางสาวเยาวลักษณ์ สุขใจ"};

using Say = std::function<void(const QString&)>;

const QString kYes = QStringLiteral("Y");
const QString kNo = QStringLiteral("N");

// Writes the rows into the file on a thread of its own while the next ones are drawn: the two
// take about as long as each other. Rows go in the order handed over; a failure is raised on the
// drawing thread at its next hand-over or wait. The connection is used by one thread at a time:
// the drawing thread waits before it uses it itself.
class RowWriter {
public:
    explicit RowWriter(const QSqlDatabase& db) : m_db(db), m_thread([this] { run(); }) {}
    ~RowWriter() {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    RowWriter(const RowWriter&) = delete;
    RowWriter& operator=(const RowWriter&) = delete;

    const QSqlDatabase& db() const { return m_db; }

    // Hands `rows` of `writer` over, and its finish() after them when `last`; waits while the
    // thread is well behind.
    void write(BulkTableWriter& writer, std::vector<QVariantList>&& rows, bool last) {
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [this] { return m_queue.size() < kQueued || m_failure; });
        if (m_failure)
            std::rethrow_exception(m_failure);
        m_queue.push_back({&writer, std::move(rows), last});
        lock.unlock();
        m_wake.notify_one();
    }
    // Rows written before, emptied with their room kept: a new row takes one instead of being
    // made anew (none when there are none).
    std::vector<QVariantList> spare() {
        const std::lock_guard lock(m_mutex);
        if (m_spare.empty())
            return {};
        std::vector<QVariantList> rows = std::move(m_spare.back());
        m_spare.pop_back();
        return rows;
    }
    // Until every row handed over is written.
    void wait() {
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [this] { return (m_queue.empty() && !m_busy) || m_failure; });
        if (m_failure)
            std::rethrow_exception(m_failure);
    }
    // The same without raising a failure: before a writer goes away.
    void settle() noexcept {
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [this] { return (m_queue.empty() && !m_busy) || m_failure; });
        while (m_busy)
            m_done.wait(lock);
        m_queue.clear();
    }

private:
    static constexpr size_t kQueued = 8;
    struct Batch {
        BulkTableWriter* writer;
        std::vector<QVariantList> rows;
        bool last;
    };

    void run() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return !m_queue.empty() || m_stop; });
            if (m_queue.empty())
                return;
            Batch batch = std::move(m_queue.front());
            m_queue.pop_front();
            if (m_failure)
                continue;
            m_busy = true;
            lock.unlock();
            std::exception_ptr failure;
            try {
                for (const QVariantList& row : batch.rows)
                    batch.writer->add(row);
                if (batch.last)
                    batch.writer->finish();
            } catch (...) {
                failure = std::current_exception();
            }
            for (QVariantList& row : batch.rows)
                row.clear();
            lock.lock();
            if (m_spare.size() < kQueued)
                m_spare.push_back(std::move(batch.rows));
            m_busy = false;
            if (failure)
                m_failure = failure;
            m_done.notify_all();
        }
    }

    QSqlDatabase m_db;
    std::mutex m_mutex;
    std::condition_variable m_wake, m_done;
    std::deque<Batch> m_queue;
    std::vector<std::vector<QVariantList>> m_spare;
    bool m_busy = false, m_stop = false;
    std::exception_ptr m_failure;
    std::thread m_thread;  // last: it starts once the rest is made
};

// Rows of one table, written through the bulk writer. Each value is given with its column, a
// descriptor of that table; every row names the same columns in the same order, those of the
// first row. Empty text and a missing date are NULL. A name that lists sort in Thai order gets
// its sort key here, as the program's triggers would give it: the load runs without them.
class TableRows {
public:
    TableRows(RowWriter& out, const db::Table& table) : m_out(out), m_table(table) {}
    ~TableRows() { m_out.settle(); }
    TableRows(const TableRows&) = delete;
    TableRows& operator=(const TableRows&) = delete;

    TableRows& text(const db::Column& c, const QString& v) { return value(c, textOrNull(v)); }
    TableRows& number(const db::Column& c, double v) { return value(c, v); }
    TableRows& integer(const db::Column& c, qint64 v) { return value(c, v); }
    TableRows& date(const db::Column& c, const QDate& d) {
        return value(c, isoDay(d) ? QVariant(isoText(d, -1)) : dbDate(d));
    }
    // `minutes` after eight in the morning of `d`.
    TableRows& stamp(const db::Column& c, const QDate& d, int minutes) {
        if (isoDay(d) && minutes >= 0 && minutes < 16 * 60)
            return value(c, isoText(d, minutes));
        return text(c, d.toString(Qt::ISODate) + QStringLiteral(" %1:%2:00")
                                                     .arg(8 + minutes / 60, 2, 10, QLatin1Char('0'))
                                                     .arg(minutes % 60, 2, 10, QLatin1Char('0')));
    }
    TableRows& null(const db::Column& c) { return value(c, QVariant()); }

    // Ends the row; the first one makes the writer for the columns it named and their keys.
    void add() {
        if (!m_writer)
            start();
        for (const qsizetype at : m_keyed)
            m_row << keyOf(m_row[at]);
        if (m_used == 0 && m_batch.empty())
            m_batch = m_out.spare();
        if (m_used < m_batch.size()) {
            m_batch[m_used].swap(m_row);
        } else {
            const qsizetype width = m_row.size();
            m_batch.push_back(std::move(m_row));
            m_row = QVariantList();
            m_row.reserve(width);
        }
        if (++m_used >= kBatch)
            handOver(false);
    }
    // Returns once every row is in the file.
    void finish() {
        if (!m_writer)
            return;
        handOver(true);
        m_out.wait();
    }

private:
    void handOver(bool last) {
        m_batch.resize(m_used);
        m_used = 0;
        m_out.write(*m_writer, std::exchange(m_batch, {}), last);
    }

    // A day whose ISO text isoText() writes as QDate::toString() does: the demo's millions of
    // dates are written digit by digit.
    static bool isoDay(const QDate& d) {
        return d.isValid() && d.year() >= 1000 && d.year() <= 9999;
    }
    // "YYYY-MM-DD", and " HH:MM:00" `minutes` after eight unless `minutes` is negative.
    static QString isoText(const QDate& d, int minutes) {
        int year = 0, month = 0, day = 0;
        d.getDate(&year, &month, &day);
        QString out(minutes < 0 ? 10 : 19, Qt::Uninitialized);
        QChar* at = out.data();
        const auto digits = [&at](int v, int n) {
            for (int i = n - 1; i >= 0; --i, v /= 10)
                at[i] = QChar(char16_t(u'0' + v % 10));
            at += n;
        };
        const auto put = [&at](char16_t c) { *at++ = QChar(c); };
        digits(year, 4);
        put(u'-');
        digits(month, 2);
        put(u'-');
        digits(day, 2);
        if (minutes >= 0) {
            put(u' ');
            digits(8 + minutes / 60, 2);
            put(u':');
            digits(minutes % 60, 2);
            put(u':');
            digits(0, 2);
        }
        return out;
    }

    void start() {
        QStringList names;
        for (const db::Column& c : m_columns)
            names << c;
        QStringList keys;
        for (const SortedColumn& sorted : SortKeys::columns()) {
            if (sorted.table != m_table.text())
                continue;
            const qsizetype at = names.indexOf(sorted.column);
            if (at < 0)
                continue;
            if (names.contains(sorted.key()))
                throw DbError(QStringLiteral("demo: %1 is keyed by the load").arg(sorted.key()));
            m_keyed << at;
            keys << sorted.key();
        }
        m_out.wait();
        m_writer = std::make_unique<BulkTableWriter>(m_out.db(), m_table, names + keys);
    }

    // The demo's names come from short lists: each is keyed once. A text that many rows share is
    // found by where it lies, which cannot change while it is held here.
    QVariant keyOf(const QVariant& name) {
        if (name.isNull())
            return {};
        const QString text = name.toString();
        const auto shared = m_keysByPlace.constFind(text.constData());
        if (shared != m_keysByPlace.cend() && shared->first.size() == text.size())
            return shared->second;
        auto found = m_keys.constFind(text);
        if (found == m_keys.cend()) {
            if (m_keys.size() >= 100'000)
                m_keys.clear();
            found = m_keys.insert(text, thaiSortKey(text));
        }
        if (m_keysByPlace.size() < 4096)
            m_keysByPlace.insert(text.constData(), {text, *found});
        return *found;
    }

    TableRows& value(const db::Column& c, QVariant v) {
        const qsizetype at = m_row.size();
        if (!m_writer) {
            if (std::string_view(c.table) != m_table.name)
                throw DbError(QStringLiteral("demo: %1 is not a column of %2")
                                  .arg(c.qualified(), m_table.text()));
            m_columns << c;
        } else if (at >= m_columns.size() ||
                   (m_columns[at].name != c.name && !(m_columns[at] == c))) {
            throw DbError(QStringLiteral("demo: %1 given as value %2 of a row of %3")
                              .arg(c.qualified())
                              .arg(at + 1)
                              .arg(m_table.text()));
        }
        m_row << std::move(v);
        return *this;
    }

    static constexpr size_t kBatch = 256;

    RowWriter& m_out;
    db::Table m_table;
    QVector<db::Column> m_columns;
    QVector<qsizetype> m_keyed;  // the columns whose key follows the row's values
    QHash<QString, QByteArray> m_keys;
    QHash<const QChar*, std::pair<QString, QByteArray>> m_keysByPlace;
    QVariantList m_row;
    std::vector<QVariantList> m_batch;  // the first m_used not yet handed over, then spares
    size_t m_used = 0;
    std::unique_ptr<BulkTableWriter> m_writer;
};

struct CodeRow {
    QString code, desc, parent;
};

// A code list as the demo draws from it: its type (ID_TYPE) and its rows in code order.
struct Codes {
    QString type;
    QVector<CodeRow> rows;
};

Codes readCodes(const QSqlDatabase& db, const db::Table& table, CodeListId id) {
    Codes list{CodeLists::type(id), {}};
    SqlQuery q(db, QStringLiteral("SELECT ID_CODE, ID_DESC, ID_PARENT FROM %1 WHERE ID_TYPE = ? "
                                  "ORDER BY ID_CODE")
                       .arg(table.view()));
    q.bind(list.type).exec();
    while (q.next())
        list.rows << CodeRow{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
    return list;
}

struct Person {
    QString id, title, titleCode, first, last, day, month, year, birthString, address, moo, area;
    QDate birth;
    int birthYearCE = 0;
};

// A woman's columns, named alike in every register that holds her.
struct PersonColumns {
    db::Column titleCode, titleName, firstName, lastName, idNo, birthDate, birthDay, birthMonth,
        birthYear, birthString;
};

// `table`'s column named as `like`.
db::Column columnOf(const db::Table& table, const db::Column& like) {
    for (const db::Column& c : db::allColumns)
        if (std::string_view(c.table) == table.name && std::string_view(c.name) == like.name)
            return c;
    throw DbError(QStringLiteral("demo: %1 has no column %2").arg(table.text(), like.text()));
}

PersonColumns personColumns(const db::Table& table) {
    namespace pop = db::pop_tran;
    const auto of = [&table](const db::Column& c) { return columnOf(table, c); };
    return {of(pop::TITLE_CODE), of(pop::TITLE_NAME),  of(pop::FIRST_NAME), of(pop::LAST_NAME),
            of(pop::ID_NO),      of(pop::BIRTH_DATE),  of(pop::BIRTH_DAY),  of(pop::BIRTH_MONTH),
            of(pop::BIRTH_YEAR), of(pop::BIRTH_STRING)};
}

void addPerson(TableRows& rows, const PersonColumns& c, const Person& p) {
    rows.text(c.titleCode, p.titleCode)
        .text(c.titleName, p.title)
        .text(c.firstName, p.first)
        .text(c.lastName, p.last)
        .text(c.idNo, p.id)
        .date(c.birthDate, p.birth)
        .text(c.birthDay, p.day)
        .text(c.birthMonth, p.month)
        .text(c.birthYear, p.year)
        .text(c.birthString, p.birthString);
}

// Every draw of the demo comes from here, in the order the steps make them: the same seed gives
// the same register.
class Generator {
public:
    explicit Generator(unsigned seed) : m_rng(seed) {}

    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    bool chance(double p) { return std::bernoulli_distribution(p)(m_rng); }
    // One of `list`'s texts; every pick of one shares its text (and the sort key made of it).
    template <size_t N>
    const QString& pick(const char* const (&list)[N]) {
        static QHash<const void*, QVector<QString>> texts;
        QVector<QString>& made = texts[&list];
        if (made.isEmpty())
            for (const char* text : list)
                made << QString::fromUtf8(text);
        return made[uniform(0, int(N) - 1)];
    }
    template <typename T>
    const T& oneOf(const QVector<T>& list) {
        return list[uniform(0, int(list.size()) - 1)];
    }
    QDate dayBetween(const QDate& a, const QDate& b) {
        return a.addDays(uniform(0, int(a.daysTo(b))));
    }

    // The site's numbers: "org-1-" and the counter's last eight digits, written digit by digit
    // (the items alone take millions).
    static QString number(qint64 counter) {
        static const QString prefix = kOrg + QStringLiteral("-1-");
        QString out(prefix.size() + 8, Qt::Uninitialized);
        std::copy(prefix.cbegin(), prefix.cend(), out.data());
        QChar* digit = out.data() + out.size();
        for (int i = 0; i < 8; ++i, counter /= 10)
            *--digit = QChar(char16_t(u'0' + counter % 10));
        return out;
    }
    // The next item number, one series for every kind of item.
    QString trno() { return number(++m_trno); }
    qint64 trnoCounter() const { return m_trno; }

    // A national ID with a valid check digit; unique per serial.
    static QString nationalId(qint64 serial) {
        const QString body =
            QStringLiteral("3") + kProvince + padLeft(QString::number(serial), 9, QLatin1Char('0'));
        int sum = 0;
        for (int i = 0; i < 12; ++i)
            sum += (body[i].unicode() - '0') * (13 - i);
        return body + QString::number((11 - sum % 11) % 10);
    }

    Person person(qint64 serial, const QVector<QString>& areas) {
        Person p;
        p.id = nationalId(serial);
        const bool married = chance(0.7);
        p.titleCode = married ? QStringLiteral("01") : QStringLiteral("02");
        p.title = married ? QStringLiteral("นาง") : QStringLiteral("นางสาว");
        p.first = pick(kFirstNames);
        p.last = pick(kLastNames);
        p.birth = dayBetween(QDate(1956, 1, 1), QDate(2001, 12, 31));
        p.birthYearCE = p.birth.year();
        p.year = QString::number(p.birth.year() + kBuddhistEraOffset);
        if (chance(0.9)) {
            p.day = QString::number(p.birth.day());
            p.month = QString::number(p.birth.month());
        } else {
            p.birth = QDate();  // only the year is known
        }
        p.birthString = birthDateText(p.day, p.month, p.year);
        p.address = QString::number(uniform(1, 399)) +
                    (chance(0.2) ? QStringLiteral("/%1").arg(uniform(1, 20)) : QString());
        p.moo = QString::number(uniform(1, 15));
        p.area = oneOf(areas);
        return p;
    }

private:
    std::mt19937 m_rng;
    qint64 m_trno = 0;
};

struct Unit {
    QString code, title, name, area;
    const QString& fullName() const { return full; }
    QString full;  // made once: the rows of the unit share it
};

// What the laboratory finds on a request. It is drawn with the request, before the results are
// written, so that the woman's next request can quote it as her last result.
struct Finding {
    QDate received, reported;
    bool satisfactory = false;
    QString cate;                   // empty when unsatisfactory
    const CodeRow* item = nullptr;  // the ticked interpretation item, if any
    QString itemCode() const { return item ? item->code : QString(); }
};

// What the result says of a finding beyond its codes.
struct Reading {
    QString cateDesc, recommend;
    bool abnormal = false;
};

Reading readingOf(const Finding& f) {
    const QString item = f.itemCode();
    if (f.cate == QLatin1String("100"))
        return {QStringLiteral("Negative for Intraepithelial Lesion or Malignancy"),
                item.startsWith(QLatin1String("10")) ? QStringLiteral("3") : QStringLiteral("5"),
                false};
    if (f.cate == QLatin1String("200"))
        return {QStringLiteral("Epithelial cell abnormalities"),
                item == QLatin1String("211") ? QStringLiteral("1") : QStringLiteral("4"), true};
    if (f.cate == QLatin1String("300"))
        return {QStringLiteral("Other malignant neoplasms"), QStringLiteral("4"), true};
    return {QString(), QStringLiteral("2"), false};
}

// What the smear taker records besides the woman, drawn before the laboratory's finding.
struct Visit {
    const CodeRow* performer = nullptr;
    bool screening = false;
    const CodeRow* reason = nullptr;  // of a smear taken for another reason than screening
    int lmp = 0;                      // the last period: 0-5 its date, 6-7 "Y", 8-9 "R"
};

struct Request {
    QString trNo, papNo;
    QDate obtained;
    const Person* who;
    int unit;
};

struct PreviousSmear {
    const Request* request = nullptr;  // none within the form's years
    QString number;                    // its request number and smear number
    QString result;                    // its result text, once reported
};

// The demo register, made step by step. Every step draws from the one generator, so the steps
// run in the order of kSteps and a new one goes after those whose draws it must leave as they
// were; a step reads what the steps before it made.
class DemoBuilder {
public:
    DemoBuilder(const QSqlDatabase& db, const DemoSize& size, unsigned seed)
        : m_db(db), m_out(db), m_size(size), m_g(seed) {}

    // Runs the steps, telling `say` of each.
    DemoCounts build(const Say& say);

private:
    struct Step {
        const char* progress;  // nullptr: the step goes on under the line of the one before
        void (DemoBuilder::*make)();
    };
    static const Step kSteps[];

    void areas();
    void hospitals();
    void staff();
    void women();
    void requests();
    void results();
    void via();
    void referrals();
    void activities();
    void hpvTests();
    void counters();

    Codes codes(const db::Table& table, CodeListId id) const { return readCodes(m_db, table, id); }
    QVector<const CodeRow*> itemsOf(const QString& cate) const;
    const Person* requestWoman(QString& popNo);
    Visit drawVisit();
    Finding drawFinding(const QDate& obtained);
    QString resultText(const Finding& f) const;
    PreviousSmear previousSmear(const QDate& obtained, int last) const;
    QString recommendation(const QString& code) const;
    void addRequest(TableRows& rows, const Request& r, const QString& popNo, const Visit& visit,
                    int last);
    void addRequestItems(TableRows& items, const QString& trNo);
    void addCodeItems(TableRows& items, const QString& trNo, const Codes& list, int chosen);
    void addResult(TableRows& rows, int i, const Reading& reading);
    void addResultItems(TableRows& items, int i);
    void addResultItem(TableRows& items, const QString& trNo, const QString& code,
                       const QString& type, bool ticked);
    void addVia(TableRows& rows, int i);
    void addHpvTest(TableRows& rows, TableRows& triage, TableRows& referrals, int i,
                    const Codes& tests);
    void addReferral(TableRows& rows, const Request& r, const CodeRow& reason,
                     const Codes& patents);
    void addActivity(TableRows& rows, TableRows& items, const Request& r, const Codes& results,
                     const Codes& icd, const Codes& methods);
    void referredOn(const Person* who, const QDate& day);
    void hpvSteps();

    static constexpr int kLocalUnits = 16;  // the first units are the site's own

    QSqlDatabase m_db;
    RowWriter m_out;
    DemoSize m_size;
    Generator m_g;
    DemoCounts m_counts;

    QVector<QString> m_areas;  // the province's sub-districts
    QVector<Unit> m_units;
    QVector<CodeRow> m_performers, m_screeners, m_cytos, m_pathos;
    QVector<Person> m_women;
    std::deque<Person> m_visitors;  // women not in the register; references stay valid
    Codes m_specimens, m_treats, m_contraception, m_reasons, m_categories, m_interpretations;
    QVector<const CodeRow*> m_negativeItems, m_malignantItems;
    Codes m_limits, m_recommendations;
    QVector<Request> m_requests;
    QVector<Finding> m_findings;  // of the first requests, one for each result
    QVector<int> m_abnormal;      // the requests whose result is abnormal
    // The day of each woman's latest referral or follow-up activity.
    QHash<const Person*, QDate> m_lastReferral;
    // The HPV tests as drawn: what the rule read then and the step written.
    struct HpvDrawn {
        const Person* who;
        hpv::TestFacts facts;
        hpv::NextStep written;
    };
    QVector<HpvDrawn> m_hpvTests;
};

const DemoBuilder::Step DemoBuilder::kSteps[] = {
    {nullptr, &DemoBuilder::areas},       {"hospitals", &DemoBuilder::hospitals},
    {nullptr, &DemoBuilder::staff},       {"women", &DemoBuilder::women},
    {"requests", &DemoBuilder::requests}, {"results", &DemoBuilder::results},
    {"VIA", &DemoBuilder::via},           {"referrals and activities", &DemoBuilder::referrals},
    {nullptr, &DemoBuilder::activities},  {"HPV tests", &DemoBuilder::hpvTests},
    {nullptr, &DemoBuilder::counters},
};

DemoCounts DemoBuilder::build(const Say& say) {
    for (const Step& step : kSteps) {
        if (step.progress)
            say(QString::fromLatin1(step.progress));
        (this->*step.make)();
    }
    return m_counts;
}

// The sub-districts of the province, where the units and the women are.
void DemoBuilder::areas() {
    SqlQuery list(m_db, QStringLiteral("SELECT AREA_CODE FROM id_area WHERE AREA_CODE LIKE ? AND "
                                       "AREA_CODE NOT LIKE ?"));
    list.bind(kProvince + QLatin1Char('%')).bind(QStringLiteral("%00")).exec();
    while (list.next())
        m_areas << list.value(0).toString();
    if (m_areas.isEmpty())
        throw DbError(QStringLiteral("the area register has no sub-districts of province 50"));
}

// Facilities of the province: the demo hospital, a district health office and health centres.
void DemoBuilder::hospitals() {
    m_units = {
        {kOrg, kOrgTitle, kOrgName, m_areas[0]},
        {QStringLiteral("99901"), QStringLiteral("สสอ."), QStringLiteral("สาธิตเมือง"), m_areas[1]}};
    for (int i = 2; i <= 40; ++i)
        m_units << Unit{QStringLiteral("999%1").arg(i, 2, 10, QLatin1Char('0')),
                        QStringLiteral("รพ.สต."), QStringLiteral("สาธิตบ้าน %1").arg(i),
                        m_areas[(i * 37) % m_areas.size()]};
    for (Unit& u : m_units)
        u.full = u.title + QLatin1Char(' ') + u.name;
    namespace hos = db::id_hospital;
    namespace own = db::id_hospital_local;
    TableRows all(m_out, hos::table), local(m_out, own::table);
    for (int i = 0; i < m_units.size(); ++i) {
        const Unit& u = m_units[i];
        all.text(hos::CODE, u.code)
            .text(hos::NAME, u.name)
            .text(hos::TITLE, u.title)
            .text(hos::AREA, u.area)
            .text(hos::STATUS, QStringLiteral("1"))
            .add();
        if (i < kLocalUnits)
            local.text(own::CODE, u.code)
                .text(own::NAME, u.name)
                .text(own::TITLE, u.title)
                .text(own::AREA, u.area)
                .add();
    }
    all.finish();
    local.finish();
    m_counts.hospitals = m_units.size();
}

// Staff: smear takers, then the laboratory's screeners, cytologists and pathologists.
void DemoBuilder::staff() {
    namespace setup = db::id_setup;
    TableRows rows(m_out, setup::table);
    const auto add = [&rows](CodeListId list, const CodeRow& r, const QString& lock) {
        rows.text(setup::ID_TYPE, CodeLists::type(list))
            .text(setup::ID_CODE, r.code)
            .text(setup::ID_DESC, r.desc)
            .text(setup::ID_PARENT, r.parent)
            .text(setup::ID_LOCK, lock)
            .add();
    };
    for (int i = 1; i <= 20; ++i) {
        m_performers << CodeRow{kOrg + QStringLiteral("1%1").arg(i, 4, 10, QLatin1Char('0')),
                                QStringLiteral("เจ้าหน้าที่ป้าย %1").arg(i), QString::number(1 + i % 4)};
        add(CodeListId::Perform, m_performers.back(), QString());
    }
    int staffCode = 100;
    const auto labStaff = [&](QVector<CodeRow>& list, const QString& lock, const QString& position,
                              int n) {
        for (int i = 0; i < n; ++i) {
            ++staffCode;
            list << CodeRow{kOrg + QStringLiteral("1%1").arg(staffCode, 4, 10, QLatin1Char('0')),
                            QString::fromUtf8(kStaffNames[staffCode % 8]), position};
            add(CodeListId::Lab, list.back(), lock);
        }
    };
    labStaff(m_screeners, QStringLiteral("1"), QStringLiteral("5"), 3);
    labStaff(m_cytos, QStringLiteral("2"), QStringLiteral("5"), 3);
    labStaff(m_pathos, QStringLiteral("3"), QStringLiteral("6"), 2);
    rows.finish();
}

// Women of the population register.
void DemoBuilder::women() {
    namespace pop = db::pop_tran;
    const PersonColumns her = personColumns(pop::table);
    TableRows rows(m_out, pop::table);
    m_women.reserve(m_size.women);
    for (int i = 1; i <= m_size.women; ++i) {
        const Person p = m_g.person(i, m_areas);
        const QDate created = m_g.dayBetween(QDate(2021, 1, 4), QDate(2021, 12, 30));
        addPerson(rows, her, p);
        const bool sameAddress = m_g.chance(0.8);
        rows.text(pop::POP_NO, m_g.number(i))
            .text(pop::HOSPITAL_CODE, m_units[m_g.uniform(0, kLocalUnits - 1)].code)
            .integer(pop::AGE, created.year() - p.birthYearCE)
            .text(pop::ADDRESS, p.address)
            .text(pop::MOO_NO, p.moo)
            .text(pop::AREA_CODE, p.area)
            .text(pop::LAW_ADDRESS, sameAddress ? p.address : QString::number(m_g.uniform(1, 300)))
            .text(pop::LAW_MOO_NO, sameAddress ? p.moo : QString::number(m_g.uniform(1, 12)))
            .text(pop::LAW_AREA_CODE, sameAddress ? p.area : m_g.oneOf(m_areas))
            .text(pop::TEL_NO, m_g.chance(0.6)
                                   ? QStringLiteral("08%1").arg(m_g.uniform(10000000, 99999999))
                                   : QString())
            .stamp(pop::CREATE_DATE, created, m_g.uniform(0, 480))
            .stamp(pop::LAST_UPDATE, created, m_g.uniform(0, 480))
            .add();
        m_women << p;
    }
    rows.finish();
    m_counts.women = m_size.women;
}

// Requests with their items: one row per specimen, treatment and contraception code. The dates
// spread over the years in order, so request numbers rise with the date.
void DemoBuilder::requests() {
    m_specimens = codes(db::id_pap::table, CodeListId::Specimen);
    m_treats = codes(db::id_pap::table, CodeListId::Treat);
    m_contraception = codes(db::id_pap::table, CodeListId::CtrlCh);
    m_reasons = codes(db::id_setup::table, CodeListId::PapReason);
    // A triage smear follows an HPV test: the random smears are taken for the other reasons.
    m_reasons.rows.removeIf([](const CodeRow& r) { return r.code == hpv::kTriageReason; });
    m_categories = codes(db::id_pap::table, CodeListId::Cate);
    m_interpretations = codes(db::id_pap::table, CodeListId::Cate100);
    m_negativeItems = itemsOf(QStringLiteral("100"));
    m_malignantItems = itemsOf(QStringLiteral("300"));

    TableRows rows(m_out, db::pap_tran::table), items(m_out, db::pap_tr::table);
    const qint64 span = kFirstDay.daysTo(kLastDay);
    const int resultCount = qMin(m_size.results, m_size.requests);
    m_requests.reserve(m_size.requests);
    m_findings.reserve(resultCount);
    // Each woman's newest request so far: with the dates in order, it is the one the request
    // form would find as her last Pap smear.
    QHash<const Person*, int> newest;
    newest.reserve(m_size.women);
    for (int i = 1; i <= m_size.requests; ++i) {
        const QDate obtained = kFirstDay.addDays(span * (i - 1) / qMax(1, m_size.requests));
        QString popNo;
        const Person* who = requestWoman(popNo);
        const int unit = m_g.uniform(0, kLocalUnits - 1);
        const Visit visit = drawVisit();
        if (i <= resultCount)
            m_findings << drawFinding(obtained);
        const Request r{m_g.number(i), QString::number(i), obtained, who, unit};
        addRequest(rows, r, popNo, visit, newest.value(who, -1));
        addRequestItems(items, r.trNo);
        newest.insert(who, int(m_requests.size()));
        m_requests << r;
    }
    rows.finish();
    items.finish();
    m_counts.requests = m_size.requests;
}

// The interpretation items offered under a category: those whose parent starts with the
// category's first digit.
QVector<const CodeRow*> DemoBuilder::itemsOf(const QString& cate) const {
    QVector<const CodeRow*> group;
    for (const CodeRow& c : m_interpretations.rows)
        if (!cate.isEmpty() && c.parent.startsWith(cate[0]))
            group << &c;
    return group;
}

// Most requests are of women of the register (`popNo` set to hers); the others are of women
// from elsewhere.
const Person* DemoBuilder::requestWoman(QString& popNo) {
    if (!m_women.isEmpty() && m_g.chance(0.85)) {
        const int w = m_g.uniform(0, int(m_women.size()) - 1);
        popNo = m_g.number(w + 1);
        return &m_women[w];
    }
    m_visitors.push_back(m_g.person(m_size.women + qint64(m_visitors.size()) + 1, m_areas));
    return &m_visitors.back();
}

Visit DemoBuilder::drawVisit() {
    Visit v;
    v.performer = &m_g.oneOf(m_performers);
    v.screening = m_g.chance(0.85);
    v.reason = &m_g.oneOf(m_reasons.rows);
    v.lmp = m_g.uniform(0, 9);
    return v;
}

Finding DemoBuilder::drawFinding(const QDate& obtained) {
    Finding f;
    f.received = obtained.addDays(m_g.uniform(1, 7));
    f.reported = f.received.addDays(m_g.uniform(3, 14));
    f.satisfactory = m_g.chance(0.97);
    if (!f.satisfactory)
        return f;
    const double roll = m_g.uniform(0, 9999) / 10000.0;
    f.cate = roll < 0.925   ? QStringLiteral("100")
             : roll < 0.995 ? QStringLiteral("200")
                            : QStringLiteral("300");
    if (f.cate == QLatin1String("100")) {
        if (m_g.chance(0.3))
            f.item = m_g.oneOf(m_negativeItems);
    } else if (f.cate == QLatin1String("200")) {
        static const char* const common[] = {"211", "211", "211", "221", "222",
                                             "212", "231", "232", "263", "233"};
        const QString code = QString::fromLatin1(common[m_g.uniform(0, 9)]);
        for (const CodeRow& c : m_interpretations.rows)
            if (c.code == code)
                f.item = &c;
    } else {
        f.item = m_g.oneOf(m_malignantItems);
    }
    return f;
}

// The result text the request form quotes: the category's description, then " : " and the
// ticked item's.
QString DemoBuilder::resultText(const Finding& f) const {
    QString text;
    for (const CodeRow& c : m_categories.rows)
        if (c.code == f.cate)
            text = c.desc;
    if (f.item)
        text += QStringLiteral(" : ") + f.item->desc;
    return text;
}

// The last Pap smear as the request form fills it: the woman's newest request (`last`, or -1)
// from 1 January five years back, with its result when that was reported before `obtained`.
PreviousSmear DemoBuilder::previousSmear(const QDate& obtained, int last) const {
    PreviousSmear p;
    if (last < 0 || m_requests[last].obtained < QDate(obtained.year() - 5, 1, 1))
        return p;
    p.request = &m_requests[last];
    p.number = p.request->trNo + QStringLiteral(" (") + p.request->papNo + QLatin1Char(')');
    if (last < m_findings.size() && m_findings[last].reported < obtained)
        p.result = resultText(m_findings[last]);
    return p;
}

// `last` is the woman's newest request before this one, or -1.
void DemoBuilder::addRequest(TableRows& rows, const Request& r, const QString& popNo,
                             const Visit& visit, int last) {
    namespace pap = db::pap_tran;
    static const PersonColumns her = personColumns(pap::table);
    const PreviousSmear prev = previousSmear(r.obtained, last);
    const Unit& unit = m_units[r.unit];
    const CodeRow& performer = *visit.performer;
    addPerson(rows, her, *r.who);
    rows.text(pap::TR_NO, r.trNo)
        .text(pap::PAP_NO, r.papNo)
        .text(pap::HOSPITAL_CODE, unit.code)
        .text(pap::HOSPITAL_NAME, unit.fullName())
        .text(pap::HOS_AREA, unit.area)
        .date(pap::OBTAIN_DATE, r.obtained)
        .text(pap::POP_NO, popNo)
        .text(pap::HN_NO, QString::number(m_g.uniform(10000, 999999)))
        .number(pap::AGE, r.obtained.year() - r.who->birthYearCE)
        .text(pap::ADDRESS, r.who->address)
        .text(pap::MOO_NO, r.who->moo)
        .text(pap::AREA_CODE, r.who->area)
        .text(pap::PREV_PAP, kNo)
        .text(pap::PREV_PAP_CODE, prev.request ? QStringLiteral("C") : kNo)
        .date(pap::PREV_PAP_DATE, prev.request ? prev.request->obtained : QDate())
        .text(pap::PREV_PAP_NO, prev.number)
        .text(pap::PREV_RESULT, prev.result)
        .text(pap::PERFORM_CODE, performer.code)
        .text(pap::PERFORM_NAME, performer.desc)
        .text(pap::PERFORM_POS, performer.parent)
        .text(pap::CHECKUP_SCR, visit.screening ? QStringLiteral("S") : QStringLiteral("O"))
        .text(pap::CHECKUP_OTHER_CODE, visit.screening ? QString() : visit.reason->code)
        .text(pap::CHECKUP_OTHER_DESC, visit.screening ? QString() : visit.reason->desc)
        .text(pap::LMP_CODE, visit.lmp < 6   ? QStringLiteral("D")
                             : visit.lmp < 8 ? QStringLiteral("Y")
                                             : QStringLiteral("R"))
        .date(pap::LMP, visit.lmp < 6 ? r.obtained.addDays(-m_g.uniform(3, 40)) : QDate())
        .text(pap::PARA_1, QString::number(m_g.uniform(0, 4)))
        .text(pap::PARA_4, QString::number(m_g.uniform(0, 4)))
        .text(pap::VIA_FLAG, m_g.chance(0.2) ? kYes : kNo)
        .text(pap::LAB_SHORT, kOrgFullName)
        .stamp(pap::CREATE_DATE, r.obtained, m_g.uniform(0, 480))
        .stamp(pap::LAST_UPDATE, r.obtained, m_g.uniform(0, 480))
        .add();
}

void DemoBuilder::addRequestItems(TableRows& items, const QString& trNo) {
    const int specimen = m_g.chance(0.9) ? 1 : m_g.uniform(0, int(m_specimens.rows.size()) - 1);
    const int method = m_g.chance(0.5) ? m_g.uniform(0, int(m_contraception.rows.size()) - 1) : -1;
    addCodeItems(items, trNo, m_specimens, specimen);
    addCodeItems(items, trNo, m_treats, -1);
    addCodeItems(items, trNo, m_contraception, method);
    m_counts.requestItems +=
        m_specimens.rows.size() + m_treats.rows.size() + m_contraception.rows.size();
}

// One item of the request for each code of `list`, the `chosen` one's flag Y, the others' N.
void DemoBuilder::addCodeItems(TableRows& items, const QString& trNo, const Codes& list,
                               int chosen) {
    namespace item = db::pap_tr;
    for (int s = 0; s < list.rows.size(); ++s)
        items.text(item::TRAN_NO, m_g.trno())
            .text(item::TR_NO, trNo)
            .text(item::TR_CODE, list.rows[s].code)
            .text(item::TR_TYPE, list.type)
            .text(item::SELECT_FLAG, s == chosen ? kYes : kNo)
            .text(item::TR_DETAIL, list.rows[s].desc)
            .null(item::TR_NOTE)
            .add();
}

// Results for the older requests, about 7 % with an epithelial abnormality.
void DemoBuilder::results() {
    m_limits = codes(db::id_pap::table, CodeListId::Limit);
    m_recommendations = codes(db::id_pap::table, CodeListId::Recom);
    TableRows rows(m_out, db::pap_lab::table), items(m_out, db::pap_lab_sub::table);
    for (int i = 0; i < m_findings.size(); ++i) {
        const Reading reading = readingOf(m_findings[i]);
        if (reading.abnormal)
            m_abnormal << i;
        addResult(rows, i, reading);
        addResultItems(items, i);
    }
    rows.finish();
    items.finish();
    m_counts.results = m_findings.size();
    m_counts.abnormal = m_abnormal.size();
}

QString DemoBuilder::recommendation(const QString& code) const {
    for (const CodeRow& r : m_recommendations.rows)
        if (r.code == code)
            return r.desc;
    return QString();
}

// The result of request `i`, read by one of each kind of reader.
void DemoBuilder::addResult(TableRows& rows, int i, const Reading& reading) {
    namespace lab = db::pap_lab;
    const Finding& f = m_findings[i];
    const QString item = f.itemCode();
    const bool glandular = item.startsWith(QLatin1Char('2')) && item >= QLatin1String("261");
    const CodeRow& screener = m_g.oneOf(m_screeners);
    const CodeRow& cyto = m_g.oneOf(m_cytos);
    const CodeRow& patho = m_g.oneOf(m_pathos);
    const bool needsPatho = f.cate == QLatin1String("200") || f.cate == QLatin1String("300");
    const bool epithelial = f.cate == QLatin1String("200");
    rows.text(lab::TRAN_NO, m_g.number(i + 1))
        .text(lab::TR_NO, m_requests[i].trNo)
        .text(lab::HOSPITAL_LAB_CODE, kOrg)
        .text(lab::HOSPITAL_LAB_NAME, kOrgFullName)
        .date(lab::RECEIVE_DATE, f.received)
        .date(lab::REPORT_DATE, f.reported)
        .text(lab::ADEQUACY, f.satisfactory ? QStringLiteral("010") : QStringLiteral("030"))
        .text(lab::ADEQUACY_PRESENCE,
              f.satisfactory ? (m_g.chance(0.85) ? QStringLiteral("011") : QStringLiteral("012"))
                             : QString())
        .text(lab::ADEQUACY_REJECT,
              f.satisfactory ? QString()
                             : (m_g.chance(0.5) ? QStringLiteral("031") : QStringLiteral("032")))
        .text(lab::CATE, f.cate)
        .text(lab::CATE_DESC, reading.cateDesc)
        .text(lab::CATE_100, f.cate == QLatin1String("100") ? item : QString())
        .text(lab::CATE_200, epithelial && !glandular ? kYes : QString())
        .text(lab::CATE_220, glandular ? kYes : QString())
        .text(lab::RECOMMEND, reading.recommend)
        .text(lab::RECOMMEND_DESC, recommendation(reading.recommend))
        .text(lab::CYTO_NO, QString::number(i + 1))
        .text(lab::SCREENER_CODE, screener.code)
        .text(lab::SCREENER_NAME, screener.desc)
        .text(lab::CYTO_CODE, cyto.code)
        .text(lab::CYTO_NAME, cyto.desc)
        .text(lab::PATHO_CODE, needsPatho ? patho.code : QString())
        .text(lab::PATHO_NAME, needsPatho ? patho.desc : QString())
        .stamp(lab::CREATE_DATE, f.reported, m_g.uniform(0, 480))
        .stamp(lab::LAST_UPDATE, f.reported, m_g.uniform(0, 480))
        .add();
}

// The Bethesda items of result `i`: every adequacy limit, one of them now and then ticked, and
// the items of its category's group with the finding's one ticked.
void DemoBuilder::addResultItems(TableRows& items, int i) {
    const Finding& f = m_findings[i];
    const QString& trNo = m_requests[i].trNo;
    const int limit =
        f.satisfactory && m_g.chance(0.1) ? m_g.uniform(0, int(m_limits.rows.size()) - 1) : -1;
    for (int s = 0; s < m_limits.rows.size(); ++s)
        addResultItem(items, trNo, m_limits.rows[s].code, m_limits.type, s == limit);
    const QVector<const CodeRow*> group = itemsOf(f.cate);
    const QString chosen = f.itemCode();
    for (const CodeRow* c : group)
        addResultItem(items, trNo, c->code, m_interpretations.type, c->code == chosen);
    m_counts.resultItems += m_limits.rows.size() + group.size();
}

void DemoBuilder::addResultItem(TableRows& items, const QString& trNo, const QString& code,
                                const QString& type, bool ticked) {
    namespace sub = db::pap_lab_sub;
    items.text(sub::TRAN_NO, m_g.trno())
        .text(sub::TR_NO, trNo)
        .text(sub::CATE_SUB, code)
        .text(sub::CATE_TYPE, type)
        .text(sub::SELECT_FLAG, ticked ? kYes : QString())
        .null(sub::CATE_OTHER)
        .add();
}

// VIA screenings of women of the target ages.
void DemoBuilder::via() {
    TableRows rows(m_out, db::via_tran::table);
    for (int i = 1; i <= m_size.via && !m_women.isEmpty(); ++i)
        addVia(rows, i);
    rows.finish();
    m_counts.via = m_size.via;
}

void DemoBuilder::addVia(TableRows& rows, int i) {
    namespace via = db::via_tran;
    static const PersonColumns her = personColumns(via::table);
    const Person& p = m_g.oneOf(m_women);
    const QDate day = m_g.dayBetween(kFirstDay, kLastDay);
    const bool positive = m_g.chance(0.05);
    const Unit& unit = m_units[m_g.uniform(0, kLocalUnits - 1)];
    const CodeRow& performer = m_g.oneOf(m_performers);
    const QString one = QStringLiteral("1");
    addPerson(rows, her, p);
    rows.text(via::TR_NO, m_g.trno())
        .date(via::TR_DATE, day)
        .text(via::VIA_NO, QString::number(i))
        .text(via::HOSPITAL_CODE, unit.code)
        .text(via::HOSPITAL_NAME, unit.fullName())
        .integer(via::AGE, day.year() - p.birthYearCE)
        .text(via::ADDRESS, p.address)
        .text(via::MOO_NO, p.moo)
        .text(via::AREA_CODE, p.area)
        .text(via::PERFORM_CODE, performer.code)
        .text(via::PERFORM_NAME, performer.desc)
        .text(via::PERFORM_POS, performer.parent)
        .text(via::VIA_STATUS, m_g.chance(0.7) ? one : QStringLiteral("2"))
        .text(via::PV_RESULT, one)
        .text(via::SCJ_SEEN, m_g.chance(0.8) ? one : QStringLiteral("2"))
        .text(via::DBT_CANCER, one)
        .text(via::VIA_RESULT, positive ? QStringLiteral("2") : one)
        .text(via::VIA_SUM,
              positive ? (m_g.chance(0.7) ? QStringLiteral("2") : QStringLiteral("3")) : one)
        .text(via::CRYO_STATE, positive ? QStringLiteral("2") : QString())
        .text(via::PAP_OF_VIA, QStringLiteral("3"))
        .stamp(via::CREATE_DATE, day, m_g.uniform(0, 480))
        .stamp(via::LAST_UPDATE, day, m_g.uniform(0, 480))
        .add();
}

// Referrals of women with abnormal results to a unit of the province.
void DemoBuilder::referrals() {
    const Codes reasons = codes(db::id_setup::table, CodeListId::ReferReason);
    const Codes patents = codes(db::id_setup::table, CodeListId::Patent);
    TableRows rows(m_out, db::refer_tran::table);
    for (int i = 0; i < m_size.referrals && !m_abnormal.isEmpty(); ++i)
        addReferral(rows, m_requests[m_abnormal[i % m_abnormal.size()]], reasons.rows[0], patents);
    rows.finish();
    m_counts.referrals = m_abnormal.isEmpty() ? 0 : m_size.referrals;
}

void DemoBuilder::addReferral(TableRows& rows, const Request& r, const CodeRow& reason,
                              const Codes& patents) {
    namespace refer = db::refer_tran;
    static const PersonColumns her = personColumns(refer::table);
    const QDate day = r.obtained.addDays(m_g.uniform(20, 40));
    const CodeRow& patent = m_g.oneOf(patents.rows);
    const Unit& target = m_units[2];
    referredOn(r.who, day);
    addPerson(rows, her, *r.who);
    rows.text(refer::TR_NO, m_g.trno())
        .text(refer::HOSPITAL_CODE, kOrg)
        .text(refer::HOSPITAL_NAME, kOrgFullName)
        .date(refer::TR_DATE, day)
        .text(refer::HN_NO, QString::number(m_g.uniform(10000, 999999)))
        .integer(refer::AGE, day.year() - r.who->birthYearCE)
        .text(refer::REFER_TO_HOS, target.code)
        .text(refer::REFER_TO_HOS_NAME, target.fullName())
        .text(refer::REASON_CODE, reason.code)
        .text(refer::REASON_NAME, reason.desc)
        .text(refer::PATENT_CODE, patent.code)
        .text(refer::PATENT_NAME, patent.desc)
        .stamp(refer::CREATE_DATE, day, 60)
        .stamp(refer::LAST_UPDATE, day, 60)
        .add();
}

// Follow-up activities of women with abnormal results, each with its follow-up item.
void DemoBuilder::activities() {
    const Codes results = codes(db::id_setup::table, CodeListId::Result);
    const Codes icd = codes(db::id_setup::table, CodeListId::Icd);
    const Codes methods = codes(db::id_setup::table, CodeListId::Fu);
    TableRows rows(m_out, db::pap_activity::table), items(m_out, db::pap_tr::table);
    for (int i = 0; i < m_size.activities && !m_abnormal.isEmpty(); ++i)
        addActivity(rows, items, m_requests[m_abnormal[(i * 7) % m_abnormal.size()]], results, icd,
                    methods);
    rows.finish();
    items.finish();
    m_counts.activities = m_abnormal.isEmpty() ? 0 : m_size.activities;
}

void DemoBuilder::addActivity(TableRows& rows, TableRows& items, const Request& r,
                              const Codes& results, const Codes& icd, const Codes& methods) {
    namespace act = db::pap_activity;
    namespace item = db::pap_tr;
    static const PersonColumns her = personColumns(act::table);
    const QDate day = r.obtained.addDays(m_g.uniform(30, 90));
    const CodeRow& result = m_g.oneOf(results.rows);
    const CodeRow& diagnosis = m_g.oneOf(icd.rows);
    const QString trNo = m_g.trno();
    const Unit& target = m_units[2];
    referredOn(r.who, day);
    addPerson(rows, her, *r.who);
    rows.text(act::TR_NO, trNo)
        .text(act::HOSPITAL_CODE, kOrg)
        .text(act::HOSPITAL_NAME, kOrgFullName)
        .date(act::TR_DATE, day)
        .text(act::HN_NO, QString::number(m_g.uniform(10000, 999999)))
        .integer(act::AGE, day.year() - r.who->birthYearCE)
        .text(act::HOS_FLAG, QStringLiteral("H"))
        .text(act::FU_HOSPITAL_CODE, target.code)
        .text(act::FU_HOSPITAL_NAME, target.fullName())
        .text(act::RESULT_CODE, result.code)
        .text(act::RESULT_CODE_NAME, result.desc)
        .text(act::ICD_CODE, diagnosis.code)
        .text(act::ICD_NAME, diagnosis.desc)
        .stamp(act::CREATE_DATE, day, 90)
        .stamp(act::LAST_UPDATE, day, 90)
        .add();
    const CodeRow& method = m_g.oneOf(methods.rows);
    items.text(item::TRAN_NO, m_g.trno())
        .text(item::TR_NO, trNo)
        .text(item::TR_CODE, method.code)
        .text(item::TR_TYPE, QStringLiteral("FU"))
        .text(item::SELECT_FLAG, method.parent)
        .text(item::TR_DETAIL, method.desc)
        .null(item::TR_NOTE)
        .add();
}

// HPV DNA tests at the site's units: about half self-sampled; 2 % HPV 16, 1 % 18, 6 % other
// high-risk types, 1 % invalid, the rest negative, the last fortnight's partly still at the
// laboratory. Most other-high-risk women have a triage VIA, and most women sent to colposcopy a
// referral; some are left open. The next steps are the rule's (worked out again once all are
// drawn: see hpvSteps).
void DemoBuilder::hpvTests() {
    const Codes tests = codes(db::id_setup::table, CodeListId::HpvTest);
    TableRows rows(m_out, db::hpv_tran::table);
    TableRows triage(m_out, db::via_tran::table);
    TableRows referrals(m_out, db::refer_tran::table);
    const bool any = !m_women.isEmpty() && !tests.rows.isEmpty();
    m_hpvTests.reserve(any ? m_size.hpv : 0);
    for (int i = 1; i <= m_size.hpv && any; ++i)
        addHpvTest(rows, triage, referrals, i, tests);
    rows.finish();
    triage.finish();
    referrals.finish();
    m_counts.hpv = any ? m_size.hpv : 0;
    hpvSteps();
}

void DemoBuilder::addHpvTest(TableRows& rows, TableRows& triage, TableRows& referrals, int i,
                             const Codes& tests) {
    namespace hpvt = db::hpv_tran;
    static const PersonColumns her = personColumns(hpvt::table);
    const Person& p = m_g.oneOf(m_women);
    const QDate collected = m_g.dayBetween(kFirstDay, kLastDay);
    const Unit& unit = m_units[m_g.uniform(0, kLocalUnits - 1)];
    const bool self = m_g.chance(0.5);
    const int draw = m_g.uniform(1, 1000);
    const bool back = collected.daysTo(kLastDay) > 14 || m_g.chance(0.3);
    hpv::Result result = !back         ? hpv::Result::Pending
                         : draw <= 20  ? hpv::Result::Hpv16
                         : draw <= 30  ? hpv::Result::Hpv18
                         : draw <= 90  ? hpv::Result::OtherHighRisk
                         : draw <= 100 ? hpv::Result::Invalid
                                       : hpv::Result::Negative;
    const QDate received = collected.addDays(m_g.uniform(1, 5));
    const QDate reported = back ? received.addDays(m_g.uniform(2, 10)) : QDate();
    const auto channel = [&](bool positive, bool reported) {
        return !reported ? QString() : positive ? hpv::kPositive : hpv::kNegative;
    };
    const bool read = result != hpv::Result::Pending && result != hpv::Result::Invalid;
    const QString h16 = channel(result == hpv::Result::Hpv16, read);
    const QString h18 = channel(
        result == hpv::Result::Hpv18 || (result == hpv::Result::Hpv16 && m_g.chance(0.1)), read);
    const QString other = channel(
        result == hpv::Result::OtherHighRisk || (hpv::positive(result) && m_g.chance(0.3)), read);

    hpv::TestFacts facts;
    facts.result = result;
    facts.collected = collected;
    facts.reported = reported;
    facts.recallYears = SiteSettings::kRecallYears;
    if (result == hpv::Result::OtherHighRisk && m_g.chance(0.8)) {
        namespace via = db::via_tran;
        static const PersonColumns viaHer = personColumns(via::table);
        const QDate day = reported.addDays(m_g.uniform(7, 40));
        const bool viaPositive = m_g.chance(0.25);
        facts.triage = viaPositive ? hpv::TriageOutcome::Abnormal : hpv::TriageOutcome::Normal;
        facts.triageReported = day;
        addPerson(triage, viaHer, p);
        triage.text(via::TR_NO, m_g.trno())
            .date(via::TR_DATE, day)
            .text(via::HOSPITAL_CODE, unit.code)
            .text(via::HOSPITAL_NAME, unit.fullName())
            .integer(via::AGE, day.year() - p.birthYearCE)
            .text(via::VIA_RESULT, viaPositive ? QStringLiteral("2") : QStringLiteral("1"))
            .text(via::VIA_SUM, viaPositive ? QStringLiteral("3") : QStringLiteral("1"))
            .text(via::HPV_TR_NO, Generator::number(i))
            .stamp(via::CREATE_DATE, day, m_g.uniform(0, 480))
            .add();
    }
    hpv::NextStep next = hpv::nextStep(facts);
    if (next.step == hpv::Step::Colposcopy && m_g.chance(0.8)) {
        namespace refer = db::refer_tran;
        static const PersonColumns referHer = personColumns(refer::table);
        const QDate day = next.due.addDays(-m_g.uniform(5, 25));
        const Unit& to = m_g.oneOf(m_units);
        referredOn(&p, day);
        addPerson(referrals, referHer, p);
        referrals.text(refer::TR_NO, m_g.trno())
            .text(refer::HOSPITAL_CODE, unit.code)
            .text(refer::HOSPITAL_NAME, unit.fullName())
            .date(refer::TR_DATE, day)
            .text(refer::REFER_TO_HOS, to.code)
            .text(refer::REFER_TO_HOS_NAME, to.fullName())
            .text(refer::REASON_NAME, QStringLiteral("ส่งตรวจ Colposcopy (ผลตรวจ HPV)"))
            .integer(refer::AGE, day.year() - p.birthYearCE)
            .stamp(refer::CREATE_DATE, day, m_g.uniform(0, 480))
            .add();
        facts.referredSinceReport = true;
        next = hpv::nextStep(facts);
    }

    addPerson(rows, her, p);
    const CodeRow& performer = m_g.oneOf(m_performers);
    rows.text(hpvt::TR_NO, Generator::number(i))
        .text(hpvt::HOSPITAL_CODE, unit.code)
        .integer(hpvt::AGE, collected.year() - p.birthYearCE)
        .text(hpvt::ADDRESS, p.address)
        .text(hpvt::MOO_NO, p.moo)
        .text(hpvt::AREA_CODE, p.area)
        .date(hpvt::COLLECT_DATE, collected)
        .text(hpvt::COLLECT_METHOD, self ? QStringLiteral("S") : QStringLiteral("C"))
        .text(hpvt::SPECIMEN_NO, QStringLiteral("S%1").arg(i, 7, 10, QLatin1Char('0')))
        .text(hpvt::PERFORM_CODE, performer.code)
        .text(hpvt::LAB_CODE, kOrg)
        .date(hpvt::RECEIVE_DATE, received)
        .date(hpvt::REPORT_DATE, reported)
        .text(hpvt::TEST_CODE, m_g.oneOf(tests.rows).code)
        .text(hpvt::HPV16, h16)
        .text(hpvt::HPV18, h18)
        .text(hpvt::HPV_OTHER, other)
        .text(hpvt::RESULT, hpv::resultCode(result))
        .text(hpvt::READER_CODE, back ? m_g.oneOf(m_cytos).code : QString())
        .text(hpvt::NEXT_STEP, hpv::stepCode(next.step))
        .date(hpvt::NEXT_DUE, next.due)
        .stamp(hpvt::CREATE_DATE, collected, m_g.uniform(0, 480))
        .stamp(hpvt::LAST_UPDATE, back ? reported : collected, m_g.uniform(0, 480))
        .add();
    m_hpvTests << HpvDrawn{&p, facts, next};
}

void DemoBuilder::referredOn(const Person* who, const QDate& day) {
    QDate& latest = m_lastReferral[who];
    if (!latest.isValid() || day > latest)
        latest = day;
}

// A test's step was drawn from what was known as it was drawn; with all the tests, referrals and
// activities made, each test's step is the one HpvSteps would work out from the register: her
// other tests of an other-high-risk result shortly before, and her referrals and activities
// since the report. (The demo's only triage findings are the VIA made with the test; none of
// its smears names a test.) The tests whose step changes are written again.
void DemoBuilder::hpvSteps() {
    namespace hpvt = db::hpv_tran;
    QVector<int> byWoman(m_hpvTests.size());
    std::iota(byWoman.begin(), byWoman.end(), 0);
    std::stable_sort(byWoman.begin(), byWoman.end(), [this](int a, int b) {
        return std::less<const Person*>()(m_hpvTests[a].who, m_hpvTests[b].who);
    });
    SqlQuery update(m_db, QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE %4 = ?")
                              .arg(hpvt::table.text(), hpvt::NEXT_STEP.text(),
                                   hpvt::NEXT_DUE.text(), hpvt::TR_NO.text()));
    for (qsizetype from = 0, to = 0; from < byWoman.size(); from = to) {
        const Person* who = m_hpvTests[byWoman[from]].who;
        while (to < byWoman.size() && m_hpvTests[byWoman[to]].who == who)
            ++to;
        const QDate referred = m_lastReferral.value(who);
        for (qsizetype t = from; t < to; ++t) {
            const HpvDrawn& test = m_hpvTests[byWoman[t]];
            hpv::TestFacts facts = test.facts;
            facts.afterRecentOtherHighRisk = false;
            for (qsizetype o = from; o < to; ++o) {
                const hpv::TestFacts& other = m_hpvTests[byWoman[o]].facts;
                if (o != t && other.result == hpv::Result::OtherHighRisk &&
                    hpv::withinRecentWindow(other.collected, facts.collected))
                    facts.afterRecentOtherHighRisk = true;
            }
            facts.referredSinceReport =
                facts.reported.isValid() && referred.isValid() && referred >= facts.reported;
            const hpv::NextStep next = hpv::nextStep(facts);
            if (next == test.written)
                continue;
            update.bindAt(0, textOrNull(hpv::stepCode(next.step)))
                .bindAt(1, dbDate(next.due))
                .bindAt(2, Generator::number(byWoman[t] + 1))
                .exec();
        }
    }
}

// The site's settings row, its counters past every number handed out.
void DemoBuilder::counters() {
    namespace init = db::pap_init;
    const auto counter = [](qint64 n) { return padLeft(QString::number(n), 8, QLatin1Char('0')); };
    TableRows rows(m_out, init::table);
    rows.integer(init::INIT_ID, 1)
        .text(init::ORG_CODE, kOrg)
        .text(init::ORG_NAME, kOrgName)
        .text(init::ORG_TITLE, kOrgTitle)
        .text(init::AREA_CODE, m_areas[0])
        .text(init::MACHINE_NO, QStringLiteral("1"))
        .text(init::ORG_CW, kNo)
        .text(init::ORG_PERFORM, kYes)
        .text(init::ORG_LAB, kYes)
        .text(init::ORG_VIA, kYes)
        .text(init::PAP_NO, counter(m_counts.requests))
        .text(init::POP_NO, counter(m_counts.women))
        .text(init::CYTO_NO, counter(m_counts.results))
        .text(init::ACTIVITY_NO, counter(m_g.trnoCounter()))
        .text(init::HPV_NO, counter(m_counts.hpv))
        .add();
    rows.finish();
}

// Settings for one big load: no waiting for the disk and a large cache, and the journal in
// memory. A file in write-ahead mode would take the whole load into its log first and copy it
// into the file at the end, every page read meanwhile looked up in the log: it leaves that mode
// for the load when the connection has it to itself (another one, such as a test's, keeps it),
// and goes back to it at the end, whether the load is kept or rolled back.
class LoadSettings {
public:
    explicit LoadSettings(const QSqlDatabase& db)
        : m_db(db), m_journal(scalar(db, QStringLiteral("PRAGMA journal_mode")).toString()) {
        setJournal(QStringLiteral("MEMORY"));
        SqlQuery(db, QStringLiteral("PRAGMA synchronous = OFF")).exec();
        SqlQuery(db, QStringLiteral("PRAGMA cache_size = -200000")).exec();
    }
    ~LoadSettings() { setJournal(m_journal); }
    LoadSettings(const LoadSettings&) = delete;
    LoadSettings& operator=(const LoadSettings&) = delete;

private:
    // A mode the file cannot take now is left as it is, without waiting for other connections.
    void setJournal(const QString& mode) {
        const SharedFile::NoWait quick;
        QSqlQuery(m_db).exec(QStringLiteral("PRAGMA journal_mode = ") + mode);
    }

    QSqlDatabase m_db;
    QString m_journal;
};

// Each table of the file with the statements that make its indexes.
using TableIndexes = QVector<std::pair<QString, QStringList>>;

// Drops the file's indexes and returns the statements that make them again, by table: an index
// built once after the load is quicker than one kept up row by row (even one whose keys come in
// order: the load's pages then lie apart in the file).
TableIndexes dropIndexes(const QSqlDatabase& db) {
    TableIndexes tables;
    QStringList names;
    {
        SqlQuery list(db, QStringLiteral("SELECT m.name, i.name, i.sql FROM sqlite_master m "
                                         "LEFT JOIN sqlite_master i ON i.tbl_name = m.name AND "
                                         "i.type = ? AND i.sql IS NOT NULL WHERE m.type = ? AND "
                                         "m.name NOT LIKE ? ORDER BY m.name, i.name"));
        list.bind(QStringLiteral("index"))
            .bind(QStringLiteral("table"))
            .bind(QStringLiteral("sqlite_%"))
            .exec();
        while (list.next()) {
            const QString table = list.value(0).toString();
            if (tables.isEmpty() || tables.back().first != table)
                tables.append({table, {}});
            if (list.value(1).isNull())
                continue;
            names << list.value(1).toString();
            tables.back().second << list.value(2).toString();
        }
    }
    for (const QString& name : names)
        SqlQuery(db, QStringLiteral("DROP INDEX %1").arg(sqlName(db, name))).exec();
    return tables;
}

DemoCounts fillFile(const QSqlDatabase& db, const DemoSize& size, unsigned seed, const Say& say) {
    const LoadSettings settings(db);
    Transaction tx(db);
    const TableIndexes tables = dropIndexes(db);
    const DemoCounts counts = DemoBuilder(db, size, seed).build(say);
    // Each table is analysed for the query planner as soon as its indexes are made, while they
    // are still in the cache.
    say(QStringLiteral("indexes"));
    for (const auto& [table, indexes] : tables) {
        for (const QString& sql : indexes)
            SqlQuery(db, sql).exec();
        SqlQuery(db, QStringLiteral("ANALYZE %1").arg(sqlName(db, table))).exec();
    }
    say(QStringLiteral("writing"));
    tx.commit();
    return counts;
}

DemoCounts makeInFile(const QString& path, const DemoSize& size, unsigned seed, const Say& say) {
    if (!QFileInfo::exists(path))
        throw FileError(QStringLiteral("%1 does not exist").arg(path));
    const QString name = QStringLiteral("velmora-demo");
    const auto closed = qScopeGuard([&name] {
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    });
    return fillFile(Connection::open(path, name), size, seed, say);
}

// A server database is filled from a file made the same way: the file takes the load with its
// indexes set aside and its journal in memory, and the copy moves its rows in bulk.
DemoCounts makeOnServer(const QString& url, const DemoSize& size, unsigned seed,
                        const std::function<void(const QString&)>& say) {
    QTemporaryDir dir;
    if (!dir.isValid())
        throw FileError(
            QStringLiteral("no temporary folder for the demo: %1").arg(dir.errorString()));
    const QString file = dir.filePath(QStringLiteral("demo.db"));
    const auto closed = [](const QString& name) {
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    };
    Database::open(file, QStringLiteral("demo-file")).close();
    closed(QStringLiteral("demo-file"));
    const DemoCounts counts = makeDemo(file, size, seed, say);
    say(QStringLiteral("copying into %1").arg(DatabaseLocation::parse(url).display()));
    try {
        const QSqlDatabase from = Database::open(file, QStringLiteral("demo-file"));
        const QSqlDatabase to = Database::open(url, QStringLiteral("demo-server"));
        copyTables(from, to, [&say](const TableCount& t) {
            say(QStringLiteral("%1: %2 rows").arg(t.table).arg(t.rows));
        });
    } catch (...) {
        closed(QStringLiteral("demo-file"));
        closed(QStringLiteral("demo-server"));
        throw;
    }
    closed(QStringLiteral("demo-file"));
    closed(QStringLiteral("demo-server"));
    return counts;
}

}  // namespace

DemoCounts makeDemo(const QString& path, const DemoSize& size, unsigned seed,
                    const std::function<void(const QString&)>& progress) {
    const Say say = [&progress](const QString& s) {
        if (progress)
            progress(s);
    };
    if (DatabaseLocation::parse(path).isServer())
        return makeOnServer(path, size, seed, say);
    return makeInFile(path, size, seed, say);
}

std::optional<DemoSize> DemoSize::scaled(int factor) {
    constexpr int kMostFactor = 1000;  // 300 million requests
    if (factor < 1 || factor > kMostFactor)
        return std::nullopt;
    DemoSize size;
    for (int* count : {&size.women, &size.requests, &size.results, &size.via, &size.referrals,
                       &size.activities, &size.hpv})
        *count *= factor;
    return size;
}

}  // namespace velmora
