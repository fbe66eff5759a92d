#include "PopulationFileLoader.h"

#include "platform/BulkTableWriter.h"
#include "platform/Clock.h"
#include "platform/Cp874.h"
#include "platform/CsvReader.h"
#include "platform/Errors.h"
#include "platform/SortKeys.h"
#include "platform/SqlQuery.h"
#include "platform/TextUtil.h"
#include "platform/ThaiCalendar.h"
#include "platform/Transaction.h"
#include "records/DataModule.h"
#include "records/Schema.h"

#include <QFile>
#include <QSet>
#include <algorithm>
#include <optional>

namespace velmora {

namespace pop = db::pop_tran;

namespace {

// The register's widths of the texts the files fill (pop_tran).
constexpr int kNameWidth = 40, kAddressWidth = 60, kTelWidth = 30;

// A pipe-separated file of the export: its header names and its data lines.
struct PipeFile {
    QHash<QString, int> position;  // field name (upper case) -> index
    int width = 0;                 // fields of the header
    struct Line {
        int line;
        QStringList fields;
        bool controlsDropped = false;
    };
    QVector<Line> lines;

    QString field(const Line& l, const QString& name) const {
        const int i = position.value(name, -1);
        return i < 0 ? QString() : l.fields[i];
    }
};

QString unquoted(QString s) {
    s = s.trimmed();
    if (s.size() >= 2 && s.front() == QLatin1Char('"') && s.back() == QLatin1Char('"'))
        s = s.mid(1, s.size() - 2).trimmed();
    return s;
}

// A control character (the NUL padding of a fixed-width export, a stray carriage return, an
// escape) is never part of a name, a house number or a code: it is dropped, and a tab read as
// the blank it stands for, so that the woman is loaded as the export shows her. Refusing her
// instead would leave her out of the screening lists for a character nobody can see, and the
// export is not the user's to mend. Returns whether the line held any.
bool dropControls(QString& line) {
    const auto isControl = [](QChar c) { return c.category() == QChar::Other_Control; };
    if (std::none_of(line.cbegin(), line.cend(), isControl))
        return false;
    QString kept;
    kept.reserve(line.size());
    for (const QChar c : line)
        if (c == QLatin1Char('\t'))
            kept += QLatin1Char(' ');
        else if (!isControl(c))
            kept += c;
    line = kept;
    return true;
}

PipeFile readPipeFile(const QByteArray& bytes) {
    PipeFile f;
    const QString text = decodeUtf8OrCp874(bytes);
    const QStringList lines = text.split(QLatin1Char('\n'));
    bool header = true;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (header && line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        const bool controlsDropped = dropControls(line);
        if (line.trimmed().isEmpty())
            continue;
        QStringList fields = line.split(QLatin1Char('|'));
        for (QString& field : fields)
            field = unquoted(field);
        if (header) {
            header = false;
            f.width = int(fields.size());
            for (int c = 0; c < fields.size(); ++c)
                f.position.insert(fields[c].toUpper(), c);
            continue;
        }
        f.lines.push_back({int(i + 1), fields, controlsDropped});
    }
    return f;
}

QByteArray readWhole(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("เปิดแฟ้ม %1 ไม่ได้: %2").arg(path, file.errorString()));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw FileError(QStringLiteral("อ่านแฟ้ม %1 ไม่ได้: %2").arg(path, file.errorString()));
    return bytes;
}

QStringList missingFields(const PipeFile& f, const QStringList& needed) {
    QStringList missing;
    for (const QString& n : needed)
        if (!f.position.contains(n))
            missing << n;
    return missing;
}

// "03" -> "3", "00" -> "": moo 0 is a house outside any village.
QString mooText(const QString& village) {
    bool number = false;
    const int n = village.toInt(&number);
    if (!number)
        return village.left(2);
    return n > 0 && n < 100 ? QString::number(n) : QString();
}

// CHANGWAT, AMPUR and TAMBON of HOME, two digits each.
QString areaCode(const QString& changwat, const QString& ampur, const QString& tambon) {
    const auto two = [](const QString& s) { return padLeft(s, 2, QLatin1Char('0')); };
    if (changwat.isEmpty() || ampur.isEmpty() || tambon.isEmpty())
        return {};
    const QString code = two(changwat) + two(ampur) + two(tambon);
    for (const QChar c : code)
        if (!c.isDigit())
            return {};
    return code;
}

// D_UPDATE: yyyyMMddHHmmss in the Christian era (a bare yyyyMMdd is taken as its midnight).
QDateTime fileUpdateTime(const QString& s) {
    if (s.size() >= 14) {
        const QDateTime t = QDateTime::fromString(s.left(14), QStringLiteral("yyyyMMddHHmmss"));
        if (t.isValid())
            return t;
    }
    const QDate d = QDate::fromString(s.left(8), QStringLiteral("yyyyMMdd"));
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

QString shownValue(const QVariant& v) {
    const QString s = v.toString();
    return s.isEmpty() ? QStringLiteral("(ว่าง)") : s;
}

QString fullName(const PopValues& v) {
    return v[TitleName].toString() + v[FirstName].toString() + QLatin1Char(' ') +
           v[LastName].toString();
}

// A stored pop_tran row in the form of the file's values.
struct StoredWoman {
    QString popNo;
    PopValues values;
    QDateTime changed;  // LAST_UPDATE, else CREATE_DATE
};

}  // namespace

QString personSkipText(PersonSkip reason) {
    switch (reason) {
        case PersonSkip::BadLine:
            return QStringLiteral("จำนวนช่องไม่ตรงกับบรรทัดหัวแฟ้ม");
        case PersonSkip::NotWoman:
            return QStringLiteral("ไม่ใช่เพศหญิง");
        case PersonSkip::NotInArea:
            return QStringLiteral("ไม่ได้อาศัยอยู่ในเขตรับผิดชอบ");
        case PersonSkip::Discharged:
            return QStringLiteral("จำหน่ายแล้ว (ตาย ย้าย หรือสาบสูญ)");
        case PersonSkip::BadId:
            return QStringLiteral("เลขประจำตัวประชาชนไม่ถูกต้อง");
        case PersonSkip::DuplicateId:
            return QStringLiteral("เลขประจำตัวประชาชนซ้ำในแฟ้ม");
        case PersonSkip::NoName:
            return QStringLiteral("ไม่มีชื่อหรือนามสกุล");
        case PersonSkip::NoBirthDate:
            return QStringLiteral("วันเกิดไม่ถูกต้อง");
        case PersonSkip::TooLong:
            return QStringLiteral("ข้อมูลยาวเกินช่องของทะเบียน");
        case PersonSkip::OutsideAges:
            return QStringLiteral("ไม่อยู่ในกลุ่มอายุเป้าหมาย");
    }
    return {};
}

const QStringList& popColumnNames() {
    static const QStringList names{
        pop::TITLE_CODE, pop::TITLE_NAME,   pop::FIRST_NAME, pop::LAST_NAME,    pop::BIRTH_DATE,
        pop::BIRTH_DAY,  pop::BIRTH_MONTH,  pop::BIRTH_YEAR, pop::BIRTH_STRING, pop::AGE,
        pop::ADDRESS,    pop::MOO_NO,       pop::AREA_CODE,  pop::TEL_NO,       pop::LAW_ADDRESS,
        pop::LAW_MOO_NO, pop::LAW_AREA_CODE};
    return names;
}

// The field names of the 43 files. PERSON's NAME and HOME's CHANGWAT are spelt as the register's
// columns db::id_hospital::NAME and db::id_area::CHANGWAT, and are taken from them.
const QStringList& PopulationFileLoader::personFields() {
    static const QStringList fields{
        QStringLiteral("CID"),   QStringLiteral("HID"),      QStringLiteral("PRENAME"),
        db::id_hospital::NAME,   QStringLiteral("LNAME"),    QStringLiteral("SEX"),
        QStringLiteral("BIRTH"), QStringLiteral("TYPEAREA"), QStringLiteral("DISCHARGE")};
    return fields;
}

const QStringList& PopulationFileLoader::homeFields() {
    static const QStringList fields{QStringLiteral("HID"),     QStringLiteral("HOUSE"),
                                    QStringLiteral("VILLAGE"), QStringLiteral("TAMBON"),
                                    QStringLiteral("AMPUR"),   db::id_area::CHANGWAT};
    return fields;
}

int PopulationLoadPreview::skippedTotal() const {
    int n = 0;
    for (const int s : skipped)
        n += s;
    return n;
}

QString PopulationLoadPreview::summary() const {
    if (!ok())
        return refusedWhole;
    QString out = QStringLiteral(
                      "บุคคลในแฟ้ม %1 คน\nเพิ่มใหม่ %2 คน\nปรับปรุง %3 คน\nไม่เปลี่ยนแปลง %4 คน\n"
                      "ไม่นำเข้า %5 คน")
                      .arg(persons)
                      .arg(added.size())
                      .arg(updated.size())
                      .arg(unchanged)
                      .arg(skippedTotal());
    for (int r = 0; r < kPersonSkipCount; ++r)
        if (skipped[r] > 0)
            out +=
                QStringLiteral("\n    %1 %2 คน").arg(personSkipText(PersonSkip(r))).arg(skipped[r]);
    for (const QString& note : notes())
        out += QLatin1Char('\n') + note;
    return out;
}

QStringList PopulationLoadPreview::notes() const {
    QStringList out;
    if (unknownTitle > 0)
        out << QStringLiteral("ไม่ทราบคำนำหน้าชื่อ %1 คน").arg(unknownTitle);
    if (withoutHome > 0)
        out << QStringLiteral("ไม่มีข้อมูลบ้าน (HOME) %1 คน").arg(withoutHome);
    if (controlsDropped > 0)
        out << QStringLiteral("ตัดอักขระควบคุมออกจากข้อมูล %1 คน").arg(controlsDropped);
    return out;
}

PopulationLoadPreview PopulationFileLoader::preview(const QString& personPath,
                                                    const QString& homePath,
                                                    const PopulationLoadOptions& options) {
    const QByteArray person = readWhole(personPath);
    const QByteArray home = homePath.isEmpty() ? QByteArray() : readWhole(homePath);
    PopulationLoadPreview p = previewBytes(person, home, options);
    if (!homePath.isEmpty() && home.trimmed().isEmpty() && p.ok())
        p.refusedWhole = QStringLiteral("แฟ้ม HOME ไม่มีข้อมูล  โปรดตรวจสอบ");
    return p;
}

namespace {

// The refusal of a file whose header lacks fields the load needs; empty when it has them all.
QString headerRefusal(const PipeFile& f, const QStringList& needed, const QString& fileName) {
    const QStringList missing = missingFields(f, needed);
    if (missing.isEmpty())
        return {};
    return QStringLiteral("บรรทัดหัวแฟ้ม %1 ไม่มีช่อง %2  จึงไม่ได้นำเข้าข้อมูล  โปรดตรวจสอบ")
        .arg(fileName, missing.join(QStringLiteral(", ")));
}

// A HOME row is found by its unit and HID when both files name the unit (a merged export
// carries several units' houses), else by HID alone.
QString homeKey(const PipeFile& f, const PipeFile::Line& l, bool byUnit) {
    const QString hid = l.fields[f.position.value(QStringLiteral("HID"))];
    return byUnit ? l.fields[f.position.value(QStringLiteral("HOSPCODE"))] + QLatin1Char('|') + hid
                  : hid;
}

// What the sorting reads of the register.
struct RegisterView {
    QHash<QString, QString> titleNames;    // the title codes and their names
    QHash<QString, QString> prenameTitle;  // PRENAME -> title code
    QVector<QPair<int, int>> bands;        // the Pap smear age groups
    QHash<QString, StoredWoman> stored;    // by national ID (the first row by POP_NO)
};

QHash<QString, QString> readTitleNames(const QSqlDatabase& db) {
    QHash<QString, QString> names;
    SqlQuery q(db, QStringLiteral("SELECT ID_CODE, ID_DESC FROM id_setup WHERE ID_TYPE = 'TITLE'"));
    q.exec();
    while (q.next())
        names.insert(q.value(0).toString(), q.value(1).toString());
    return names;
}

QHash<QString, QString> readPrenameTable() {
    QFile table(QStringLiteral(":/data/prename_title.csv"));
    if (!table.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("missing built-in file prename_title.csv"));
    QHash<QString, QString> titles;
    const QVector<CsvRecord> rows = readCsv(QString::fromUtf8(table.readAll()));
    for (qsizetype r = 1; r < rows.size(); ++r)
        if (rows[r].fields.size() >= 3)
            titles.insert(rows[r].fields[0], rows[r].fields[2]);
    return titles;
}

QVector<QPair<int, int>> readAgeBands(const QSqlDatabase& db) {
    QVector<QPair<int, int>> bands;
    SqlQuery q(db, QStringLiteral("SELECT FROM_AGE, TO_AGE FROM pap_age WHERE TR_TYPE = ?"));
    q.bind(QStringLiteral("PAP")).exec();
    while (q.next())
        bands.push_back({q.value(0).toInt(), q.value(1).toInt()});
    return bands;
}

QHash<QString, StoredWoman> readStoredWomen(const QSqlDatabase& db) {
    QHash<QString, StoredWoman> stored;
    SqlQuery q(db, QStringLiteral("SELECT POP_NO, ID_NO, LAST_UPDATE, CREATE_DATE, %1 FROM "
                                  "pop_tran WHERE ID_NO IS NOT NULL ORDER BY POP_NO")
                       .arg(popColumnNames().join(QStringLiteral(", "))));
    q.exec();
    while (q.next()) {
        const QString id = q.value(1).toString();
        if (stored.contains(id))
            continue;
        StoredWoman w;
        w.popNo = q.value(0).toString();
        w.changed = dateTimeFromDb(q.value(2));
        if (!w.changed.isValid())
            w.changed = dateTimeFromDb(q.value(3));
        for (int c = 0; c < kPopColumnCount; ++c) {
            const QVariant v = q.value(4 + c);
            if (c == BirthDate)
                w.values[c] = v.isNull() ? QString() : dateFromDb(v).toString(Qt::ISODate);
            else if (c == Age)
                w.values[c] = v.isNull() ? QVariant() : QVariant(v.toInt());
            else
                w.values[c] = v.toString();
        }
        stored.insert(id, std::move(w));
    }
    return stored;
}

RegisterView readRegister(const QSqlDatabase& db) {
    RegisterView r;
    r.titleNames = readTitleNames(db);
    r.prenameTitle = readPrenameTable();
    r.bands = readAgeBands(db);
    r.stored = readStoredWomen(db);
    return r;
}

// A woman is of the target ages when her age this year or in one of the next five falls in a
// Pap smear age group, both ends included as the reports count them.
bool ofTargetAge(int age, const QVector<QPair<int, int>>& bands) {
    for (int k = 0; k <= 5; ++k)
        for (const auto& [from, to] : bands)
            if (age + k >= from && age + k <= to)
                return true;
    return false;
}

// BIRTH: yyyyMMdd, Christian era; "0000" for an unknown day and month keeps the year. The year
// is 0 when the text is neither.
struct FileBirth {
    QDate date;  // invalid when only the year is known
    int year = 0;
};

FileBirth parseBirth(const QString& birth) {
    FileBirth b;
    if (birth.size() == 8 && birth.mid(4) == QLatin1String("0000")) {
        bool number = false;
        b.year = birth.left(4).toInt(&number);
        if (!number)
            b.year = 0;
    } else {
        b.date = QDate::fromString(birth, QStringLiteral("yyyyMMdd"));
        if (b.date.isValid())
            b.year = b.date.year();
    }
    return b;
}

// The file's newer values over the stored ones, each change listed: a non-empty value replaces
// the stored one. The birth date is one value kept in five columns, taken from the file as a
// whole: a whole date replaces the stored one; a year alone replaces only a stored year alone,
// never a typed day and month, which say more than it. BIRTH_STRING is written from the day,
// month and year kept, so it always tells the same date (and a row that disagrees with itself
// is set right).
void takeNewerValues(WomanUpdate& u, const PopValues& held, const PopValues& v, int age) {
    const auto change = [&](int c, const QVariant& value) {
        if (value.toString() == held[c].toString())
            return;
        u.changes << QStringLiteral("%1: %2 → %3")
                         .arg(popColumnNames()[c], shownValue(held[c]), shownValue(value));
        u.values[c] = value;
    };
    for (int c = 0; c < kPopColumnCount; ++c) {
        const bool birth = c >= BirthDate && c <= Age;
        if (!birth && !v[c].toString().isEmpty())
            change(c, v[c]);
    }
    const bool fileDay = !v[BirthDate].toString().isEmpty();
    const bool typedDay =
        !held[BirthDay].toString().isEmpty() || !held[BirthMonth].toString().isEmpty();
    if (fileDay || !typedDay)
        for (const int c : {BirthDate, BirthDay, BirthMonth, BirthYear})
            change(c, v[c]);
    change(BirthString,
           birthDateText(u.values[BirthDay].toString(), u.values[BirthMonth].toString(),
                         u.values[BirthYear].toString()));
    if (u.values[BirthYear] != held[BirthYear])
        u.values[Age] = age;
}

// The field positions of both files, looked up once (-1: the file has no such field).
struct FieldPositions {
    int cid, name, lastName, sex, typeArea, discharge, birth, telephone, mobile, prename, updated;
    int house, village, changwat, ampur, tambon;

    FieldPositions(const PipeFile& person, const PipeFile& home) {
        const auto pos = [](const PipeFile& file, const char* name) {
            return file.position.value(QLatin1String(name), -1);
        };
        cid = pos(person, "CID");
        name = pos(person, db::id_hospital::NAME.name);
        lastName = pos(person, "LNAME");
        sex = pos(person, "SEX");
        typeArea = pos(person, "TYPEAREA");
        discharge = pos(person, "DISCHARGE");
        birth = pos(person, "BIRTH");
        telephone = pos(person, "TELEPHONE");
        mobile = pos(person, "MOBILE");
        prename = pos(person, "PRENAME");
        updated = pos(person, "D_UPDATE");
        house = pos(home, "HOUSE");
        village = pos(home, "VILLAGE");
        changwat = pos(home, db::id_area::CHANGWAT.name);
        ampur = pos(home, "AMPUR");
        tambon = pos(home, "TAMBON");
    }
};

// Sorts the PERSON lines one by one into the preview: a line is skipped at the first check it
// fails, in the order of PersonSkip; the others are new women, updates or unchanged.
class PersonSorter {
public:
    PersonSorter(const PipeFile& person, const PipeFile& home, RegisterView reg,
                 const PopulationLoadOptions& options, PopulationLoadPreview& p)
        : m_person(person),
          m_home(home),
          m_reg(std::move(reg)),
          m_options(options),
          m_p(p),
          m_at(person, home),
          m_byUnit(person.position.contains(QStringLiteral("HOSPCODE")) &&
                   home.position.contains(QStringLiteral("HOSPCODE"))),
          m_today(Clock::today()) {
        for (int i = 0; i < home.lines.size(); ++i)
            if (home.lines[i].fields.size() == home.width)
                m_homes.insert(homeKey(home, home.lines[i], m_byUnit), i);
    }

    void sort(const PipeFile::Line& l);

private:
    // A line whose own fields passed the checks.
    struct Checked {
        QString id, first, last, typeArea;
        FileBirth birth;
        QString shown() const { return first + QLatin1Char(' ') + last; }
    };

    QString at(const PipeFile::Line& l, int i) const { return i < 0 ? QString() : l.fields[i]; }
    std::optional<Checked> check(const PipeFile::Line& l);
    PopValues valuesOf(const PipeFile::Line& l, const Checked& c, int age,
                       const PipeFile::Line* home) const;
    QString telephone(const PipeFile::Line& l) const;
    QString titleCode(const PipeFile::Line& l) const;
    void addNew(const PipeFile::Line& l, const QString& id, PopValues v, bool controlsDropped);
    void compareWithStored(const PipeFile::Line& l, const QString& id, const StoredWoman& held,
                           const PopValues& v, int age, bool controlsDropped);
    void noteWritten(const PopValues& w, bool controlsDropped);
    void skip(const PipeFile::Line& l, PersonSkip reason, const QString& id, const QString& name,
              const QString& detail = {});
    void list(QVector<ListedPerson>& rows, ListedPerson row) const {
        if (rows.size() < m_options.listed)
            rows.push_back(std::move(row));
    }

    const PipeFile& m_person;
    const PipeFile& m_home;
    const RegisterView m_reg;
    const PopulationLoadOptions& m_options;
    PopulationLoadPreview& m_p;
    const FieldPositions m_at;
    const bool m_byUnit;
    const QDate m_today;
    QHash<QString, int> m_homes;       // home key -> index into m_home.lines
    QHash<QString, int> m_seenOnLine;  // national ID -> its first line
};

void PersonSorter::sort(const PipeFile::Line& l) {
    ++m_p.persons;
    const std::optional<Checked> c = check(l);
    if (!c)
        return;
    const int age = yearsSinceBirthYear(c->birth.year, m_today);
    const auto h = m_homes.constFind(homeKey(m_person, l, m_byUnit));
    const PipeFile::Line* home = h == m_homes.cend() ? nullptr : &m_home.lines[*h];
    PopValues v = valuesOf(l, *c, age, home);
    if (c->first.size() > kNameWidth || c->last.size() > kNameWidth ||
        v[Address].toString().size() > kAddressWidth) {
        skip(l, PersonSkip::TooLong, c->id, c->shown());
        return;
    }
    if (!m_options.allAges && !ofTargetAge(age, m_reg.bands)) {
        skip(l, PersonSkip::OutsideAges, c->id, c->shown(),
             QStringLiteral("%1 (อายุ %2 ปี)").arg(personSkipText(PersonSkip::OutsideAges)).arg(age));
        return;
    }
    const bool controlsDropped = l.controlsDropped || (home && home->controlsDropped);
    const auto held = m_reg.stored.constFind(c->id);
    if (held == m_reg.stored.cend())
        addNew(l, c->id, std::move(v), controlsDropped);
    else
        compareWithStored(l, c->id, *held, v, age, controlsDropped);
}

std::optional<PersonSorter::Checked> PersonSorter::check(const PipeFile::Line& l) {
    if (l.fields.size() != m_person.width) {
        skip(l, PersonSkip::BadLine, {}, {},
             QStringLiteral("มี %1 ช่อง แต่บรรทัดหัวแฟ้มมี %2 ช่อง")
                 .arg(l.fields.size())
                 .arg(m_person.width));
        return {};
    }
    Checked c{at(l, m_at.cid), at(l, m_at.name), at(l, m_at.lastName), at(l, m_at.typeArea), {}};
    const QString shown = c.shown();
    if (at(l, m_at.sex) != QLatin1String("2")) {
        skip(l, PersonSkip::NotWoman, c.id, shown);
        return {};
    }
    if (c.typeArea != QLatin1String("1") && c.typeArea != QLatin1String("3")) {
        skip(l, PersonSkip::NotInArea, c.id, shown,
             QStringLiteral("%1 (TYPEAREA %2)")
                 .arg(personSkipText(PersonSkip::NotInArea), c.typeArea));
        return {};
    }
    const QString discharge = at(l, m_at.discharge);
    if (!discharge.isEmpty() && discharge != QLatin1String("9")) {  // 9: not discharged
        skip(l, PersonSkip::Discharged, c.id, shown,
             QStringLiteral("%1 (DISCHARGE %2)")
                 .arg(personSkipText(PersonSkip::Discharged), discharge));
        return {};
    }
    if (!isValidNationalId(c.id)) {
        skip(l, PersonSkip::BadId, c.id, shown);
        return {};
    }
    if (const auto seen = m_seenOnLine.constFind(c.id); seen != m_seenOnLine.cend()) {
        skip(l, PersonSkip::DuplicateId, c.id, shown,
             QStringLiteral("เลขประจำตัวประชาชนซ้ำกับบรรทัด %1").arg(*seen));
        return {};
    }
    m_seenOnLine.insert(c.id, l.line);
    if (c.first.isEmpty() || c.last.isEmpty()) {
        skip(l, PersonSkip::NoName, c.id, shown);
        return {};
    }
    const QString birth = at(l, m_at.birth);
    c.birth = parseBirth(birth);
    if (c.birth.year < 1800 || c.birth.year > m_today.year()) {
        skip(l, PersonSkip::NoBirthDate, c.id, shown,
             QStringLiteral("%1 (BIRTH %2)").arg(personSkipText(PersonSkip::NoBirthDate), birth));
        return {};
    }
    return c;
}

// The house telephone, else the mobile; one that the register cannot hold is left out rather
// than the woman.
QString PersonSorter::telephone(const PipeFile::Line& l) const {
    QString tel = at(l, m_at.telephone);
    if (tel.isEmpty() || tel.size() > kTelWidth)
        tel = at(l, m_at.mobile);
    if (tel.size() > kTelWidth)
        tel.clear();
    return tel;
}

// The register's title for PRENAME (a code of up to three digits, "1" read as "001"); empty
// when the table or the register does not know it.
QString PersonSorter::titleCode(const PipeFile::Line& l) const {
    QString prename = at(l, m_at.prename);
    if (!prename.isEmpty() && prename.size() < 3 &&
        std::all_of(prename.begin(), prename.end(), [](QChar c) { return c.isDigit(); }))
        prename = padLeft(prename, 3, QLatin1Char('0'));
    const QString code = m_reg.prenameTitle.value(prename);
    return !code.isEmpty() && m_reg.titleNames.contains(code) ? code : QString();
}

PopValues PersonSorter::valuesOf(const PipeFile::Line& l, const Checked& c, int age,
                                 const PipeFile::Line* home) const {
    PopValues v;
    const QString title = titleCode(l);
    v[TitleCode] = title;
    v[TitleName] = title.isEmpty() ? QString() : m_reg.titleNames.value(title);
    v[FirstName] = c.first;
    v[LastName] = c.last;
    const QDate& birthDate = c.birth.date;
    const QString day = birthDate.isValid() ? QString::number(birthDate.day()) : QString();
    const QString month = birthDate.isValid() ? QString::number(birthDate.month()) : QString();
    const QString yearBe = QString::number(c.birth.year + 543);
    v[BirthDate] = birthDate.isValid() ? birthDate.toString(Qt::ISODate) : QString();
    v[BirthDay] = day;
    v[BirthMonth] = month;
    v[BirthYear] = yearBe;
    v[BirthString] = birthDateText(day, month, yearBe);
    v[Age] = age;
    v[TelNo] = telephone(l);
    if (home) {
        v[Address] = home->fields[m_at.house];
        v[MooNo] = mooText(home->fields[m_at.village]);
        v[AreaCode] = areaCode(home->fields[m_at.changwat], home->fields[m_at.ampur],
                               home->fields[m_at.tambon]);
        // TYPEAREA 1: her house registration is this house; 3: it is outside the area and not
        // known here.
        if (c.typeArea == QLatin1String("1")) {
            v[LawAddress] = v[Address];
            v[LawMooNo] = v[MooNo];
            v[LawAreaCode] = v[AreaCode];
        }
    }
    for (int i = 0; i < kPopColumnCount; ++i)
        if (!v[i].isValid())
            v[i] = QString();
    return v;
}

void PersonSorter::addNew(const PipeFile::Line& l, const QString& id, PopValues v,
                          bool controlsDropped) {
    noteWritten(v, controlsDropped);
    list(m_p.addedRows, {l.line, id, fullName(v), {}});
    m_p.added.push_back({l.line, id, std::move(v)});
}

// In the register: the file's non-empty values replace the stored ones only when the file was
// updated after the register's row was last saved.
void PersonSorter::compareWithStored(const PipeFile::Line& l, const QString& id,
                                     const StoredWoman& held, const PopValues& v, int age,
                                     bool controlsDropped) {
    const QDateTime fileTime = fileUpdateTime(at(l, m_at.updated));
    const bool newer = fileTime.isValid() && (!held.changed.isValid() || fileTime > held.changed);
    WomanUpdate u{l.line, id, held.popNo, held.values, {}};
    if (newer)
        takeNewerValues(u, held.values, v, age);
    if (u.changes.isEmpty()) {
        ++m_p.unchanged;
        list(m_p.unchangedRows, {l.line, id, fullName(held.values),
                                 newer ? QString() : QStringLiteral("ข้อมูลในทะเบียนใหม่กว่าแฟ้ม")});
        return;
    }
    noteWritten(u.values, controlsDropped);
    list(m_p.updatedRows, {l.line, id, fullName(u.values), u.changes.join(QStringLiteral(", "))});
    m_p.updated.push_back(std::move(u));
}

// The notes count what is written, not what the file lacked: a typed title or address that the
// file leaves as it is was not lost.
void PersonSorter::noteWritten(const PopValues& w, bool controlsDropped) {
    if (w[TitleCode].toString().isEmpty())
        ++m_p.unknownTitle;
    if (w[Address].toString().isEmpty())
        ++m_p.withoutHome;
    if (controlsDropped)
        ++m_p.controlsDropped;
}

void PersonSorter::skip(const PipeFile::Line& l, PersonSkip reason, const QString& id,
                        const QString& name, const QString& detail) {
    ++m_p.skipped[int(reason)];
    list(m_p.skippedRows[int(reason)],
         {l.line, id, name, detail.isEmpty() ? personSkipText(reason) : detail});
}

}  // namespace

PopulationLoadPreview PopulationFileLoader::previewBytes(const QByteArray& personBytes,
                                                         const QByteArray& homeBytes,
                                                         const PopulationLoadOptions& options) {
    PopulationLoadPreview p;
    const PipeFile person = readPipeFile(personBytes);
    p.refusedWhole = headerRefusal(person, personFields(), QStringLiteral("PERSON"));
    if (!p.ok())
        return p;
    const bool withHomeFile = !homeBytes.trimmed().isEmpty();
    const PipeFile home = withHomeFile ? readPipeFile(homeBytes) : PipeFile();
    if (withHomeFile) {
        p.refusedWhole = headerRefusal(home, homeFields(), QStringLiteral("HOME"));
        if (!p.ok())
            return p;
    }
    PersonSorter sorter(person, home, readRegister(m_dm.db()), options, p);
    for (const PipeFile::Line& l : person.lines)
        sorter.sort(l);
    return p;
}

PopulationLoadResult PopulationFileLoader::write(const PopulationLoadPreview& preview,
                                                 Progress& progress) {
    PopulationLoadResult result;
    if (!preview.ok() || (preview.added.isEmpty() && preview.updated.isEmpty()))
        return result;
    const QSqlDatabase db = m_dm.db();
    const qint64 total = preview.added.size() + preview.updated.size();
    progress.begin(QStringLiteral("กำลังนำเข้าข้อมูลประชากร"), total);
    const auto toDb = [](int c, const QVariant& v) -> QVariant {
        if (c == BirthDate)
            return dbDate(QDate::fromString(v.toString(), Qt::ISODate));
        if (c == Age)
            return v.isNull() ? QVariant() : QVariant(v.toInt());
        return textOrNull(v.toString());
    };
    const QVariant now = dbDateTime(Clock::now());
    qint64 done = 0;

    Transaction tx(db);
    if (!preview.added.isEmpty()) {
        // A woman typed in (or loaded elsewhere) since the preview would be there twice.
        QSet<QString> stored;
        SqlQuery q(db, QStringLiteral("SELECT ID_NO FROM pop_tran WHERE ID_NO IS NOT NULL"));
        q.exec();
        while (q.next())
            stored.insert(q.value(0).toString());
        for (const NewWoman& w : preview.added)
            if (stored.contains(w.id))
                throw DbError(QStringLiteral(
                                  "เลขประจำตัวประชาชน %1 (บรรทัด %2) ถูกบันทึกในทะเบียนหลังการตรวจสอบแฟ้ม  "
                                  "โปรดตรวจสอบแฟ้มอีกครั้ง")
                                  .arg(w.id)
                                  .arg(w.line));
        const QStringList numbers = m_dm.numbers().nextPopulationNos(int(preview.added.size()));
        QStringList columns{pop::POP_NO, pop::HOSPITAL_CODE, pop::ID_NO, pop::CREATE_DATE,
                            pop::LAST_UPDATE};
        columns += popColumnNames();
        BulkTableWriter writer(db, pop::table, columns);
        const QString site = m_dm.site().orgCode();
        for (qsizetype i = 0; i < preview.added.size(); ++i) {
            const NewWoman& w = preview.added[i];
            QVariantList row{numbers[i], textOrNull(site), w.id, now, now};
            for (int c = 0; c < kPopColumnCount; ++c)
                row << toDb(c, w.values[c]);
            writer.add(row);
            if (!progress.advance(++done))
                return PopulationLoadResult{.cancelled = true};  // the transaction rolls back
        }
        writer.finish();
        SortKeys::afterWrite(db, pop::table);
        result.added = int(writer.written());
    }
    if (!preview.updated.isEmpty()) {
        QStringList sets;
        for (const QString& c : popColumnNames())
            sets << c + QStringLiteral(" = ?");
        sets << QStringLiteral("LAST_UPDATE = ?");
        SqlQuery update(db, QStringLiteral("UPDATE pop_tran SET %1 WHERE POP_NO = ?")
                                .arg(sets.join(QStringLiteral(", "))));
        for (const WomanUpdate& u : preview.updated) {
            int i = 0;
            for (int c = 0; c < kPopColumnCount; ++c)
                update.bindAt(i++, toDb(c, u.values[c]));
            update.bindAt(i++, now);
            update.bindAt(i, u.popNo);
            update.exec();
            ++result.updated;
            if (!progress.advance(++done))
                return PopulationLoadResult{.cancelled = true};
        }
    }
    tx.commit();
    return result;
}

}  // namespace velmora
