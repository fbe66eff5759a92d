#include "DemoData.h"

#include "DatabaseCopy.h"
#include "platform/DatabaseLocation.h"
#include "platform/Errors.h"
#include "platform/SortKeys.h"
#include "platform/TextUtil.h"
#include "platform/ThaiCalendar.h"
#include "records/Database.h"
#include "records/Schema.h"

#include <sqlite3.h>
#include <QDate>
#include <QHash>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>
#include <cstring>
#include <deque>
#include <random>

namespace velmora {

namespace {

// The site of the demo: a fictitious hospital in Chiang Mai (province 50).
const QString kOrg = QStringLiteral("99900");
const QString kOrgName = QStringLiteral("สาธิตเวลโมรา");
const QString kOrgTitle = QStringLiteral("รพ.");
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

class Db {
public:
    explicit Db(const QString& path) {
        if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) !=
            SQLITE_OK)
            fail("open");
    }
    ~Db() {
        for (sqlite3_stmt* s : m_statements)
            sqlite3_finalize(s);
        sqlite3_close(m_db);
    }
    void exec(const char* sql) {
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(sql);
    }
    sqlite3_stmt* prepare(const QString& sql) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK)
            fail(sql.toUtf8().constData());
        m_statements << s;
        return s;
    }
    [[noreturn]] void fail(const char* what) {
        throw DbError(QStringLiteral("%1: %2").arg(QString::fromUtf8(what),
                                                   QString::fromUtf8(sqlite3_errmsg(m_db))));
    }
    sqlite3* handle() { return m_db; }

private:
    sqlite3* m_db = nullptr;
    QVector<sqlite3_stmt*> m_statements;
};

// A query's rows, its values bound; a statement the database refuses raises DbError.
class Rows {
public:
    Rows(Db& db, const char* sql, std::initializer_list<QString> values = {}) : m_db(db) {
        if (sqlite3_prepare_v2(db.handle(), sql, -1, &m_stmt, nullptr) != SQLITE_OK)
            db.fail(sql);
        int at = 0;
        for (const QString& v : values) {
            const QByteArray bytes = v.toUtf8();
            sqlite3_bind_text(m_stmt, ++at, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        }
    }
    ~Rows() { sqlite3_finalize(m_stmt); }
    Rows(const Rows&) = delete;
    Rows& operator=(const Rows&) = delete;

    bool next() {
        const int rc = sqlite3_step(m_stmt);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            m_db.fail(sqlite3_sql(m_stmt));
        return rc == SQLITE_ROW;
    }
    QByteArray bytes(int column) const {
        return QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column)),
                          sqlite3_column_bytes(m_stmt, column));
    }
    QString text(int column) const { return QString::fromUtf8(bytes(column)); }

private:
    Db& m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

// One prepared INSERT of named columns; values are bound in column order.
class Insert {
public:
    Insert(Db& db, const db::Table& table, const QStringList& columns)
        : m_db(db), m_columns(columns) {
        QStringList marks;
        for (qsizetype i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        m_stmt = db.prepare(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table.view(), columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    }
    Insert& text(const QString& v) {
        if (v.isEmpty())
            return null();
        const QByteArray bytes = v.toUtf8();
        sqlite3_bind_text(m_stmt, ++m_at, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // Bytes that outlive the statement's next run (pre-encoded codes and descriptions).
    Insert& utf8(const QByteArray& v) {
        if (v.isEmpty())
            return null();
        sqlite3_bind_text(m_stmt, ++m_at, v.constData(), int(v.size()), SQLITE_STATIC);
        return *this;
    }
    Insert& chars(const char* v, int size) {
        sqlite3_bind_text(m_stmt, ++m_at, v, size, SQLITE_TRANSIENT);
        return *this;
    }
    Insert& number(double v) {
        sqlite3_bind_double(m_stmt, ++m_at, v);
        return *this;
    }
    Insert& integer(qint64 v) {
        sqlite3_bind_int64(m_stmt, ++m_at, v);
        return *this;
    }
    Insert& date(const QDate& d) { return d.isValid() ? text(d.toString(Qt::ISODate)) : null(); }
    Insert& stamp(const QDate& d, int minutes) {
        return text(d.toString(Qt::ISODate) + QStringLiteral(" %1:%2:00")
                                                  .arg(8 + minutes / 60, 2, 10, QLatin1Char('0'))
                                                  .arg(minutes % 60, 2, 10, QLatin1Char('0')));
    }
    Insert& null() {
        sqlite3_bind_null(m_stmt, ++m_at);
        return *this;
    }
    void run() {
        if (m_at != m_columns.size())
            throw DbError(QStringLiteral("demo insert bound %1 of %2 values")
                              .arg(m_at)
                              .arg(m_columns.size()));
        if (sqlite3_step(m_stmt) != SQLITE_DONE)
            m_db.fail("insert");
        sqlite3_reset(m_stmt);
        m_at = 0;
    }

private:
    Db& m_db;
    QStringList m_columns;
    sqlite3_stmt* m_stmt = nullptr;
    int m_at = 0;
};

struct CodeRow {
    QString code, desc, parent;
    QByteArray code8, desc8;  // UTF-8 for binding
};

QVector<CodeRow> readList(Db& db, const db::Table& table, const QString& type) {
    QVector<CodeRow> rows;
    const QByteArray sql = QByteArray("SELECT ID_CODE, ID_DESC, ID_PARENT FROM ") + table.name +
                           " WHERE ID_TYPE = ? ORDER BY ID_CODE";
    Rows list(db, sql.constData(), {type});
    while (list.next())
        rows << CodeRow{list.text(0), list.text(1), list.text(2), list.text(0).toUtf8(),
                        list.text(1).toUtf8()};
    return rows;
}

struct Person {
    QString id, title, titleCode, first, last, day, month, year, birthString, address, moo, area;
    QDate birth;
    int birthYearCE = 0;
};

class Generator {
public:
    Generator(Db& db, unsigned seed) : m_db(db), m_rng(seed) {}

    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    bool chance(double p) { return std::bernoulli_distribution(p)(m_rng); }
    template <typename T, size_t N>
    QString pick(const T (&list)[N]) {
        return QString::fromUtf8(list[uniform(0, int(N) - 1)]);
    }
    QDate dayBetween(const QDate& a, const QDate& b) {
        return a.addDays(uniform(0, int(a.daysTo(b))));
    }

    QString number(qint64 counter) const {
        return kOrg + QStringLiteral("-1-") +
               padLeft(QString::number(counter), 8, QLatin1Char('0'));
    }
    QString trno() { return number(++m_trno); }
    // The next item number as bytes in `out` ("org-1-nnnnnnnn"); returns its length.
    int trnoBytes(char* out) {
        static const QByteArray prefix = (kOrg + QStringLiteral("-1-")).toLatin1();
        const int p = int(prefix.size());
        std::memcpy(out, prefix.constData(), p);
        int v = int(++m_trno % 100000000);
        for (int i = p + 7; i >= p; --i, v /= 10)
            out[i] = char('0' + v % 10);
        return p + 8;
    }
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
        p.area = areas[uniform(0, int(areas.size()) - 1)];
        return p;
    }

private:
    Db& m_db;
    std::mt19937 m_rng;
    qint64 m_trno = 0;
};

void bindPerson(Insert& ins, const Person& p) {
    ins.text(p.titleCode)
        .text(p.title)
        .text(p.first)
        .text(p.last)
        .text(p.id)
        .date(p.birth)
        .text(p.day)
        .text(p.month)
        .text(p.year)
        .text(p.birthString);
}

// A woman's columns, named alike in every register that holds her.
const QStringList kPersonColumns = {db::pop_tran::TITLE_CODE, db::pop_tran::TITLE_NAME,
                                    db::pop_tran::FIRST_NAME, db::pop_tran::LAST_NAME,
                                    db::pop_tran::ID_NO,      db::pop_tran::BIRTH_DATE,
                                    db::pop_tran::BIRTH_DAY,  db::pop_tran::BIRTH_MONTH,
                                    db::pop_tran::BIRTH_YEAR, db::pop_tran::BIRTH_STRING};

// A server database is filled from a file made by the same generator: the generator writes
// through SQLite's own interface, and the copy moves its rows in bulk.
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
    const auto say = [&progress](const QString& s) {
        if (progress)
            progress(s);
    };
    if (DatabaseLocation::parse(path).isServer())
        return makeOnServer(path, size, seed, say);
    Db db(path);
    // A file with a write-ahead log keeps it: leaving it needs the file to itself, and the
    // bulk load is as fast with it.
    bool walFile = false;
    {
        Rows journal(db, "PRAGMA journal_mode");
        walFile = journal.next() &&
                  journal.text(0).compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
    }
    if (!walFile)
        db.exec("PRAGMA journal_mode = MEMORY");
    db.exec("PRAGMA synchronous = OFF");
    db.exec("PRAGMA cache_size = -200000");
    db.exec("BEGIN");
    // Indexes are built once after the bulk load rather than row by row.
    QVector<QByteArray> indexes;
    {
        QVector<QByteArray> names;
        {
            Rows list(
                db, "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL");
            while (list.next()) {
                names << list.bytes(0);
                indexes << list.bytes(1);
            }
        }
        for (const QByteArray& name : names) {
            char* drop = sqlite3_mprintf("DROP INDEX \"%w\"", name.constData());
            const QByteArray sql(drop);
            sqlite3_free(drop);
            db.exec(sql.constData());
        }
    }
    Generator g(db, seed);
    DemoCounts counts;

    QVector<QString> areas;
    {
        Rows list(db,
                  "SELECT AREA_CODE FROM id_area WHERE AREA_CODE LIKE ? AND AREA_CODE NOT LIKE ?",
                  {kProvince + QLatin1Char('%'), QStringLiteral("%00")});
        while (list.next())
            areas << list.text(0);
    }
    if (areas.isEmpty())
        throw DbError(QStringLiteral("the area register has no sub-districts of province 50"));

    // Facilities of the province: the demo hospital, a district health office and health centres.
    say(QStringLiteral("hospitals"));
    struct Unit {
        QString code, title, name, area;
    };
    QVector<Unit> units{{kOrg, kOrgTitle, kOrgName, areas[0]}};
    units << Unit{QStringLiteral("99901"), QStringLiteral("สสอ."), QStringLiteral("สาธิตเมือง"),
                  areas[1]};
    for (int i = 2; i <= 40; ++i)
        units << Unit{QStringLiteral("999%1").arg(i, 2, 10, QLatin1Char('0')),
                      QStringLiteral("รพ.สต."), QStringLiteral("สาธิตบ้าน %1").arg(i),
                      areas[(i * 37) % areas.size()]};
    {
        Insert hos(db, db::id_hospital::table,
                   {db::id_hospital::CODE, db::id_hospital::NAME, db::id_hospital::TITLE,
                    db::id_hospital::AREA, db::id_hospital::STATUS});
        Insert local(db, db::id_hospital_local::table,
                     {db::id_hospital_local::CODE, db::id_hospital_local::NAME,
                      db::id_hospital_local::TITLE, db::id_hospital_local::AREA});
        for (int i = 0; i < units.size(); ++i) {
            const Unit& u = units[i];
            hos.text(u.code)
                .text(u.name)
                .text(u.title)
                .text(u.area)
                .text(QStringLiteral("1"))
                .run();
            if (i < 16)
                local.text(u.code).text(u.name).text(u.title).text(u.area).run();
        }
        counts.hospitals = units.size();
    }
    const int localUnits = 16;

    // Staff: smear takers and laboratory staff.
    Insert setup(db, db::id_setup::table,
                 {db::id_setup::ID_TYPE, db::id_setup::ID_CODE, db::id_setup::ID_DESC,
                  db::id_setup::ID_PARENT, db::id_setup::ID_LOCK});
    QVector<CodeRow> performers, screeners, cytos, pathos;
    for (int i = 1; i <= 20; ++i) {
        const CodeRow r{kOrg + QStringLiteral("1%1").arg(i, 4, 10, QLatin1Char('0')),
                        QStringLiteral("เจ้าหน้าที่ป้าย %1").arg(i),
                        QString::number(1 + i % 4),
                        {},
                        {}};
        setup.text(QStringLiteral("PER_CODE"))
            .text(r.code)
            .text(r.desc)
            .text(r.parent)
            .null()
            .run();
        performers << r;
    }
    int staffCode = 100;
    const auto labStaff = [&](QVector<CodeRow>& list, const char* lock, const QString& position,
                              int n) {
        for (int i = 0; i < n; ++i) {
            const CodeRow r{kOrg + QStringLiteral("1%1").arg(++staffCode, 4, 10, QLatin1Char('0')),
                            QString::fromUtf8(kStaffNames[(staffCode) % 8]),
                            position,
                            {},
                            {}};
            setup.text(QStringLiteral("LAB_CODE"))
                .text(r.code)
                .text(r.desc)
                .text(r.parent)
                .text(QString::fromLatin1(lock))
                .run();
            list << r;
        }
    };
    labStaff(screeners, "1", QStringLiteral("5"), 3);
    labStaff(cytos, "2", QStringLiteral("5"), 3);
    labStaff(pathos, "3", QStringLiteral("6"), 2);

    // Women of the population register.
    say(QStringLiteral("women"));
    QVector<Person> women;
    women.reserve(size.women);
    {
        QStringList cols = kPersonColumns;
        cols << db::pop_tran::POP_NO << db::pop_tran::HOSPITAL_CODE << db::pop_tran::AGE
             << db::pop_tran::ADDRESS << db::pop_tran::MOO_NO << db::pop_tran::AREA_CODE
             << db::pop_tran::LAW_ADDRESS << db::pop_tran::LAW_MOO_NO << db::pop_tran::LAW_AREA_CODE
             << db::pop_tran::TEL_NO << db::pop_tran::CREATE_DATE << db::pop_tran::LAST_UPDATE;
        Insert pop(db, db::pop_tran::table, cols);
        for (int i = 1; i <= size.women; ++i) {
            Person p = g.person(i, areas);
            const QDate created = g.dayBetween(QDate(2021, 1, 4), QDate(2021, 12, 30));
            bindPerson(pop, p);
            const bool sameAddress = g.chance(0.8);
            pop.text(g.number(i))
                .text(units[g.uniform(0, localUnits - 1)].code)
                .integer(created.year() - p.birthYearCE)
                .text(p.address)
                .text(p.moo)
                .text(p.area)
                .text(sameAddress ? p.address : QString::number(g.uniform(1, 300)))
                .text(sameAddress ? p.moo : QString::number(g.uniform(1, 12)))
                .text(sameAddress ? p.area : areas[g.uniform(0, int(areas.size()) - 1)])
                .text(g.chance(0.6) ? QStringLiteral("08%1").arg(g.uniform(10000000, 99999999))
                                    : QString())
                .stamp(created, g.uniform(0, 480))
                .stamp(created, g.uniform(0, 480))
                .run();
            women << p;
        }
        counts.women = size.women;
    }

    // Requests with their items: one row per specimen, treatment and contraception code.
    say(QStringLiteral("requests"));
    const QVector<CodeRow> specimens = readList(db, db::id_pap::table, "SPECIMEN");
    const QVector<CodeRow> treats = readList(db, db::id_pap::table, "TREAT");
    const QVector<CodeRow> ctrl = readList(db, db::id_pap::table, "CTRL_CH");
    const QVector<CodeRow> reasons = readList(db, db::id_setup::table, "PAP_REA");
    // The categories a result's CATE takes, listed under that name.
    const QVector<CodeRow> categories = readList(db, db::id_pap::table, db::pap_lab::CATE);
    const QVector<CodeRow> cate2 = readList(db, db::id_pap::table, "CATE_2");
    // The interpretation items offered under each category: those whose parent starts with the
    // category's first digit.
    const auto itemsOf = [&cate2](const QString& cate) {
        QVector<const CodeRow*> group;
        for (const CodeRow& c : cate2)
            if (!cate.isEmpty() && c.parent.startsWith(cate[0]))
                group << &c;
        return group;
    };
    const QVector<const CodeRow*> negativeItems = itemsOf(QStringLiteral("100"));
    const QVector<const CodeRow*> malignantItems = itemsOf(QStringLiteral("300"));
    // What the laboratory finds on a request. It is drawn with the request, before the results
    // are written, so that the woman's next request can quote it as her last result.
    struct Finding {
        QDate received, reported;
        bool satisfactory = false;
        QString cate;                   // empty when unsatisfactory
        const CodeRow* item = nullptr;  // the ticked interpretation item, if any
    };
    const auto drawFinding = [&](const QDate& obtained) {
        Finding f;
        f.received = obtained.addDays(g.uniform(1, 7));
        f.reported = f.received.addDays(g.uniform(3, 14));
        f.satisfactory = g.chance(0.97);
        if (!f.satisfactory)
            return f;
        const double roll = g.uniform(0, 9999) / 10000.0;
        f.cate = roll < 0.925   ? QStringLiteral("100")
                 : roll < 0.995 ? QStringLiteral("200")
                                : QStringLiteral("300");
        if (f.cate == QLatin1String("100")) {
            if (g.chance(0.3))
                f.item = negativeItems[g.uniform(0, int(negativeItems.size()) - 1)];
        } else if (f.cate == QLatin1String("200")) {
            static const char* const common[] = {"211", "211", "211", "221", "222",
                                                 "212", "231", "232", "263", "233"};
            const QString code = QString::fromLatin1(common[g.uniform(0, 9)]);
            for (const CodeRow& c : cate2)
                if (c.code == code)
                    f.item = &c;
        } else {
            f.item = malignantItems[g.uniform(0, int(malignantItems.size()) - 1)];
        }
        return f;
    };
    // The result text the request form quotes: the category's description, then " : " and the
    // ticked item's.
    const auto resultText = [&categories](const Finding& f) {
        QString text;
        for (const CodeRow& c : categories)
            if (c.code == f.cate)
                text = c.desc;
        if (f.item)
            text += QStringLiteral(" : ") + f.item->desc;
        return text;
    };
    struct Request {
        QString trNo, papNo;
        QDate obtained;
        const Person* who;
        int unit;
    };
    QVector<Request> requests;
    requests.reserve(size.requests);
    const int resultCount = qMin(size.results, size.requests);
    QVector<Finding> findings;
    findings.reserve(resultCount);
    std::deque<Person> visitors;  // women not in the register; references stay valid
    {
        QStringList cols = kPersonColumns;
        cols << db::pap_tran::TR_NO << db::pap_tran::PAP_NO << db::pap_tran::HOSPITAL_CODE
             << db::pap_tran::HOSPITAL_NAME << db::pap_tran::HOS_AREA << db::pap_tran::OBTAIN_DATE
             << db::pap_tran::POP_NO << db::pap_tran::HN_NO << db::pap_tran::AGE
             << db::pap_tran::ADDRESS << db::pap_tran::MOO_NO << db::pap_tran::AREA_CODE
             << db::pap_tran::PREV_PAP << db::pap_tran::PREV_PAP_CODE << db::pap_tran::PREV_PAP_DATE
             << db::pap_tran::PREV_PAP_NO << db::pap_tran::PREV_RESULT << db::pap_tran::PERFORM_CODE
             << db::pap_tran::PERFORM_NAME << db::pap_tran::PERFORM_POS << db::pap_tran::CHECKUP_SCR
             << db::pap_tran::CHECKUP_OTHER_CODE << db::pap_tran::CHECKUP_OTHER_DESC
             << db::pap_tran::LMP_CODE << db::pap_tran::LMP << db::pap_tran::PARA_1
             << db::pap_tran::PARA_4 << db::pap_tran::VIA_FLAG << db::pap_tran::LAB_SHORT
             << db::pap_tran::CREATE_DATE << db::pap_tran::LAST_UPDATE;
        Insert req(db, db::pap_tran::table, cols);
        Insert item(
            db, db::pap_tr::table,
            {db::pap_tr::TRAN_NO, db::pap_tr::TR_NO, db::pap_tr::TR_CODE, db::pap_tr::TR_TYPE,
             db::pap_tr::SELECT_FLAG, db::pap_tr::TR_DETAIL, db::pap_tr::TR_NOTE});
        const QByteArray yes("Y"), no("N"), specimenType("SPECIMEN"), treatType("TREAT"),
            ctrlType("CTRL_CH");
        // Dates spread over the years in order, so request numbers rise with the date.
        const qint64 span = kFirstDay.daysTo(kLastDay);
        // Each woman's newest request so far: with the dates in order, it is the one the request
        // form would find as her last Pap smear.
        QHash<const Person*, int> newest;
        newest.reserve(size.women);
        for (int i = 1; i <= size.requests; ++i) {
            const QDate obtained = kFirstDay.addDays(span * (i - 1) / qMax(1, size.requests));
            const bool registered = women.size() > 0 && g.chance(0.85);
            const Person* who;
            QString popNo;
            if (registered) {
                const int w = g.uniform(0, int(women.size()) - 1);
                who = &women[w];
                popNo = g.number(w + 1);
            } else {
                visitors.push_back(g.person(size.women + qint64(visitors.size()) + 1, areas));
                who = &visitors.back();
            }
            const int unit = g.uniform(0, localUnits - 1);
            const CodeRow& performer = performers[g.uniform(0, int(performers.size()) - 1)];
            const bool screening = g.chance(0.85);
            const CodeRow& reason = reasons[g.uniform(0, int(reasons.size()) - 1)];
            const int lmp = g.uniform(0, 9);
            const QString trNo = g.number(i);
            const QString papNo = QString::number(i);
            if (i <= resultCount)
                findings << drawFinding(obtained);
            // The last Pap smear as the form fills it: her newest request from 1 January five
            // years back, with its result when that was reported before this smear.
            const int last = newest.value(who, -1);
            const Request* prev =
                last >= 0 && requests[last].obtained >= QDate(obtained.year() - 5, 1, 1)
                    ? &requests[last]
                    : nullptr;
            const bool prevReported =
                prev && last < findings.size() && findings[last].reported < obtained;
            const QString prevNo =
                prev ? prev->trNo + QStringLiteral(" (") + prev->papNo + QLatin1Char(')')
                     : QString();
            bindPerson(req, *who);
            req.text(trNo)
                .text(papNo)
                .text(units[unit].code)
                .text(units[unit].title + QLatin1Char(' ') + units[unit].name)
                .text(units[unit].area)
                .date(obtained)
                .text(popNo)
                .text(QString::number(g.uniform(10000, 999999)))
                .number(obtained.year() - who->birthYearCE)
                .text(who->address)
                .text(who->moo)
                .text(who->area)
                .text(QStringLiteral("N"))
                .text(prev ? QStringLiteral("C") : QStringLiteral("N"))
                .date(prev ? prev->obtained : QDate())
                .text(prevNo)
                .text(prevReported ? resultText(findings[last]) : QString())
                .text(performer.code)
                .text(performer.desc)
                .text(performer.parent)
                .text(screening ? QStringLiteral("S") : QStringLiteral("O"))
                .text(screening ? QString() : reason.code)
                .text(screening ? QString() : reason.desc)
                .text(lmp < 6   ? QStringLiteral("D")
                      : lmp < 8 ? QStringLiteral("Y")
                                : QStringLiteral("R"))
                .date(lmp < 6 ? obtained.addDays(-g.uniform(3, 40)) : QDate())
                .text(QString::number(g.uniform(0, 4)))
                .text(QString::number(g.uniform(0, 4)))
                .text(g.chance(0.2) ? QStringLiteral("Y") : QStringLiteral("N"))
                .text(kOrgTitle + QLatin1Char(' ') + kOrgName)
                .stamp(obtained, g.uniform(0, 480))
                .stamp(obtained, g.uniform(0, 480))
                .run();
            const int specimen = g.chance(0.9) ? 1 : g.uniform(0, int(specimens.size()) - 1);
            const int method = g.chance(0.5) ? g.uniform(0, int(ctrl.size()) - 1) : -1;
            const QByteArray trNo8 = trNo.toUtf8();
            char itemNo[32];
            const auto items = [&](const QVector<CodeRow>& list, const QByteArray& type,
                                   int chosen) {
                for (int s = 0; s < list.size(); ++s)
                    item.chars(itemNo, g.trnoBytes(itemNo))
                        .utf8(trNo8)
                        .utf8(list[s].code8)
                        .utf8(type)
                        .utf8(s == chosen ? yes : no)
                        .utf8(list[s].desc8)
                        .null()
                        .run();
            };
            items(specimens, specimenType, specimen);
            items(treats, treatType, -1);
            items(ctrl, ctrlType, method);
            counts.requestItems += specimens.size() + treats.size() + ctrl.size();
            newest.insert(who, int(requests.size()));
            requests << Request{trNo, papNo, obtained, who, unit};
        }
        counts.requests = size.requests;
    }

    // Results for the older requests, about 7 % with an epithelial abnormality.
    say(QStringLiteral("results"));
    const QVector<CodeRow> limits = readList(db, db::id_pap::table, "ADEQ_LIM");
    const QVector<CodeRow> recom = readList(db, db::id_pap::table, "RECOM");
    const auto recomDesc = [&recom](const QString& code) {
        for (const CodeRow& r : recom)
            if (r.code == code)
                return r.desc;
        return QString();
    };
    QVector<int> abnormalRequests;
    {
        Insert lab(db, db::pap_lab::table,
                   {db::pap_lab::TRAN_NO,           db::pap_lab::TR_NO,
                    db::pap_lab::HOSPITAL_LAB_CODE, db::pap_lab::HOSPITAL_LAB_NAME,
                    db::pap_lab::RECEIVE_DATE,      db::pap_lab::REPORT_DATE,
                    db::pap_lab::ADEQUACY,          db::pap_lab::ADEQUACY_PRESENCE,
                    db::pap_lab::ADEQUACY_REJECT,   db::pap_lab::CATE,
                    db::pap_lab::CATE_DESC,         db::pap_lab::CATE_100,
                    db::pap_lab::CATE_200,          db::pap_lab::CATE_220,
                    db::pap_lab::RECOMMEND,         db::pap_lab::RECOMMEND_DESC,
                    db::pap_lab::CYTO_NO,           db::pap_lab::SCREENER_CODE,
                    db::pap_lab::SCREENER_NAME,     db::pap_lab::CYTO_CODE,
                    db::pap_lab::CYTO_NAME,         db::pap_lab::PATHO_CODE,
                    db::pap_lab::PATHO_NAME,        db::pap_lab::CREATE_DATE,
                    db::pap_lab::LAST_UPDATE});
        const QByteArray yes("Y"), limType("ADEQ_LIM"), cate2Type("CATE_2");
        Insert sub(db, db::pap_lab_sub::table,
                   {db::pap_lab_sub::TRAN_NO, db::pap_lab_sub::TR_NO, db::pap_lab_sub::CATE_SUB,
                    db::pap_lab_sub::CATE_TYPE, db::pap_lab_sub::SELECT_FLAG,
                    db::pap_lab_sub::CATE_OTHER});
        const int n = int(findings.size());
        for (int i = 0; i < n; ++i) {
            const Request& r = requests[i];
            const Finding& f = findings[i];
            const QDate& received = f.received;
            const QDate& reported = f.reported;
            const bool satisfactory = f.satisfactory;
            const QString& cate = f.cate;
            const QString chosenItem = f.item ? f.item->code : QString();
            QString cateDesc, recommend;
            // Items of the chosen category's group; the finding's one is ticked.
            const QVector<const CodeRow*> group = itemsOf(cate);
            if (cate == QLatin1String("100")) {
                cateDesc = QStringLiteral("Negative for Intraepithelial Lesion or Malignancy");
                recommend = chosenItem.startsWith(QLatin1String("10")) ? QStringLiteral("3")
                                                                       : QStringLiteral("5");
            } else if (cate == QLatin1String("200")) {
                cateDesc = QStringLiteral("Epithelial cell abnormalities");
                recommend =
                    chosenItem == QLatin1String("211") ? QStringLiteral("1") : QStringLiteral("4");
                abnormalRequests << i;
            } else if (cate == QLatin1String("300")) {
                cateDesc = QStringLiteral("Other malignant neoplasms");
                recommend = QStringLiteral("4");
                abnormalRequests << i;
            } else {
                recommend = QStringLiteral("2");
            }
            const bool glandular =
                chosenItem.startsWith(QLatin1Char('2')) && chosenItem >= QLatin1String("261");
            const CodeRow& screener = screeners[g.uniform(0, int(screeners.size()) - 1)];
            const CodeRow& cyto = cytos[g.uniform(0, int(cytos.size()) - 1)];
            const CodeRow& patho = pathos[g.uniform(0, int(pathos.size()) - 1)];
            const bool needsPatho = cate == QLatin1String("200") || cate == QLatin1String("300");
            lab.text(g.number(i + 1))
                .text(r.trNo)
                .text(kOrg)
                .text(kOrgTitle + QLatin1Char(' ') + kOrgName)
                .date(received)
                .date(reported)
                .text(satisfactory ? QStringLiteral("010") : QStringLiteral("030"))
                .text(satisfactory
                          ? (g.chance(0.85) ? QStringLiteral("011") : QStringLiteral("012"))
                          : QString())
                .text(satisfactory
                          ? QString()
                          : (g.chance(0.5) ? QStringLiteral("031") : QStringLiteral("032")))
                .text(cate)
                .text(cateDesc)
                .text(cate == QLatin1String("100") ? chosenItem : QString())
                .text(cate == QLatin1String("200") && !glandular ? QStringLiteral("Y") : QString())
                .text(glandular ? QStringLiteral("Y") : QString())
                .text(recommend)
                .text(recomDesc(recommend))
                .text(QString::number(i + 1))
                .text(screener.code)
                .text(screener.desc)
                .text(cyto.code)
                .text(cyto.desc)
                .text(needsPatho ? patho.code : QString())
                .text(needsPatho ? patho.desc : QString())
                .stamp(reported, g.uniform(0, 480))
                .stamp(reported, g.uniform(0, 480))
                .run();
            const int limit =
                satisfactory && g.chance(0.1) ? g.uniform(0, int(limits.size()) - 1) : -1;
            const QByteArray trNo8 = r.trNo.toUtf8();
            const QByteArray chosen8 = chosenItem.toUtf8();
            char itemNo[32];
            for (int s = 0; s < limits.size(); ++s)
                sub.chars(itemNo, g.trnoBytes(itemNo))
                    .utf8(trNo8)
                    .utf8(limits[s].code8)
                    .utf8(limType)
                    .utf8(s == limit ? yes : QByteArray())
                    .null()
                    .run();
            for (const CodeRow* c : group)
                sub.chars(itemNo, g.trnoBytes(itemNo))
                    .utf8(trNo8)
                    .utf8(c->code8)
                    .utf8(cate2Type)
                    .utf8(c->code8 == chosen8 ? yes : QByteArray())
                    .null()
                    .run();
            counts.resultItems += limits.size() + group.size();
        }
        counts.results = n;
        counts.abnormal = abnormalRequests.size();
    }

    // VIA screenings of women of the target ages.
    say(QStringLiteral("VIA"));
    {
        QStringList cols = kPersonColumns;
        cols << db::via_tran::TR_NO << db::via_tran::TR_DATE << db::via_tran::VIA_NO
             << db::via_tran::HOSPITAL_CODE << db::via_tran::HOSPITAL_NAME << db::via_tran::AGE
             << db::via_tran::ADDRESS << db::via_tran::MOO_NO << db::via_tran::AREA_CODE
             << db::via_tran::PERFORM_CODE << db::via_tran::PERFORM_NAME
             << db::via_tran::PERFORM_POS << db::via_tran::VIA_STATUS << db::via_tran::PV_RESULT
             << db::via_tran::SCJ_SEEN << db::via_tran::DBT_CANCER << db::via_tran::VIA_RESULT
             << db::via_tran::VIA_SUM << db::via_tran::CRYO_STATE << db::via_tran::PAP_OF_VIA
             << db::via_tran::CREATE_DATE << db::via_tran::LAST_UPDATE;
        Insert via(db, db::via_tran::table, cols);
        for (int i = 1; i <= size.via && !women.isEmpty(); ++i) {
            const Person& p = women[g.uniform(0, int(women.size()) - 1)];
            const QDate day = g.dayBetween(kFirstDay, kLastDay);
            const bool positive = g.chance(0.05);
            const int unit = g.uniform(0, localUnits - 1);
            const CodeRow& performer = performers[g.uniform(0, int(performers.size()) - 1)];
            bindPerson(via, p);
            via.text(g.trno())
                .date(day)
                .text(QString::number(i))
                .text(units[unit].code)
                .text(units[unit].title + QLatin1Char(' ') + units[unit].name)
                .integer(day.year() - p.birthYearCE)
                .text(p.address)
                .text(p.moo)
                .text(p.area)
                .text(performer.code)
                .text(performer.desc)
                .text(performer.parent)
                .text(g.chance(0.7) ? QStringLiteral("1") : QStringLiteral("2"))
                .text(QStringLiteral("1"))
                .text(g.chance(0.8) ? QStringLiteral("1") : QStringLiteral("2"))
                .text(QStringLiteral("1"))
                .text(positive ? QStringLiteral("2") : QStringLiteral("1"))
                .text(positive ? (g.chance(0.7) ? QStringLiteral("2") : QStringLiteral("3"))
                               : QStringLiteral("1"))
                .text(positive ? QStringLiteral("2") : QString())
                .text(QStringLiteral("3"))
                .stamp(day, g.uniform(0, 480))
                .stamp(day, g.uniform(0, 480))
                .run();
        }
        counts.via = size.via;
    }

    // Referrals and follow-up activities of women with abnormal results.
    say(QStringLiteral("referrals and activities"));
    {
        const QVector<CodeRow> refReasons = readList(db, db::id_setup::table, "REF_RS");
        const QVector<CodeRow> patents = readList(db, db::id_setup::table, "PATENT");
        const QVector<CodeRow> fu = readList(db, db::id_setup::table, "TREAT_FU");
        const QVector<CodeRow> results = readList(db, db::id_setup::table, "RESULT");
        const QVector<CodeRow> icd = readList(db, db::id_setup::table, "ICD");
        QStringList rcols = kPersonColumns;
        rcols << db::refer_tran::TR_NO << db::refer_tran::HOSPITAL_CODE
              << db::refer_tran::HOSPITAL_NAME << db::refer_tran::TR_DATE << db::refer_tran::HN_NO
              << db::refer_tran::AGE << db::refer_tran::REFER_TO_HOS
              << db::refer_tran::REFER_TO_HOS_NAME << db::refer_tran::REASON_CODE
              << db::refer_tran::REASON_NAME << db::refer_tran::PATENT_CODE
              << db::refer_tran::PATENT_NAME << db::refer_tran::CREATE_DATE
              << db::refer_tran::LAST_UPDATE;
        Insert refer(db, db::refer_tran::table, rcols);
        QStringList acols = kPersonColumns;
        acols << db::pap_activity::TR_NO << db::pap_activity::HOSPITAL_CODE
              << db::pap_activity::HOSPITAL_NAME << db::pap_activity::TR_DATE
              << db::pap_activity::HN_NO << db::pap_activity::AGE << db::pap_activity::HOS_FLAG
              << db::pap_activity::FU_HOSPITAL_CODE << db::pap_activity::FU_HOSPITAL_NAME
              << db::pap_activity::RESULT_CODE << db::pap_activity::RESULT_CODE_NAME
              << db::pap_activity::ICD_CODE << db::pap_activity::ICD_NAME
              << db::pap_activity::CREATE_DATE << db::pap_activity::LAST_UPDATE;
        Insert activity(db, db::pap_activity::table, acols);
        Insert item(
            db, db::pap_tr::table,
            {db::pap_tr::TRAN_NO, db::pap_tr::TR_NO, db::pap_tr::TR_CODE, db::pap_tr::TR_TYPE,
             db::pap_tr::SELECT_FLAG, db::pap_tr::TR_DETAIL, db::pap_tr::TR_NOTE});
        const Unit& target = units[2];
        for (int i = 0; i < size.referrals && !abnormalRequests.isEmpty(); ++i) {
            const Request& r = requests[abnormalRequests[i % abnormalRequests.size()]];
            const QDate day = r.obtained.addDays(g.uniform(20, 40));
            const CodeRow& reason = refReasons[0];
            const CodeRow& patent = patents[g.uniform(0, int(patents.size()) - 1)];
            bindPerson(refer, *r.who);
            refer.text(g.trno())
                .text(kOrg)
                .text(kOrgTitle + QLatin1Char(' ') + kOrgName)
                .date(day)
                .text(QString::number(g.uniform(10000, 999999)))
                .integer(day.year() - r.who->birthYearCE)
                .text(target.code)
                .text(target.title + QLatin1Char(' ') + target.name)
                .text(reason.code)
                .text(reason.desc)
                .text(patent.code)
                .text(patent.desc)
                .stamp(day, 60)
                .stamp(day, 60)
                .run();
        }
        counts.referrals =
            qMin<qint64>(size.referrals, abnormalRequests.isEmpty() ? 0 : size.referrals);
        for (int i = 0; i < size.activities && !abnormalRequests.isEmpty(); ++i) {
            const Request& r = requests[abnormalRequests[(i * 7) % abnormalRequests.size()]];
            const QDate day = r.obtained.addDays(g.uniform(30, 90));
            const CodeRow& result = results[g.uniform(0, int(results.size()) - 1)];
            const CodeRow& diag = icd[g.uniform(0, int(icd.size()) - 1)];
            const QString trNo = g.trno();
            bindPerson(activity, *r.who);
            activity.text(trNo)
                .text(kOrg)
                .text(kOrgTitle + QLatin1Char(' ') + kOrgName)
                .date(day)
                .text(QString::number(g.uniform(10000, 999999)))
                .integer(day.year() - r.who->birthYearCE)
                .text(QStringLiteral("H"))
                .text(target.code)
                .text(target.title + QLatin1Char(' ') + target.name)
                .text(result.code)
                .text(result.desc)
                .text(diag.code)
                .text(diag.desc)
                .stamp(day, 90)
                .stamp(day, 90)
                .run();
            const CodeRow& method = fu[g.uniform(0, int(fu.size()) - 1)];
            item.text(g.trno())
                .text(trNo)
                .text(method.code)
                .text(QStringLiteral("FU"))
                .text(method.parent)
                .text(method.desc)
                .null()
                .run();
        }
        counts.activities = abnormalRequests.isEmpty() ? 0 : size.activities;
    }

    // The site's settings row with its counters past every number handed out.
    Insert init(db, db::pap_init::table,
                {db::pap_init::INIT_ID, db::pap_init::ORG_CODE, db::pap_init::ORG_NAME,
                 db::pap_init::ORG_TITLE, db::pap_init::AREA_CODE, db::pap_init::MACHINE_NO,
                 db::pap_init::ORG_CW, db::pap_init::ORG_PERFORM, db::pap_init::ORG_LAB,
                 db::pap_init::ORG_VIA, db::pap_init::PAP_NO, db::pap_init::POP_NO,
                 db::pap_init::CYTO_NO, db::pap_init::ACTIVITY_NO});
    const auto counter = [](qint64 n) { return padLeft(QString::number(n), 8, QLatin1Char('0')); };
    init.integer(1)
        .text(kOrg)
        .text(kOrgName)
        .text(kOrgTitle)
        .text(areas[0])
        .text(QStringLiteral("1"))
        .text(QStringLiteral("N"))
        .text(QStringLiteral("Y"))
        .text(QStringLiteral("Y"))
        .text(QStringLiteral("Y"))
        .text(counter(counts.requests))
        .text(counter(counts.women))
        .text(counter(counts.results))
        .text(counter(g.trnoCounter()))
        .run();

    // Sort keys are made once for the whole load, before their indexes.
    say(QStringLiteral("sort keys"));
    SortKeys::registerFunction(db.handle());
    for (const QString& sql : SortKeys::fillStatements(true))
        db.exec(sql.toUtf8().constData());

    say(QStringLiteral("indexes"));
    for (const QByteArray& sql : indexes)
        db.exec(sql.constData());
    say(QStringLiteral("writing"));
    db.exec("COMMIT");
    db.exec("ANALYZE");
    return counts;
}

}  // namespace velmora
