#include "DisplayColumns.h"

#include "platform/Clock.h"
#include "platform/SqlQuery.h"
#include "platform/TextUtil.h"
#include "platform/ThaiCalendar.h"
#include "records/DataModule.h"
#include "records/PersonTexts.h"
#include "records/Schema.h"

#include <QStringList>

namespace velmora::exchange {

namespace pap = db::pap_tran;
namespace pop = db::pop_tran;
namespace lab = db::pap_lab;
namespace refer = db::refer_tran;
namespace activity = db::pap_activity;

namespace {

const QString kOtherMethod = QStringLiteral("ตรวจรักษาด้วยวิธีอื่น");

// Reads the record's columns by name, NULL as the empty text.
struct Row {
    const MemData& table;
    int row;
    QString operator()(const db::Column& column) const { return table.text(row, column); }
};

void fillPapTran(MemData& t, int r, DataModule& dm) {
    const Row f{t, r};
    t.setValue(r, QStringLiteral("full_name"),
               fullName(f(pap::TITLE_NAME), f(pap::FIRST_NAME), f(pap::LAST_NAME)));
    QString addr = f(pap::ADDRESS);
    const QString area = f(pap::AREA_CODE);
    if (!area.isEmpty()) {
        const AreaCache& areas = dm.areas();
        addr += QStringLiteral(" ต.") + areas.tumbon(area) + QStringLiteral(" อ.") +
                areas.amphor(area) + QStringLiteral(" จ.") + areas.changwat(area);
    }
    t.setValue(r, QStringLiteral("full_addr"), addr);
}

void fillPopTran(MemData& t, int r, DataModule& dm) {
    const Row f{t, r};
    const QString area = f(pop::AREA_CODE);
    const AreaCache& areas = dm.areas();
    t.setValue(r, QStringLiteral("tumbon"), areas.tumbon(area));
    t.setValue(r, QStringLiteral("amphor"), areas.amphor(area));
    t.setValue(r, QStringLiteral("changwat"), areas.changwat(area));
    t.setValue(r, QStringLiteral("full_addr"), markedAddress(areas, f(pop::ADDRESS), area));
    t.setValue(r, QStringLiteral("full_name"),
               fullName(f(pop::TITLE_NAME), f(pop::FIRST_NAME), f(pop::LAST_NAME)));
    const QString birthYear = f(pop::BIRTH_YEAR).trimmed();
    bool ok = false;
    const int year = birthYear.toInt(&ok);
    // A birth year that is not a number counts as unknown, like an empty one.
    t.setValue(r, QStringLiteral("cal_age"), ok ? birthYearFromAge(year, Clock::today()) : 0);
}

void fillPapLab(MemData& t, int r, DataModule& dm, SqlQuery& request) {
    const Row f{t, r};
    t.setValue(r, QStringLiteral("adeq_name"),
               dm.codes().list(CodeListId::Adeq).desc(f(lab::ADEQUACY)));
    t.setValue(r, QStringLiteral("presence_name"),
               dm.codes().list(CodeListId::Pres).desc(f(lab::ADEQUACY_PRESENCE)));
    t.setValue(r, QStringLiteral("reject_name"),
               dm.codes().list(CodeListId::Reject).desc(f(lab::ADEQUACY_REJECT)));
    t.setValue(r, QStringLiteral("cate_name"),
               dm.codes().list(CodeListId::Cate).desc(f(lab::CATE)));
    request.bindAt(0, f(lab::TR_NO)).exec();
    // A result whose request is not stored here has no name to show.
    t.setValue(r, QStringLiteral("full_name"),
               request.next()
                   ? fullName(request.text(pap::TITLE_NAME), request.text(pap::FIRST_NAME),
                              request.text(pap::LAST_NAME))
                   : QString());
}

void fillReferTran(MemData& t, int r) {
    const Row f{t, r};
    t.setValue(r, QStringLiteral("full_name"),
               fullName(f(refer::TITLE_NAME), f(refer::FIRST_NAME), f(refer::LAST_NAME)));
}

void fillPapActivity(MemData& t, int r, SqlQuery& items) {
    const Row f{t, r};
    t.setValue(r, QStringLiteral("full_name"),
               fullName(f(activity::TITLE_NAME), f(activity::FIRST_NAME), f(activity::LAST_NAME)));
    items.bindAt(0, f(activity::TR_NO)).exec();
    QStringList treat;
    while (items.next())
        treat.append(items.text(db::pap_tr::TR_DETAIL));
    t.setValue(r, QStringLiteral("treat"), treat.join(QLatin1Char(',')));
    t.setValue(
        r, QStringLiteral("place"),
        f(activity::HOS_FLAG) == QLatin1String("H") ? f(activity::FU_HOSPITAL_NAME) : kOtherMethod);
    QString note;
    if (!f(activity::MORPHO).isEmpty())
        note += QStringLiteral("Morphology: ") + f(activity::MORPHO_NAME) + QLatin1Char(' ');
    if (!f(activity::RESULT_GRADE).isEmpty())
        note += QStringLiteral("Grade: ") + f(activity::RESULT_GRADE_NAME) + QLatin1Char(' ');
    if (!f(activity::ICD_CODE).isEmpty())
        note += QStringLiteral("การวินิจฉัยโรค: ") + f(activity::ICD_NAME) + QLatin1Char(' ');
    if (!f(activity::RESULT_CODE).isEmpty())
        note += QStringLiteral("ผลการรักษา: ") + f(activity::RESULT_CODE_NAME) + QLatin1Char(' ');
    note += f(activity::TR_NOTE);
    t.setValue(r, QStringLiteral("sum_note"), note);
}

}  // namespace

void fillDisplayColumns(MemData& table, DataModule& dm) {
    switch (table.layout().id()) {
        case LayoutId::PapTran:
            for (int r = 0; r < table.rowCount(); ++r)
                fillPapTran(table, r, dm);
            break;
        case LayoutId::PopTran:
            for (int r = 0; r < table.rowCount(); ++r)
                fillPopTran(table, r, dm);
            break;
        case LayoutId::PapLab: {
            SqlQuery request(dm.db(), QStringLiteral("SELECT TITLE_NAME, FIRST_NAME, LAST_NAME "
                                                     "FROM pap_tran WHERE TR_NO = ?"));
            request.bind(QString());
            for (int r = 0; r < table.rowCount(); ++r)
                fillPapLab(table, r, dm, request);
            break;
        }
        case LayoutId::ReferTran:
            for (int r = 0; r < table.rowCount(); ++r)
                fillReferTran(table, r);
            break;
        case LayoutId::PapActivity: {
            SqlQuery items(dm.db(), QStringLiteral("SELECT TR_DETAIL FROM pap_tr "
                                                   "WHERE TR_NO = ? AND TR_TYPE = 'FU' "
                                                   "ORDER BY TRAN_NO"));
            items.bind(QString());
            for (int r = 0; r < table.rowCount(); ++r)
                fillPapActivity(table, r, items);
            break;
        }
        case LayoutId::PapTr:
        case LayoutId::PapLabSub:
            break;
    }
}

}  // namespace velmora::exchange
