#include "DisplayColumns.h"

#include "platform/Clock.h"
#include "platform/SqlQuery.h"
#include "platform/TextUtil.h"
#include "platform/ThaiCalendar.h"
#include "records/DataModule.h"
#include "records/PersonTexts.h"

#include <QStringList>

namespace velmora::exchange {

namespace {

const QString kOtherMethod = QStringLiteral("ตรวจรักษาด้วยวิธีอื่น");

// Reads the record's columns by name, NULL as the empty text.
struct Row {
    const MemData& table;
    int row;
    QString operator()(const char* column) const {
        return table.text(row, QString::fromLatin1(column));
    }
};

void fillPapTran(MemData& t, int r, DataModule& dm) {
    const Row f{t, r};
    t.setValue(r, QStringLiteral("full_name"),
               fullName(f("TITLE_NAME"), f("FIRST_NAME"), f("LAST_NAME")));
    QString addr = f("ADDRESS");
    const QString area = f("AREA_CODE");
    if (!area.isEmpty()) {
        const AreaCache& areas = dm.areas();
        addr += QStringLiteral(" ต.") + areas.tumbon(area) + QStringLiteral(" อ.") +
                areas.amphor(area) + QStringLiteral(" จ.") + areas.changwat(area);
    }
    t.setValue(r, QStringLiteral("full_addr"), addr);
}

void fillPopTran(MemData& t, int r, DataModule& dm) {
    const Row f{t, r};
    const QString area = f("AREA_CODE");
    const AreaCache& areas = dm.areas();
    t.setValue(r, QStringLiteral("tumbon"), areas.tumbon(area));
    t.setValue(r, QStringLiteral("amphor"), areas.amphor(area));
    t.setValue(r, QStringLiteral("changwat"), areas.changwat(area));
    t.setValue(r, QStringLiteral("full_addr"), markedAddress(areas, f("ADDRESS"), area));
    t.setValue(r, QStringLiteral("full_name"),
               fullName(f("TITLE_NAME"), f("FIRST_NAME"), f("LAST_NAME")));
    const QString birthYear = f("BIRTH_YEAR").trimmed();
    bool ok = false;
    const int year = birthYear.toInt(&ok);
    // A birth year that is not a number counts as unknown, like an empty one.
    t.setValue(r, QStringLiteral("cal_age"), ok ? birthYearFromAge(year, Clock::today()) : 0);
}

void fillPapLab(MemData& t, int r, DataModule& dm, SqlQuery& request) {
    const Row f{t, r};
    t.setValue(r, QStringLiteral("adeq_name"),
               dm.codes().list(CodeListId::Adeq).desc(f("ADEQUACY")));
    t.setValue(r, QStringLiteral("presence_name"),
               dm.codes().list(CodeListId::Pres).desc(f("ADEQUACY_PRESENCE")));
    t.setValue(r, QStringLiteral("reject_name"),
               dm.codes().list(CodeListId::Reject).desc(f("ADEQUACY_REJECT")));
    t.setValue(r, QStringLiteral("cate_name"), dm.codes().list(CodeListId::Cate).desc(f("CATE")));
    request.bindAt(0, f("TR_NO")).exec();
    // A result whose request is not stored here has no name to show.
    t.setValue(r, QStringLiteral("full_name"),
               request.next() ? fullName(request.text(QStringLiteral("TITLE_NAME")),
                                         request.text(QStringLiteral("FIRST_NAME")),
                                         request.text(QStringLiteral("LAST_NAME")))
                              : QString());
}

void fillNameOnly(MemData& t, int r) {
    const Row f{t, r};
    t.setValue(r, QStringLiteral("full_name"),
               fullName(f("TITLE_NAME"), f("FIRST_NAME"), f("LAST_NAME")));
}

void fillPapActivity(MemData& t, int r, SqlQuery& items) {
    const Row f{t, r};
    fillNameOnly(t, r);
    items.bindAt(0, f("TR_NO")).exec();
    QStringList treat;
    while (items.next())
        treat.append(items.text(QStringLiteral("TR_DETAIL")));
    t.setValue(r, QStringLiteral("treat"), treat.join(QLatin1Char(',')));
    t.setValue(r, QStringLiteral("place"),
               f("HOS_FLAG") == QLatin1String("H") ? f("FU_HOSPITAL_NAME") : kOtherMethod);
    QString note;
    if (!f("MORPHO").isEmpty())
        note += QStringLiteral("Morphology: ") + f("MORPHO_NAME") + QLatin1Char(' ');
    if (!f("RESULT_GRADE").isEmpty())
        note += QStringLiteral("Grade: ") + f("RESULT_GRADE_NAME") + QLatin1Char(' ');
    if (!f("ICD_CODE").isEmpty())
        note += QStringLiteral("การวินิจฉัยโรค: ") + f("ICD_NAME") + QLatin1Char(' ');
    if (!f("RESULT_CODE").isEmpty())
        note += QStringLiteral("ผลการรักษา: ") + f("RESULT_CODE_NAME") + QLatin1Char(' ');
    note += f("TR_NOTE");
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
                fillNameOnly(table, r);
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
