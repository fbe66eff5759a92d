/*
 * Builds the fixed column table of each record layout and serves the tables by LayoutId. Small
 * helpers turn a schema column or a plain name into a LayoutColumn: text at the database width or
 * at a width of the file's own, dates, numbers, integers, dates carried as text, and display
 * columns that are computed rather than stored. One builder per layout lists its columns in order.
 * The RecordLayout constructor indexes them by name in two hashes for indexOf. layouts() builds
 * all seven once, on first use, into a static array that recordLayout indexes by the enum's value,
 * so the array's order must follow LayoutId's.
 */
#include "RecordLayouts.h"

#include "records/Schema.h"

#include <array>

namespace velmora::exchange {

namespace pap = db::pap_tran;
namespace item = db::pap_tr;
namespace lab = db::pap_lab;
namespace labItem = db::pap_lab_sub;
namespace pop = db::pop_tran;
namespace refer = db::refer_tran;
namespace activity = db::pap_activity;

namespace {

// A text column as wide as the database keeps it.
LayoutColumn text(const db::Column& column) {
    // The name is the schema column's text and the width is the schema's, so a layout built with
    // this overload follows any change to the column's width in the schema.
    return {column.text(), ColumnKind::Text, column.width};
}
// A text column at the file's own width, which other sites read: most codes and flags of the
// request and result files are 20 characters wide whatever the database keeps, and a few texts
// are cut shorter than it keeps them.
LayoutColumn text(const db::Column& column, int width) {
    // The schema's width is ignored here, so the file keeps this width even when the database
    // column is wider or narrower.
    return {column.text(), ColumnKind::Text, width};
}
LayoutColumn date(const db::Column& column) {
    // Dates, numbers and integers leave width at 0, because the width only bounds text columns.
    return {column.text(), ColumnKind::Date};
}
LayoutColumn number(const db::Column& column) {
    return {column.text(), ColumnKind::Number};
}
LayoutColumn integer(const db::Column& column) {
    return {column.text(), ColumnKind::Integer};
}
// A date of the database that the request file carries as text.
LayoutColumn dateText(const db::Column& column, int width) {
    // Kind stays Text with the given width. Only the dateText flag tells readers that the
    // characters hold a date of the database.
    LayoutColumn c = text(column, width);
    c.dateText = true;
    return c;
}
// Computed for the file and the summaries, never stored.
LayoutColumn display(const char* name, int width) {
    // The display flag is the fourth member set to true. The name is read as Latin-1, which suits
    // the plain lower-case names given in this file.
    return {QString::fromLatin1(name), ColumnKind::Text, width, true};
}
LayoutColumn displayInteger(const char* name) {
    // A computed whole number, so the width is 0 and only the display flag is set.
    return {QString::fromLatin1(name), ColumnKind::Integer, 0, true};
}

// Column order here is the layout's order, and indexOf returns positions into it, so inserting a
// column shifts every later index. Of the 64 columns, full_name (index 61) and full_addr (index
// 62) are display columns that the request kind's displayColumns fills. LMP, PREV_PAP_DATE,
// CREATE_DATE and EXPORT_DATE are carried as 20-character date text.
RecordLayout papTran() {
    return RecordLayout(LayoutId::PapTran, pap::table,
                        {
                            text(pap::TR_NO),
                            text(pap::PAP_NO, 20),
                            text(pap::HOSPITAL_CODE, 20),
                            date(pap::OBTAIN_DATE),
                            date(pap::LAST_UPDATE),
                            text(pap::POP_NO),
                            text(pap::FIRST_NAME),
                            text(pap::LAST_NAME),
                            text(pap::HN_NO),
                            text(pap::ID_NO),
                            date(pap::BIRTH_DATE),
                            number(pap::AGE),
                            text(pap::ADDRESS),
                            text(pap::MOO_NO, 20),
                            text(pap::AREA_CODE, 20),
                            text(pap::TEL_NO),
                            text(pap::PREV_PAP),
                            text(pap::PREV_PAP_NO),
                            text(pap::PREV_RESULT),
                            text(pap::PERFORM_POS, 20),
                            text(pap::PERFORM_NAME),
                            text(pap::INAREA_HOS, 20),
                            text(pap::POP_HOSPITAL_INPUT, 20),
                            text(pap::PAP_HOS_NO),
                            text(pap::TITLE_NAME),
                            text(pap::DOC_CONFIRM, 20),
                            text(pap::TITLE_CODE, 20),
                            text(pap::PERFORM_POS_OTHER),
                            text(pap::CHECKUP_SCR, 20),
                            text(pap::CHECKUP_OTHER),
                            text(pap::CLINICAL_DX, 100),
                            text(pap::PARA_1, 20),
                            text(pap::PARA_2, 20),
                            text(pap::PARA_3, 20),
                            text(pap::PARA_4, 20),
                            text(pap::LAST_CHILD_YR, 20),
                            dateText(pap::LMP, 20),
                            text(pap::PERTINEN_HIS, 20),
                            text(pap::CLINICAL_FINDING, 20),
                            dateText(pap::PREV_PAP_DATE, 20),
                            text(pap::PREV_PAP_CODE, 20),
                            dateText(pap::CREATE_DATE, 20),
                            text(pap::PERFORM_CODE, 20),
                            text(pap::CHECKUP_OTHER_CODE, 20),
                            text(pap::CHECKUP_OTHER_DESC),
                            dateText(pap::EXPORT_DATE, 20),
                            text(pap::SELECT_FLAG, 20),
                            text(pap::HOS_AREA, 20),
                            text(pap::BIRTH_DAY),
                            text(pap::BIRTH_MONTH),
                            text(pap::BIRTH_YEAR),
                            text(pap::BIRTH_STRING),
                            text(pap::LMP_CODE),
                            integer(pap::LMP_YEAR),
                            text(pap::LAW_ADDRESS),
                            text(pap::LAW_MOO_NO),
                            text(pap::LAW_AREA_CODE),
                            text(pap::VIA_FLAG),
                            date(pap::VIA_DATE),
                            text(pap::LAB_SHORT),
                            text(pap::HOSPITAL_NAME),
                            display("full_name", 80),
                            display("full_addr", 100),
                            text(pap::MANUAL_NO),
                        });
}

// RequestsKind names this layout as the request kind's items. Each item row carries the request's
// TR_NO beside its own TRAN_NO.
RecordLayout papTr() {
    return RecordLayout(LayoutId::PapTr, item::table,
                        {
                            text(item::TRAN_NO),
                            text(item::TR_NO),
                            text(item::TR_CODE, 20),
                            text(item::TR_TYPE, 20),
                            text(item::TR_NOTE),
                            text(item::SELECT_FLAG, 20),
                            text(item::TR_DETAIL),
                        });
}

// The four code descriptions (adeq_name, presence_name, reject_name, cate_name) and full_name are
// display columns, and the result kind's displayColumns fills all five of them. COMMENT_DESC is
// cut to 200 characters in the file.
RecordLayout papLab() {
    return RecordLayout(LayoutId::PapLab, lab::table,
                        {
                            text(lab::TR_NO),
                            text(lab::HOSPITAL_LAB_CODE, 20),
                            date(lab::RECEIVE_DATE),
                            date(lab::REPORT_DATE),
                            date(lab::CREATE_DATE),
                            date(lab::LAST_UPDATE),
                            text(lab::ADEQUACY, 20),
                            text(lab::ADEQUACY_PRESENCE, 20),
                            text(lab::ADEQUACY_LIMIT, 20),
                            text(lab::ADEQUACY_REJECT, 20),
                            text(lab::CATE, 20),
                            text(lab::RECOMMEND, 20),
                            text(lab::SCREENER_CODE, 20),
                            text(lab::CYTO_CODE, 20),
                            text(lab::PATHO_CODE, 20),
                            text(lab::CATE_100),
                            text(lab::CATE_200, 20),
                            text(lab::CATE_220, 20),
                            text(lab::CYTO_NO, 20),
                            text(lab::TRAN_NO),
                            date(lab::EXPORT_DATE),
                            text(lab::SELECT_FLAG, 20),
                            text(lab::CATE_DESC),
                            text(lab::RECOMMEND_DESC),
                            text(lab::SCREENER_NAME),
                            text(lab::CYTO_NAME),
                            text(lab::PATHO_NAME),
                            text(lab::HOSPITAL_LAB_NAME),
                            text(lab::COMMENT_DESC, 200),
                            display("adeq_name", 80),
                            display("presence_name", 80),
                            display("reject_name", 80),
                            display("cate_name", 80),
                            text(lab::SCREENER_POS_CODE),
                            text(lab::SCREENER_POS_NAME),
                            text(lab::CYTO_POS_CODE),
                            text(lab::CYTO_POS_NAME),
                            text(lab::PATHO_POS_CODE),
                            text(lab::PATHO_POS_NAME),
                            display("full_name", 80),
                        });
}

// CATE_TYPE and CATE_SUB are the pair that the result summary joins against id_pap to find each
// item's description.
RecordLayout papLabSub() {
    return RecordLayout(LayoutId::PapLabSub, labItem::table,
                        {
                            text(labItem::TRAN_NO),
                            text(labItem::TR_NO),
                            text(labItem::CATE_SUB, 20),
                            text(labItem::CATE_TYPE, 20),
                            text(labItem::SELECT_FLAG, 20),
                            text(labItem::CATE_OTHER),
                        });
}

// Six display columns come first here, and cal_age among them is computed as an integer rather
// than as text, so the stored columns start at index 6.
RecordLayout popTran() {
    return RecordLayout(
        LayoutId::PopTran, pop::table,
        {
            display("full_addr", 100), display("tumbon", 80),     display("amphor", 80),
            display("changwat", 80),   display("full_name", 80),  displayInteger("cal_age"),
            text(pop::POP_NO),         text(pop::HOSPITAL_CODE),  text(pop::FIRST_NAME),
            text(pop::LAST_NAME),      date(pop::BIRTH_DATE),     text(pop::BIRTH_DAY),
            text(pop::BIRTH_MONTH),    text(pop::BIRTH_YEAR),     text(pop::BIRTH_STRING),
            text(pop::ADDRESS),        text(pop::MOO_NO, 20),     text(pop::AREA_CODE),
            text(pop::TEL_NO),         text(pop::TITLE_NAME),     text(pop::TITLE_CODE, 20),
            text(pop::LAW_ADDRESS),    text(pop::LAW_MOO_NO, 20), text(pop::LAW_AREA_CODE),
            date(pop::CREATE_DATE),    date(pop::LAST_UPDATE),    integer(pop::AGE),
            text(pop::ID_NO, 20),      date(pop::EXPORT_DATE),    text(pop::SELECT_FLAG),
        });
}

// full_name is 100 characters wide in this layout, unlike the 80 of the request and result
// layouts. The referral kind's displayColumns fills it.
RecordLayout referTran() {
    return RecordLayout(
        LayoutId::ReferTran, refer::table,
        {
            text(refer::TR_NO),        text(refer::HOSPITAL_CODE), text(refer::HOSPITAL_NAME),
            date(refer::TR_DATE),      text(refer::HN_NO),         text(refer::FIRST_NAME),
            text(refer::LAST_NAME),    text(refer::TITLE_CODE),    text(refer::TITLE_NAME),
            text(refer::ID_NO),        date(refer::BIRTH_DATE),    date(refer::CREATE_DATE),
            date(refer::LAST_UPDATE),  text(refer::REFER_TO_HOS),  text(refer::REFER_TO_HOS_NAME),
            text(refer::REASON_CODE),  text(refer::REASON_NAME),   text(refer::TR_NOTE),
            text(refer::BIRTH_DAY),    text(refer::BIRTH_MONTH),   text(refer::BIRTH_YEAR),
            text(refer::BIRTH_STRING), integer(refer::AGE),        text(refer::PATENT_CODE),
            text(refer::PATENT_NAME),  text(refer::SELECT_FLAG),   date(refer::EXPORT_DATE),
            display("full_name", 100),
        });
}

// Four of the columns are display columns, full_name, treat, place and sum_note, and all four sit
// among the first five. TR_NOTE alone is cut to a width of the file's own.
RecordLayout papActivity() {
    return RecordLayout(LayoutId::PapActivity, activity::table,
                        {
                            display("full_name", 100),
                            date(activity::EXPORT_DATE),
                            display("treat", 100),
                            display("place", 100),
                            display("sum_note", 200),
                            text(activity::SELECT_FLAG),
                            text(activity::ICD_CODE),
                            text(activity::ICD_NAME),
                            text(activity::RESULT_GRADE),
                            text(activity::RESULT_GRADE_NAME),
                            text(activity::RESULT_CODE),
                            text(activity::RESULT_CODE_NAME),
                            text(activity::MORPHO),
                            text(activity::MORPHO_NAME),
                            text(activity::FU_HOSPITAL_CODE),
                            text(activity::FU_HOSPITAL_NAME),
                            text(activity::HOS_FLAG),
                            text(activity::TR_NO),
                            text(activity::HOSPITAL_CODE),
                            text(activity::HOSPITAL_NAME),
                            date(activity::TR_DATE),
                            text(activity::HN_NO),
                            text(activity::FIRST_NAME),
                            text(activity::LAST_NAME),
                            text(activity::TITLE_CODE),
                            text(activity::TITLE_NAME),
                            text(activity::ID_NO),
                            date(activity::BIRTH_DATE),
                            date(activity::CREATE_DATE),
                            date(activity::LAST_UPDATE),
                            text(activity::TR_NOTE, 100),
                            text(activity::BIRTH_DAY),
                            text(activity::BIRTH_MONTH),
                            text(activity::BIRTH_YEAR),
                            text(activity::BIRTH_STRING),
                            integer(activity::AGE),
                        });
}

}  // namespace

// Builds both name indexes once, so indexOf never scans the columns. QHash::insert replaces an
// existing key, so when two columns share a name, or two names differ only by case in m_byName,
// the later column's index wins.
RecordLayout::RecordLayout(LayoutId id, QString table, QVector<LayoutColumn> columns)
    : m_id(id), m_table(std::move(table)), m_columns(std::move(columns)) {
    // Keys are upper-cased, so "full_name" is stored under "FULL_NAME" for case-insensitive
    // lookups.
    for (int i = 0; i < m_columns.size(); ++i)
        m_byName.insert(m_columns[i].name.toUpper(), i);
    // Keys keep the exact spelling of the layout, for the fast path in indexOf.
    for (int i = 0; i < int(m_columns.size()); ++i)
        m_asWritten.insert(m_columns[i].name, i);
}

// For popTran, "full_name" is an exact hit at index 4. "FULL_NAME" or "Full_Name" misses the exact
// hash, is upper-cased to "FULL_NAME" and is found at 4. A name that is in neither hash gives -1.
int RecordLayout::indexOf(const QString& name) const {
    // Names mostly come as the layout writes them: found without upper-casing a copy.
    if (const auto exact = m_asWritten.constFind(name); exact != m_asWritten.cend())
        return *exact;
    // value() returns the given default of -1 when the upper-cased name has no entry.
    return m_byName.value(name.toUpper(), -1);
}

namespace {

// In the order of LayoutId.
const auto& layouts() {
    // A function-local static is built once, on the first call, and C++ makes that first
    // construction thread-safe. Every later call returns the same seven layouts.
    static const std::array all{
        papTran(), papTr(), papLab(), papLabSub(), popTran(), referTran(), papActivity(),
    };
    return all;
}

}  // namespace

const RecordLayout& recordLayout(LayoutId id) {
    // The enum's underlying value is the array position: PapTran reads element 0 and PapActivity
    // reads element 6.
    return layouts()[static_cast<std::size_t>(id)];
}

int recordLayoutCount() {
    // The array's size, 7 for the seven builders above, which the header pairs with LayoutId(0) to
    // LayoutId(6).
    return int(layouts().size());
}

}  // namespace velmora::exchange
