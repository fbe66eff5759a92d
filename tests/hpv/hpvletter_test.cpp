// The letter to the woman: what it says for each kind of result, on one A4 page with nothing
// running into anything else, and the page of a test that is gone.
#include "frozenclock.h"
#include "hpv/HpvResultLetter.h"
#include "platform/SqlQuery.h"
#include "platform/ui/ReportLayout.h"
#include "records/HpvTriage.h"
#include "tablerows.h"
#include "testdb.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;

namespace {

// Only page 0 is read; every case first asserts that the letter has exactly one page.
QStringList shownTexts(const ReportLayout& layout) {
    QStringList out;
    for (const ReportLayout::Text& t : layout.page(0).texts)
        out << t.shown;
    return out;
}

class HpvLetter : public ::testing::Test {
protected:
    HpvLetter() : clock(QDate(2024, 7, 1), QTime(9, 0)) {
        t.setUpSite();
        // The site's phone number is written so that the letter's phone line can be checked.
        t.dm().site().writeInit({{InitColumn::OrgTel, QStringLiteral("053-111222")}});
    }

    ReportLayout letterOf(const QString& result, const QString& method) {
        // The table is emptied so each case's H1 is the only test there. refreshTest then fills in
        // the step and due date that the letter reports.
        SqlQuery(t.db(), "DELETE FROM hpv_tran").exec();
        insertRow(t.db(), "hpv_tran",
                  {{"TR_NO", "H1"},
                   {"HOSPITAL_CODE", "12345"},
                   {"ID_NO", "1101700203450"},
                   {"TITLE_NAME", "นาง"},
                   {"FIRST_NAME", "พรรณิภา"},
                   {"LAST_NAME", "ศรีสุวรรณวงศ์ไพบูลย์"},
                   {"COLLECT_DATE", "2024-06-03"},
                   {"COLLECT_METHOD", method},
                   {"REPORT_DATE", "2024-06-20"},
                   {"RESULT", result}});
        hpv::HpvSteps::refreshTest(t.db(), "H1");
        return ReportLayout::of(HpvResultLetter::build(t.dm(), "H1"));
    }

    FrozenClock clock;
    TestDb t;
};

// The dates in the cases are traced from a 3 June 2024 collection and a 20 June report. N is due
// five years after collection, on 03 มิ.ย. 2572. P16 and PHR are due one month after the report,
// on 20 July. INV is due three months after collection, on 3 September.
TEST_F(HpvLetter, SaysWhatWasFoundWhatItMeansAndWhatToDoByWhen) {
    const struct {
        const char *result, *method, *found, *todo;
    } cases[] = {
        {"N", "C", "ไม่พบเชื้อ HPV ชนิดความเสี่ยงสูง",
         "ตรวจคัดกรองมะเร็งปากมดลูกครั้งต่อไปตามรอบ ประมาณวันที่ 03 มิ.ย. 2572"},
        {"P16", "S", "พบเชื้อ HPV 16", "ภายในวันที่ 20 ก.ค. 2567"},
        {"PHR", "S", "พบเชื้อ HPV ชนิดความเสี่ยงสูงอื่น (ไม่ใช่ 16/18)",
         "ขอเชิญท่านมารับการตรวจคัดแยกด้วย Pap smear หรือ VIA ที่หน่วยบริการ ภายในวันที่ 20 ก.ค. 2567"},
        {"INV", "C", "ตรวจไม่ได้ / DNA ไม่เพียงพอ", "ตรวจหาเชื้อ HPV ซ้ำ ภายในวันที่ 03 ก.ย. 2567"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        const ReportLayout layout = letterOf(c.result, c.method);
        ASSERT_EQ(layout.pageCount(), 1);
        const QString all = shownTexts(layout).join(QLatin1Char('\n'));
        EXPECT_TRUE(all.contains(QString::fromUtf8(c.found))) << all.toStdString();
        EXPECT_TRUE(all.contains(QString::fromUtf8(c.todo))) << all.toStdString();
        EXPECT_TRUE(all.contains("เรียน คุณพรรณิภา ศรีสุวรรณวงศ์ไพบูลย์"));
        EXPECT_TRUE(all.contains("โทรศัพท์ 053-111222"));
        // Nothing runs past its box or into anything else: a text on one line, laid out to wrap
        // in its width, needs no second line.
        const auto& texts = layout.page(0).texts;
        for (const ReportLayout::Text& t : texts) {
            if (t.source.wrap)
                continue;
            // A text that does not wrap is laid out wrapped in its own box and compared with a
            // single character laid out the same way. If the text is taller, it would have needed
            // a second line; 1e-6 allows for rounding.
            ReportText wrapped = t.source;
            wrapped.wrap = true;
            ReportText oneLine = wrapped;
            oneLine.text = QStringLiteral("ก");
            EXPECT_LE(measuredTextHeight(wrapped), measuredTextHeight(oneLine) + 1e-6)
                << t.shown.toStdString();
        }
        // Every pair of boxes is checked. One box is shrunk by 0.01 on each side, so boxes that
        // only touch do not count as overlapping.
        for (qsizetype i = 0; i < texts.size(); ++i)
            for (qsizetype j = i + 1; j < texts.size(); ++j)
                EXPECT_FALSE(
                    texts[i].rect.adjusted(0.01, 0.01, -0.01, -0.01).intersects(texts[j].rect))
                    << texts[i].shown.toStdString() << " / " << texts[j].shown.toStdString();
    }
}

TEST_F(HpvLetter, ATestThatIsGoneSaysSo) {
    // An unknown number still builds one page, which says the test was not found.
    const ReportLayout layout = ReportLayout::of(HpvResultLetter::build(t.dm(), "H-GONE"));
    ASSERT_EQ(layout.pageCount(), 1);
    EXPECT_TRUE(shownTexts(layout).contains("ไม่พบข้อมูลการตรวจ HPV เลขที่ H-GONE"));
}

}  // namespace
