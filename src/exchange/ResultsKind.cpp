// Cytology results, sent by the laboratory back to the unit that took the smear, with their
// Bethesda items; the page and the summary show each result's request.
#include "ExchangeKinds.h"
#include "ExportSummary.h"

#include "platform/SqlQuery.h"
#include "platform/TextUtil.h"
#include "records/DataModule.h"
#include "records/Schema.h"

#include <QHash>

namespace velmora::exchange {

namespace pap = db::pap_tran;
namespace lab = db::pap_lab;
namespace labItem = db::pap_lab_sub;

namespace {

// Prepares the name query once and rebinds its single parameter for each row. Four code
// descriptions come from the code lists, and full_name comes from the stored request of the row's
// TR_NO.
void displayColumns(MemData& t, DataModule& dm) {
    SqlQuery request(dm.db(), QStringLiteral("SELECT TITLE_NAME, FIRST_NAME, LAST_NAME "
                                             "FROM pap_tran WHERE TR_NO = ?"));
    // Gives the statement's one placeholder a value, which each row then replaces through
    // bindAt(0, …).
    request.bind(QString());
    CodeLists& codes = dm.codes();
    for (int r = 0; r < t.rowCount(); ++r) {
        auto f = [&](const db::Column& column) { return t.text(r, column); };
        t.setValue(r, QStringLiteral("adeq_name"),
                   codes.list(CodeListId::Adeq).desc(f(lab::ADEQUACY)));
        t.setValue(r, QStringLiteral("presence_name"),
                   codes.list(CodeListId::Pres).desc(f(lab::ADEQUACY_PRESENCE)));
        t.setValue(r, QStringLiteral("reject_name"),
                   codes.list(CodeListId::Reject).desc(f(lab::ADEQUACY_REJECT)));
        t.setValue(r, QStringLiteral("cate_name"), codes.list(CodeListId::Cate).desc(f(lab::CATE)));
        // Runs once per row. Only the first matching request is read, and when there is none,
        // next() is false and full_name is set empty.
        request.bindAt(0, f(lab::TR_NO)).exec();
        // A result whose request is not stored here has no name to show.
        t.setValue(r, QStringLiteral("full_name"),
                   request.next()
                       ? fullName(request.text(pap::TITLE_NAME), request.text(pap::FIRST_NAME),
                                  request.text(pap::LAST_NAME))
                       : QString());
    }
}

// The requests of a batch of results and the descriptions of their chosen limitation and
// category items, read once for the batch.
struct ResultExtras {
    // The batch's request rows, keyed by TR_NO, as whole rows of column values.
    QHash<QString, QVariantMap> requests;
    // Descriptions of each result's chosen limitation items, keyed by TR_NO, in TRAN_NO order.
    QHash<QString, QStringList> limits;
    // Descriptions of each result's chosen items of every other fetched type, keyed by TR_NO.
    QHash<QString, QStringList> categories;

    // Collects every row's TR_NO, then runs two IN queries with one parameter mark per key. Three
    // rows mean three marks in each query, and each key is bound in the same order. A TR_NO
    // repeated in the chunk is simply bound twice.
    ResultExtras(const MemData& chunk, DataModule& dm) {
        QVariantList keys;
        for (int r = 0; r < chunk.rowCount(); ++r)
            keys << chunk.text(r, lab::TR_NO);
        // An empty chunk runs no query and leaves all three hashes empty, because an empty IN list
        // is not valid SQL.
        if (keys.isEmpty())
            return;
        SqlQuery q(dm.db(), QStringLiteral("SELECT TR_NO, PAP_NO, ID_NO, TITLE_NAME, FIRST_NAME, "
                                           "LAST_NAME, AGE, HOSPITAL_NAME, OBTAIN_DATE "
                                           "FROM pap_tran WHERE TR_NO IN (%1)")
                                .arg(parameterMarks(keys.size())));
        for (const QVariant& k : keys)
            q.bind(k);
        q.exec();
        while (q.next())
            requests.insert(q.text(pap::TR_NO), q.row());
        // The LEFT JOIN keeps a chosen item even when id_pap has no description for its type and
        // code. Only selected (SELECT_FLAG 'Y') items of the two types are read, ordered so that
        // each result's list keeps its TRAN_NO order.
        SqlQuery items(
            dm.db(),
            QStringLiteral("SELECT pap_lab_sub.TR_NO, pap_lab_sub.CATE_TYPE, id_pap.ID_DESC "
                           "FROM pap_lab_sub LEFT JOIN id_pap "
                           "ON pap_lab_sub.CATE_TYPE = id_pap.ID_TYPE "
                           "AND pap_lab_sub.CATE_SUB = id_pap.ID_CODE "
                           "WHERE pap_lab_sub.TR_NO IN (%1) "
                           "AND pap_lab_sub.CATE_TYPE IN ('ADEQ_LIM', 'CATE_2') "
                           "AND pap_lab_sub.SELECT_FLAG = 'Y' "
                           "ORDER BY pap_lab_sub.TR_NO, pap_lab_sub.TRAN_NO")
                .arg(parameterMarks(keys.size())));
        for (const QVariant& k : keys)
            items.bind(k);
        items.exec();
        while (items.next()) {
            // Items whose type equals the Limit code list's type go to limits, and every other
            // fetched type goes to categories.
            auto& list = items.text(labItem::CATE_TYPE) == CodeLists::type(CodeListId::Limit)
                             ? limits
                             : categories;
            // operator[] creates an empty list the first time a TR_NO appears, then appends the
            // description.
            list[items.text(labItem::TR_NO)] << items.text(db::id_pap::ID_DESC);
        }
    }
};

// A result's line shows its request, and its chosen limitation and category items after the
// adequacy and the category.
QStringList resultLine(const MemData& t, int r, const ResultExtras& extras) {
    auto f = [&](const QString& column) { return t.text(r, column); };
    const QString trNo = f(lab::TR_NO);
    // value() gives an empty map when the request is not in the batch, so every field taken from
    // the request comes out empty.
    const QVariantMap request = extras.requests.value(trNo);
    auto q = [&](const db::Column& column) { return request.value(column); };

    // Adequacy "A", presence "P", an empty reject and limits ["L1", "L2"] give "A: P with L1 ,L2".
    // Presence and reject are joined with no separator.
    QString adequacy = f(QStringLiteral("adeq_name")) + QStringLiteral(": ") +
                       f(QStringLiteral("presence_name")) + f(QStringLiteral("reject_name"));
    if (const QStringList limits = extras.limits.value(trNo); !limits.isEmpty())
        adequacy += QStringLiteral(" with ") + limits.join(QStringLiteral(" ,"));
    QString category = f(QStringLiteral("cate_name"));
    // Category "C" with items ["I1", "I2"] gives "C : I1 ,I2", and a result with no items keeps
    // just "C".
    if (const QStringList items = extras.categories.value(trNo); !items.isEmpty())
        category += QStringLiteral(" : ") + items.join(QStringLiteral(" ,"));

    return {trNo,
            f(lab::TRAN_NO),
            q(pap::PAP_NO).toString(),
            q(pap::ID_NO).toString(),
            request.isEmpty()
                ? QString()
                : fullName(q(pap::TITLE_NAME).toString(), q(pap::FIRST_NAME).toString(),
                           q(pap::LAST_NAME).toString()),
            summaryNumber(q(pap::AGE)),
            q(pap::HOSPITAL_NAME).toString(),
            summaryDate(dateTimeFromDb(q(pap::OBTAIN_DATE))),
            f(lab::CYTO_NO),
            summaryDate(t.value(r, lab::REPORT_DATE)),
            f(lab::HOSPITAL_LAB_NAME),
            adequacy,
            category};
}

// The extras are read once for the whole table, which means two queries per call instead of two
// per row.
QVector<QStringList> summaryLines(const MemData& t, DataModule& dm) {
    const ResultExtras extras(t, dm);
    QVector<QStringList> lines;
    for (int r = 0; r < t.rowCount(); ++r)
        lines << resultLine(t, r, extras);
    return lines;
}

}  // namespace

// The result kind has the letter C, PapLabSub items and export set 5. Its from clause joins
// pap_tran, so the unit and age columns are the request's while the date is the result's
// REPORT_DATE. The second line's columns follow one another: 0+26=26, 26+26=52, 52+36=88 and
// 88+51=139. On import, a stored result is the same as an imported one when their TRAN_NO values
// match, with NULL counted as ''.
ExchangeKindDefinition resultsKind() {
    return {
        .kind = ExchangeKind::Cyto,
        .letter = 'C',
        .folderPrefix = QStringLiteral("Cyto"),
        .main = LayoutId::PapLab,
        .items = LayoutId::PapLabSub,
        .description = QStringLiteral("cytology results"),
        .displayColumns = displayColumns,
        .exportTable = {lab::table, lab::TR_NO, lab::TRAN_NO.qualified()},
        .exportSet = {.number = 5,
                      .caption = QStringLiteral("ชุดข้อมูลที่ 5\nข้อมูลการอ่านเซลล์วิทยา"),
                      .question = QStringLiteral("ต้องการ Export ข้อมูลการอ่านผลเซลล์วิทยา จำนวน "),
                      .from = QStringLiteral(
                          "pap_lab LEFT JOIN pap_tran ON pap_lab.TR_NO = pap_tran.TR_NO"),
                      .unit =
                          UnitSelection{
                              // The unit is the request's: the one that took the smear.
                              .unitColumn = pap::HOSPITAL_CODE.qualified(),
                              .dateColumn = lab::REPORT_DATE.qualified(),
                              .dateLabel = QStringLiteral("วันที่อ่านผล"),
                              .periodWords = QStringLiteral("วันที่อ่านผลเซลล์ "),
                              .ageColumn = pap::AGE.qualified(),
                              .targetAges = QStringLiteral("PAP"),
                          }},
        .pageList =
            {QStringLiteral(
                 "pap_lab.TRAN_NO, pap_lab.TR_NO, pap_tran.HOSPITAL_NAME, "
                 "pap_tran.TITLE_NAME, pap_tran.FIRST_NAME, pap_tran.LAST_NAME, pap_tran.AGE, "
                 "pap_lab.REPORT_DATE, pap_lab.EXPORT_DATE, pap_lab.SELECT_FLAG"),
             {QStringLiteral("full_name")},
             {{QStringLiteral("Ref.Cyto No"), lab::TRAN_NO},
              {QStringLiteral("Ref.Pap No"), lab::TR_NO},
              {QStringLiteral("หน่วยป้ายเสมียร์"), pap::HOSPITAL_NAME},
              {QStringLiteral("ชื่อ-นามสกุล"), QStringLiteral("full_name")},
              {QStringLiteral("อายุ"), pap::AGE},
              {QStringLiteral("วันที่ออกผล"), lab::REPORT_DATE, true},
              {QStringLiteral("วันที่ Export"), lab::EXPORT_DATE, true}}},
        .summary =
            {
                .title = QStringLiteral("รายงานการ Export ข้อมูลการอ่านผลเซลล์วิทยา"),
                .unitWords = QStringLiteral("สำหรับหน่วยป้ายเสมียร์ "),
                .columns =
                    {
                        {"Ref.Pap.No", 0, 0, 26, false, true},
                        {"Ref.Cyto.No", 0, 26, 26, false, true},
                        {"Pap.No", 0, 52, 14},
                        {"เลขประจำตัวประชาชน", 0, 66, 24, false, true},
                        {"ชื่อ-นามสกุล", 0, 90, 36},
                        {"อายุ", 0, 126, 7},
                        {"หน่วยป้ายเสมียร์", 0, 133, 37},
                        {"วันที่ป้ายเสมียร์", 0, 170, 20},
                        {"Cyto No", 1, 0, 26, false, true},
                        {"วันที่ออกผล", 1, 26, 26},
                        {"หน่วยอ่านผลเซลล์วิทยา", 1, 52, 36},
                        {"Specimen Adequacy", 1, 88, 51, true},
                        {"General Categorization", 1, 139, 51, true},
                    },
                .lines = summaryLines,
                .siteNameOnly = true,
            },
        .import = {lab::TR_NO,
                   ImportVerification{
                       .screen = QStringLiteral("ResultImportVerify"),
                       .heading = QStringLiteral("ข้อมูลการอ่านเซลล์วิทยา ที่ต้องการ Import ประกอบด้วย"),
                       .conflictEnd = QStringLiteral("ราย "),
                       .contact = QStringLiteral("หน่วยอ่านเซลล์วิทยา"),
                       .columns = {{QStringLiteral("Ref.Cyto.No"), lab::TRAN_NO},
                                   {QStringLiteral("Ref.Pap No"), lab::TR_NO},
                                   {QStringLiteral("ชื่อ-นามสกุลผู้รับบริการ"),
                                    QStringLiteral("full_name")},
                                   {QStringLiteral("หน่วยอ่านเซลล์วิทยา"), lab::HOSPITAL_LAB_NAME},
                                   {QStringLiteral("วันที่อ่านผล"), lab::REPORT_DATE, true}},
                       // The result of a request is the same when it has the same number.
                       .same = QStringLiteral("COALESCE(s.TRAN_NO, '') = COALESCE(i.TRAN_NO, '')"),
                   }},
    };
}

}  // namespace velmora::exchange
