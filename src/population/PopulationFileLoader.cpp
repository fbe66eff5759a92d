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

PopulationLoadPreview PopulationFileLoader::previewBytes(const QByteArray& personBytes,
                                                         const QByteArray& homeBytes,
                                                         const PopulationLoadOptions& options) {
    PopulationLoadPreview p;
    const PipeFile person = readPipeFile(personBytes);
    if (const QStringList missing = missingFields(person, personFields()); !missing.isEmpty()) {
        p.refusedWhole = QStringLiteral("บรรทัดหัวแฟ้ม PERSON ไม่มีช่อง %1  จึงไม่ได้นำเข้าข้อมูล  โปรดตรวจสอบ")
                             .arg(missing.join(QStringLiteral(", ")));
        return p;
    }
    const bool withHomeFile = !homeBytes.trimmed().isEmpty();
    const PipeFile home = withHomeFile ? readPipeFile(homeBytes) : PipeFile();
    if (withHomeFile) {
        if (const QStringList missing = missingFields(home, homeFields()); !missing.isEmpty()) {
            p.refusedWhole =
                QStringLiteral("บรรทัดหัวแฟ้ม HOME ไม่มีช่อง %1  จึงไม่ได้นำเข้าข้อมูล  โปรดตรวจสอบ")
                    .arg(missing.join(QStringLiteral(", ")));
            return p;
        }
    }
    // A HOME row by its unit and HID (a merged export carries several units' houses).
    const bool byUnit = person.position.contains(QStringLiteral("HOSPCODE")) &&
                        home.position.contains(QStringLiteral("HOSPCODE"));
    const auto homeKey = [&](const PipeFile& f, const PipeFile::Line& l) {
        const QString hid = l.fields[f.position.value(QStringLiteral("HID"))];
        return byUnit
                   ? l.fields[f.position.value(QStringLiteral("HOSPCODE"))] + QLatin1Char('|') + hid
                   : hid;
    };
    QHash<QString, int> homes;  // key -> index into home.lines
    for (int i = 0; i < home.lines.size(); ++i)
        if (home.lines[i].fields.size() == home.width)
            homes.insert(homeKey(home, home.lines[i]), i);

    const QSqlDatabase db = m_dm.db();
    // The register's title codes and the table from PRENAME to them.
    QHash<QString, QString> titleNames;
    {
        SqlQuery q(db,
                   QStringLiteral("SELECT ID_CODE, ID_DESC FROM id_setup WHERE ID_TYPE = 'TITLE'"));
        q.exec();
        while (q.next())
            titleNames.insert(q.value(0).toString(), q.value(1).toString());
    }
    QHash<QString, QString> prenameTitle;
    {
        QFile table(QStringLiteral(":/data/prename_title.csv"));
        if (!table.open(QIODevice::ReadOnly))
            throw FileError(QStringLiteral("missing built-in file prename_title.csv"));
        const QVector<CsvRecord> rows = readCsv(QString::fromUtf8(table.readAll()));
        for (qsizetype r = 1; r < rows.size(); ++r)
            if (rows[r].fields.size() >= 3)
                prenameTitle.insert(rows[r].fields[0], rows[r].fields[2]);
    }
    // Target ages: a woman is taken when her age this year or in one of the next five falls in
    // a Pap smear age group, both ends included as the reports count them.
    QVector<QPair<int, int>> bands;
    {
        SqlQuery q(db, QStringLiteral("SELECT FROM_AGE, TO_AGE FROM pap_age WHERE TR_TYPE = ?"));
        q.bind(QStringLiteral("PAP")).exec();
        while (q.next())
            bands.push_back({q.value(0).toInt(), q.value(1).toInt()});
    }
    const QDate today = Clock::today();
    const int thisYear = today.year();
    const auto targetAge = [&](int age) {
        for (int k = 0; k <= 5; ++k)
            for (const auto& [from, to] : bands)
                if (age + k >= from && age + k <= to)
                    return true;
        return false;
    };

    // The register by national ID (the first row by POP_NO when an ID is there twice).
    QHash<QString, StoredWoman> stored;
    {
        QStringList columns = popColumnNames();
        SqlQuery q(db, QStringLiteral("SELECT POP_NO, ID_NO, LAST_UPDATE, CREATE_DATE, %1 FROM "
                                      "pop_tran WHERE ID_NO IS NOT NULL ORDER BY POP_NO")
                           .arg(columns.join(QStringLiteral(", "))));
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
    }

    const auto list = [&](QVector<ListedPerson>& rows, ListedPerson row) {
        if (rows.size() < options.listed)
            rows.push_back(std::move(row));
    };
    // Field positions, looked up once.
    const auto pos = [](const PipeFile& file, const char* name) {
        return file.position.value(QLatin1String(name), -1);
    };
    const int pCid = pos(person, "CID");
    const int pName = pos(person, db::id_hospital::NAME.name);
    const int pLastName = pos(person, "LNAME");
    const int pSex = pos(person, "SEX");
    const int pTypearea = pos(person, "TYPEAREA");
    const int pDischarge = pos(person, "DISCHARGE");
    const int pBirth = pos(person, "BIRTH");
    const int pTelephone = pos(person, "TELEPHONE");
    const int pMobile = pos(person, "MOBILE");
    const int pPrename = pos(person, "PRENAME");
    const int pDupdate = pos(person, "D_UPDATE");
    const int hHouse = pos(home, "HOUSE");
    const int hVillage = pos(home, "VILLAGE");
    const int hChangwat = pos(home, db::id_area::CHANGWAT.name);
    const int hAmpur = pos(home, "AMPUR");
    const int hTambon = pos(home, "TAMBON");
    QHash<QString, int> seenOnLine;
    const QString dischargedNot = QStringLiteral("9");
    for (const PipeFile::Line& l : person.lines) {
        ++p.persons;
        const auto skip = [&](PersonSkip reason, const QString& id, const QString& name,
                              const QString& detail = {}) {
            ++p.skipped[int(reason)];
            list(p.skippedRows[int(reason)],
                 {l.line, id, name, detail.isEmpty() ? personSkipText(reason) : detail});
        };
        if (l.fields.size() != person.width) {
            skip(PersonSkip::BadLine, {}, {},
                 QStringLiteral("มี %1 ช่อง แต่บรรทัดหัวแฟ้มมี %2 ช่อง")
                     .arg(l.fields.size())
                     .arg(person.width));
            continue;
        }
        const auto at = [&](int i) { return i < 0 ? QString() : l.fields[i]; };
        const QString id = at(pCid);
        const QString first = at(pName), last = at(pLastName);
        const QString shown = first + QLatin1Char(' ') + last;
        if (at(pSex) != QLatin1String("2")) {
            skip(PersonSkip::NotWoman, id, shown);
            continue;
        }
        const QString typeArea = at(pTypearea);
        if (typeArea != QLatin1String("1") && typeArea != QLatin1String("3")) {
            skip(PersonSkip::NotInArea, id, shown,
                 QStringLiteral("%1 (TYPEAREA %2)")
                     .arg(personSkipText(PersonSkip::NotInArea), typeArea));
            continue;
        }
        const QString discharge = at(pDischarge);
        if (!discharge.isEmpty() && discharge != dischargedNot) {
            skip(PersonSkip::Discharged, id, shown,
                 QStringLiteral("%1 (DISCHARGE %2)")
                     .arg(personSkipText(PersonSkip::Discharged), discharge));
            continue;
        }
        if (!isValidNationalId(id)) {
            skip(PersonSkip::BadId, id, shown);
            continue;
        }
        if (const auto seen = seenOnLine.constFind(id); seen != seenOnLine.cend()) {
            skip(PersonSkip::DuplicateId, id, shown,
                 QStringLiteral("เลขประจำตัวประชาชนซ้ำกับบรรทัด %1").arg(*seen));
            continue;
        }
        seenOnLine.insert(id, l.line);
        if (first.isEmpty() || last.isEmpty()) {
            skip(PersonSkip::NoName, id, shown);
            continue;
        }
        // BIRTH: yyyyMMdd, Christian era; "0000" for an unknown day and month keeps the year.
        const QString birth = at(pBirth);
        QDate birthDate;
        int birthYear = 0;
        if (birth.size() == 8 && birth.mid(4) == QLatin1String("0000")) {
            bool number = false;
            birthYear = birth.left(4).toInt(&number);
            if (!number)
                birthYear = 0;
        } else {
            birthDate = QDate::fromString(birth, QStringLiteral("yyyyMMdd"));
            if (birthDate.isValid())
                birthYear = birthDate.year();
        }
        if (birthYear < 1800 || birthYear > thisYear) {
            skip(PersonSkip::NoBirthDate, id, shown,
                 QStringLiteral("%1 (BIRTH %2)")
                     .arg(personSkipText(PersonSkip::NoBirthDate), birth));
            continue;
        }
        const int age = yearsSinceBirthYear(birthYear, today);

        PopValues v;
        // The house telephone, else the mobile; one that the register cannot hold is left out
        // rather than the woman.
        QString tel = at(pTelephone);
        if (tel.isEmpty() || tel.size() > kTelWidth)
            tel = at(pMobile);
        if (tel.size() > kTelWidth)
            tel.clear();
        QString prename = at(pPrename);
        if (!prename.isEmpty() && prename.size() < 3 &&
            std::all_of(prename.begin(), prename.end(), [](QChar c) { return c.isDigit(); }))
            prename = padLeft(prename, 3, QLatin1Char('0'));
        const QString titleCode = prenameTitle.value(prename);
        const bool titleKnown = !titleCode.isEmpty() && titleNames.contains(titleCode);
        v[TitleCode] = titleKnown ? titleCode : QString();
        v[TitleName] = titleKnown ? titleNames.value(titleCode) : QString();
        v[FirstName] = first;
        v[LastName] = last;
        const QString day = birthDate.isValid() ? QString::number(birthDate.day()) : QString();
        const QString month = birthDate.isValid() ? QString::number(birthDate.month()) : QString();
        const QString yearBe = QString::number(birthYear + 543);
        v[BirthDate] = birthDate.isValid() ? birthDate.toString(Qt::ISODate) : QString();
        v[BirthDay] = day;
        v[BirthMonth] = month;
        v[BirthYear] = yearBe;
        v[BirthString] = birthDateText(day, month, yearBe);
        v[Age] = age;
        v[TelNo] = tel;
        const auto h = homes.constFind(homeKey(person, l));
        const bool hasHome = h != homes.cend();
        if (hasHome) {
            const PipeFile::Line& hl = home.lines[*h];
            v[Address] = hl.fields[hHouse];
            v[MooNo] = mooText(hl.fields[hVillage]);
            v[AreaCode] = areaCode(hl.fields[hChangwat], hl.fields[hAmpur], hl.fields[hTambon]);
            // TYPEAREA 1: her house registration is this house; 3: it is outside the area and
            // not known here.
            if (typeArea == QLatin1String("1")) {
                v[LawAddress] = v[Address];
                v[LawMooNo] = v[MooNo];
                v[LawAreaCode] = v[AreaCode];
            }
        }
        for (int c = 0; c < kPopColumnCount; ++c)
            if (!v[c].isValid())
                v[c] = QString();
        if (first.size() > kNameWidth || last.size() > kNameWidth ||
            v[Address].toString().size() > kAddressWidth) {
            skip(PersonSkip::TooLong, id, shown);
            continue;
        }
        if (!options.allAges && !targetAge(age)) {
            skip(PersonSkip::OutsideAges, id, shown,
                 QStringLiteral("%1 (อายุ %2 ปี)")
                     .arg(personSkipText(PersonSkip::OutsideAges))
                     .arg(age));
            continue;
        }
        const bool controlsDropped =
            l.controlsDropped || (hasHome && home.lines[*h].controlsDropped);
        // The notes count what is written, not what the file lacked: a typed title or address
        // that the file leaves as it is was not lost.
        const auto written = [&](const PopValues& w) {
            if (w[TitleCode].toString().isEmpty())
                ++p.unknownTitle;
            if (w[Address].toString().isEmpty())
                ++p.withoutHome;
            if (controlsDropped)
                ++p.controlsDropped;
        };

        const auto held = stored.constFind(id);
        if (held == stored.cend()) {
            written(v);
            list(p.addedRows, {l.line, id, fullName(v), {}});
            p.added.push_back({l.line, id, std::move(v)});
            continue;
        }
        // In the register: the file's non-empty values replace the stored ones only when the
        // file was updated after the register's row was last saved.
        const QDateTime fileTime = fileUpdateTime(at(pDupdate));
        const bool newer =
            fileTime.isValid() && (!held->changed.isValid() || fileTime > held->changed);
        WomanUpdate u{l.line, id, held->popNo, held->values, {}};
        if (newer) {
            const auto change = [&](int c, const QVariant& value) {
                if (value.toString() == held->values[c].toString())
                    return;
                u.changes << QStringLiteral("%1: %2 → %3")
                                 .arg(popColumnNames()[c], shownValue(held->values[c]),
                                      shownValue(value));
                u.values[c] = value;
            };
            for (int c = 0; c < kPopColumnCount; ++c) {
                const bool birth = c >= BirthDate && c <= Age;
                if (!birth && !v[c].toString().isEmpty())
                    change(c, v[c]);
            }
            // The birth date is one value kept in five columns, taken from the file as a whole:
            // a whole date replaces the stored one; a year alone replaces only a stored year
            // alone, never a typed day and month, which say more than it. BIRTH_STRING is
            // written from the day, month and year kept, so it always tells the same date (and
            // a row that disagrees with itself is set right).
            const bool fileDay = !v[BirthDate].toString().isEmpty();
            const bool typedDay = !held->values[BirthDay].toString().isEmpty() ||
                                  !held->values[BirthMonth].toString().isEmpty();
            if (fileDay || !typedDay)
                for (const int c : {BirthDate, BirthDay, BirthMonth, BirthYear})
                    change(c, v[c]);
            change(BirthString,
                   birthDateText(u.values[BirthDay].toString(), u.values[BirthMonth].toString(),
                                 u.values[BirthYear].toString()));
            if (u.values[BirthYear] != held->values[BirthYear])
                u.values[Age] = age;
        }
        if (u.changes.isEmpty()) {
            ++p.unchanged;
            list(p.unchangedRows, {l.line, id, fullName(held->values),
                                   newer ? QString() : QStringLiteral("ข้อมูลในทะเบียนใหม่กว่าแฟ้ม")});
            continue;
        }
        written(u.values);
        list(p.updatedRows, {l.line, id, fullName(u.values), u.changes.join(QStringLiteral(", "))});
        p.updated.push_back(std::move(u));
    }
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
