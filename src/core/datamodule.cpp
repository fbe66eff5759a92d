#include "datamodule.h"

#include "errors.h"
#include "sqlquery.h"
#include "textutil.h"
#include "thaisort.h"
#include "transaction.h"

#include <algorithm>

namespace velmora {

namespace {

struct CodeQuery {
    const char* name;
    const char* table;
    const char* type;
    const char* filterColumn;  // extra equality test, or nullptr
    const char* filterValue;
    const char* order;
    bool withPosition;  // carries pos_desc
};

// The shared lookups. Lists without an order of their own come in code order.
constexpr CodeQuery kCodeQueries[] = {
    {"qIdTitle", "id_setup", "TITLE", nullptr, nullptr, "ID_CODE", false},
    {"qIdTreat", "id_pap", "TREAT", nullptr, nullptr, "ID_CODE", false},
    {"qIdSpecimen", "id_pap", "SPECIMEN", nullptr, nullptr, "ID_CODE", false},
    {"qIDPerform", "id_setup", "PER_CODE", nullptr, nullptr, "ID_CODE", true},
    {"qidPerPos", "id_setup", "PER_POS", nullptr, nullptr, "ID_DESC_SORT", false},
    {"QIDAdeq", "id_pap", "ADEQ", nullptr, nullptr, "ID_CODE", false},
    {"qidPres", "id_pap", "ADEQ_PRE", nullptr, nullptr, "ID_CODE", false},
    {"qidreject", "id_pap", "ADEQ_REJ", nullptr, nullptr, "ID_CODE", false},
    {"qidlimit", "id_pap", "ADEQ_LIM", nullptr, nullptr, "ID_CODE", false},
    {"qidcate", "id_pap", "CATE", nullptr, nullptr, "ID_CODE", false},
    {"qidcate100", "id_pap", "CATE_2", nullptr, nullptr, "ID_CODE", false},
    {"qidrecom", "id_pap", "RECOM", nullptr, nullptr, "ID_CRITERIA DESC, ID_CODE", false},
    {"qidLab", "id_setup", "LAB_CODE", "ID_LOCK", "1", "ID_DESC_SORT", true},
    {"qidcyto", "id_setup", "LAB_CODE", "ID_LOCK", "2", "ID_DESC_SORT", true},
    {"qidpatho", "id_setup", "LAB_CODE", "ID_LOCK", "3", "ID_DESC_SORT", true},
    {"qidvia_status", "id_pap", "VIA_STATUS", nullptr, nullptr, "ID_CODE", false},
    {"qidvia_sum", "id_pap", "VIA_SUM", nullptr, nullptr, "ID_CODE", false},
    {"qidpv", "id_pap", "PV_RESULT", nullptr, nullptr, "ID_CODE", false},
    {"qidvia", "id_pap", "VIA_RESULT", nullptr, nullptr, "ID_CODE", false},
    {"qidscj", "id_pap", "SCJ_SEEN", nullptr, nullptr, "ID_CODE", false},
    {"qiddbtcancer", "id_pap", "DBT_CANCER", nullptr, nullptr, "ID_CODE", false},
    {"qidcryo", "id_pap", "CRYO_STATE", nullptr, nullptr, "ID_CODE", false},
    {"qidrefer_a", "id_pap", "REFER_A", nullptr, nullptr, "ID_CODE", false},
    {"qidrefer_b", "id_pap", "REFER_B", nullptr, nullptr, "ID_CODE", false},
    {"qidpapofvia", "id_pap", "PAP_OF_VIA", nullptr, nullptr, "ID_CODE", false},
    {"qidctrlch", "id_pap", "CTRL_CH", nullptr, nullptr, "ID_CODE", false},
    {"qidpap_reason", "id_setup", "PAP_REA", nullptr, nullptr, "ID_DESC_SORT", false},
    {"qidrefer_reason", "id_setup", "REF_RS", nullptr, nullptr, "ID_DESC_SORT", false},
    {"qidpatent", "id_setup", "PATENT", nullptr, nullptr, "ID_DESC_SORT", true},
    {"qidtreat_fu", "id_setup", "TREAT_FU", "ID_PARENT", "1", "ID_DESC_SORT", false},
    {"qidtreat2", "id_setup", "TREAT_FU", "ID_PARENT", "2", "ID_DESC_SORT", false},
    {"qidfu", "id_setup", "TREAT_FU", nullptr, nullptr, "ID_DESC_SORT", false},
    {"qidresult", "id_setup", "RESULT", nullptr, nullptr, "ID_DESC_SORT", false},
    {"qidresult_grade", "id_setup", "RES_GRADE", nullptr, nullptr, "ID_DESC_SORT", false},
    {"qidmorpho", "id_setup", "MORPHO", nullptr, nullptr, "ID_DESC_SORT", false},
    {"qidicd", "id_setup", "ICD", nullptr, nullptr, "ID_DESC_SORT", false},
    {"qidntarget_reason", "id_setup", "NTARGET_R", nullptr, nullptr, "ID_CODE", true},
};

const CodeQuery* findQuery(const QString& name) {
    for (const CodeQuery& q : kCodeQueries)
        if (name == QLatin1String(q.name))
            return &q;
    return nullptr;
}

QString readText(const SqlQuery& q, const QString& column) {
    return q.record().indexOf(column) < 0 ? QString() : q.text(column);
}

}  // namespace

Tdm::Tdm(const QSqlDatabase& db) : m_db(db) {}

QVariantMap Tdm::read_init() const {
    SqlQuery q(m_db, QStringLiteral("SELECT * FROM pap_init"));
    q.exec();
    QVariantMap row;
    if (!q.next())
        return row;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        row.insert(rec.fieldName(i).toUpper(), q.value(i));
    return row;
}

void Tdm::write_init(const QVariantMap& values) {
    if (values.isEmpty())
        return;
    Transaction tx(m_db);
    if (scalar(m_db, QStringLiteral("SELECT count(*) FROM pap_init")).toInt() == 0)
        SqlQuery(m_db, QStringLiteral("INSERT INTO pap_init (INIT_ID, MACHINE_NO) VALUES (1, '1')")).exec();
    QStringList sets;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        sets << it.key() + QStringLiteral(" = ?");
    SqlQuery update(m_db, QStringLiteral("UPDATE pap_init SET ") + sets.join(QStringLiteral(", ")));
    for (const QVariant& v : values)
        update.bind(v);
    update.exec();
    tx.commit();
    // Screens read the site values at the moment they need them, so a saved change of the
    // site must reach the copies now, not at the next start. Counter writes leave them alone.
    static const QStringList siteColumns = {QStringLiteral("ORG_CODE"), QStringLiteral("AREA_CODE"),
                                            QStringLiteral("ORG_CW"), QStringLiteral("ORG_NAME"),
                                            QStringLiteral("ORG_TITLE")};
    const QStringList written = values.keys();
    if (std::any_of(written.cbegin(), written.cend(), [](const QString& column) {
            return siteColumns.contains(column, Qt::CaseInsensitive);
        }))
        load_site_values();
}

bool Tdm::is_set_up() const {
    return !read_init().value(QStringLiteral("ORG_CODE")).toString().isEmpty();
}

void Tdm::load_site_values() {
    const QVariantMap row = read_init();
    site_org_code = row.value(QStringLiteral("ORG_CODE")).toString();
    site_area_code = row.value(QStringLiteral("AREA_CODE")).toString();
    site_org_cw = row.value(QStringLiteral("ORG_CW")).toString();
    site_org_name = row.value(QStringLiteral("ORG_NAME")).toString();
    site_org_title = row.value(QStringLiteral("ORG_TITLE")).toString();
}

void Tdm::finish_first_run() {
    load_site_values();
    Transaction tx(m_db);
    const bool present =
        scalar(m_db, QStringLiteral("SELECT count(*) FROM id_hospital_local WHERE CODE = ?"),
               {site_org_code})
            .toInt() > 0;
    if (!present)
        SqlQuery(m_db, QStringLiteral("INSERT INTO id_hospital_local (CODE, NAME, TITLE, AREA) "
                                      "VALUES (?, ?, ?, ?)"))
            .bind(site_org_code)
            .bind(textOrNull(site_org_name))
            .bind(textOrNull(site_org_title))
            .bind(textOrNull(site_area_code))
            .exec();
    tx.commit();
}

const CodeList& Tdm::codes(const QString& queryName) {
    const auto cached = m_codes.constFind(queryName);
    if (cached != m_codes.constEnd())
        return *cached;
    const CodeQuery* def = findQuery(queryName);
    if (!def)
        throw DbError(QStringLiteral("unknown code list %1").arg(queryName));
    QString sql = QStringLiteral("SELECT * FROM %1 WHERE ID_TYPE = ?").arg(QLatin1String(def->table));
    QVariantList values{QString::fromLatin1(def->type)};
    if (def->filterColumn) {
        sql += QStringLiteral(" AND %1 = ?").arg(QLatin1String(def->filterColumn));
        values << QString::fromLatin1(def->filterValue);
    }
    sql += QStringLiteral(" ORDER BY ") + QLatin1String(def->order);
    SqlQuery q(m_db, sql);
    for (const QVariant& v : values)
        q.bind(v);
    q.exec();
    QVector<CodeEntry> rows;
    while (q.next()) {
        CodeEntry e;
        e.type = q.text(QStringLiteral("ID_TYPE"));
        e.code = q.text(QStringLiteral("ID_CODE"));
        e.desc = q.text(QStringLiteral("ID_DESC"));
        e.parent = q.text(QStringLiteral("ID_PARENT"));
        e.full_desc = readText(q, QStringLiteral("FULL_DESC"));
        e.criteria = readText(q, QStringLiteral("ID_CRITERIA"));
        e.other_desc = readText(q, QStringLiteral("ID_OTHER_DESC"));
        e.lock = readText(q, QStringLiteral("ID_LOCK"));
        rows << e;
    }
    if (def->withPosition) {
        const CodeList& positions = codes(QStringLiteral("qidPerPos"));
        for (CodeEntry& e : rows)
            e.pos_desc = positions.desc(e.parent);
    }
    return *m_codes.insert(queryName, CodeList(std::move(rows)));
}

void Tdm::reload_codes() { m_codes.clear(); }

const AreaCache& Tdm::areas() {
    if (!m_areas) {
        m_areas = std::make_unique<AreaCache>();
        m_areas->load(m_db);
    }
    return *m_areas;
}

void Tdm::reload_areas() { m_areas.reset(); }

LocalHospital Tdm::with_shown_names(LocalHospital h, const AreaCache& areas) {
    h.area_cw = h.area.isEmpty() ? QString() : areas.changwat(h.area);
    h.name_cw = h.title + QLatin1Char(' ') + h.name;
    if (!h.area_cw.isEmpty())
        h.name_cw += QStringLiteral(" จ.") + h.area_cw;
    return h;
}

QVector<LocalHospital> Tdm::local_hospitals() {
    const AreaCache& cache = areas();
    QVector<LocalHospital> out;
    SqlQuery q(m_db, QStringLiteral("SELECT CODE, NAME, TITLE, AREA FROM id_hospital_local"));
    q.exec();
    while (q.next()) {
        LocalHospital h{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                        q.value(3).toString(), {}, {}};
        out << with_shown_names(std::move(h), cache);
    }
    sortThai(out, [](const LocalHospital& h) { return h.name; });
    return out;
}

QString Tdm::next_number(const QString& counterColumn, const QStringList& lookups) {
    const QVariantMap row = read_init();
    if (row.isEmpty())
        throw DbError(QStringLiteral("ยังไม่ได้กำหนดข้อมูลเริ่มต้นระบบ"));
    QString counter = row.value(counterColumn.toUpper()).toString();
    const QString machine = row.value(QStringLiteral("MACHINE_NO")).toString();

    std::vector<std::unique_ptr<SqlQuery>> probes;
    for (const QString& sql : lookups)
        probes.push_back(std::make_unique<SqlQuery>(m_db, sql));

    // There are 10^8 counters; past that every number is taken and the search must stop.
    for (qint64 tries = 0; tries < 100'000'000; ++tries) {
        if (counter.isEmpty()) {
            counter = QStringLiteral("00000001");
        } else {
            bool ok = false;
            const qint64 value = counter.trimmed().toLongLong(&ok);
            if (!ok)
                throw ConversionError(
                    QStringLiteral("ตัวนับเลขที่ %1 ใน pap_init ไม่ใช่ตัวเลข: '%2'").arg(counterColumn, counter));
            counter = pad_left(QString::number(value + 1), 8, QLatin1Char('0'));
        }
        const QString candidate = site_org_code + QLatin1Char('-') + machine + QLatin1Char('-') + counter;
        bool taken = false;
        for (const auto& probe : probes) {
            probe->bindAt(0, candidate);
            probe->exec();
            taken = probe->next();
            probe->raw().finish();
            if (taken)
                break;
        }
        if (!taken) {
            write_init({{counterColumn.toUpper(), counter}});
            return candidate;
        }
    }
    throw DbError(QStringLiteral("เลขที่ %1 ถูกใช้หมดแล้ว").arg(counterColumn));
}

QString Tdm::gen_PAPno() {
    return next_number(QStringLiteral("PAP_NO"),
                       {QStringLiteral("SELECT 1 FROM pap_tran WHERE TR_NO = ?")});
}

QString Tdm::gen_CYTOno() {
    return next_number(QStringLiteral("CYTO_NO"),
                       {QStringLiteral("SELECT 1 FROM pap_lab WHERE TRAN_NO = ?")});
}

QString Tdm::gen_PoPno() {
    return next_number(QStringLiteral("POP_NO"),
                       {QStringLiteral("SELECT 1 FROM pop_tran WHERE POP_NO = ?")});
}

QString Tdm::gen_trno() {
    // VIA screenings take their numbers from this counter too, so they are checked as well.
    return next_number(QStringLiteral("ACTIVITY_NO"),
                       {QStringLiteral("SELECT 1 FROM pap_lab_sub WHERE TRAN_NO = ?"),
                        QStringLiteral("SELECT 1 FROM pap_tr WHERE TRAN_NO = ?"),
                        QStringLiteral("SELECT 1 FROM refer_tran WHERE TR_NO = ?"),
                        QStringLiteral("SELECT 1 FROM pap_activity WHERE TR_NO = ?"),
                        QStringLiteral("SELECT 1 FROM via_tran WHERE TR_NO = ?")});
}

QString Tdm::gen_SET_CODE() {
    const QVariantMap row = read_init();
    if (row.isEmpty())
        throw DbError(QStringLiteral("ยังไม่ได้กำหนดข้อมูลเริ่มต้นระบบ"));
    QString counter = row.value(QStringLiteral("SET_CODE")).toString();
    if (counter.isEmpty()) {
        counter = QStringLiteral("0001");
    } else {
        bool ok = false;
        const qint64 value = counter.trimmed().toLongLong(&ok);
        if (!ok)
            throw ConversionError(
                QStringLiteral("ตัวนับเลขที่ SET_CODE ใน pap_init ไม่ใช่ตัวเลข: '%1'").arg(counter));
        counter = pad_left(QString::number(value + 1), 4, QLatin1Char('0'));
    }
    write_init({{QStringLiteral("SET_CODE"), counter}});
    return site_org_code + row.value(QStringLiteral("MACHINE_NO")).toString() + counter;
}

}  // namespace velmora
