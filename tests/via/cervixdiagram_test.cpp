#include "via/CervixDiagram.h"

#include <gtest/gtest.h>

using namespace velmora;
using Mark = CervixDiagram::Mark;

namespace {

struct Case {
    Mark mark;
    double clock, distance, size;
    int left, top, width, height;
    bool shown;
};

// Worked by hand from the rule: height = e + 10s - 40, width = f - (10f/e)(4 - s) to the nearest
// unit; r = 200/20 * d; left = [r*right] + 100 - width div 2, top = 100 - [r*up] - height div 2.
const Case kCases[] = {
    // SCJ 48 x 88 at size 4, every clock hour at distance 5 (r = 50).
    {CervixDiagram::Scj, 12, 5, 4, 56, 26, 88, 48, true},
    {CervixDiagram::Scj, 1, 5, 4, 86, 36, 88, 48, true},
    {CervixDiagram::Scj, 2, 5, 4, 96, 46, 88, 48, true},
    {CervixDiagram::Scj, 3, 5, 4, 106, 76, 88, 48, true},
    {CervixDiagram::Scj, 4, 5, 4, 96, 106, 88, 48, true},
    {CervixDiagram::Scj, 5, 5, 4, 86, 116, 88, 48, true},
    {CervixDiagram::Scj, 6, 5, 4, 56, 126, 88, 48, true},
    {CervixDiagram::Scj, 7, 5, 4, 26, 116, 88, 48, true},
    {CervixDiagram::Scj, 8, 5, 4, 16, 106, 88, 48, true},
    {CervixDiagram::Scj, 9, 5, 4, 6, 76, 88, 48, true},
    {CervixDiagram::Scj, 10, 5, 4, 16, 46, 88, 48, true},
    {CervixDiagram::Scj, 11, 5, 4, 26, 36, 88, 48, true},
    // Any other hour is the centre.
    {CervixDiagram::Scj, 0, 5, 4, 56, 76, 88, 48, true},
    {CervixDiagram::Scj, 13, 5, 4, 56, 76, 88, 48, true},
    // Sizes 0 to 8: SCJ width 88 - 18.33(4 - s).
    {CervixDiagram::Scj, 3, 0, 0, 93, 96, 15, 8, false},  // 14.67
    {CervixDiagram::Scj, 3, 0, 1, 84, 91, 33, 18, true},
    {CervixDiagram::Scj, 3, 0, 2, 75, 86, 51, 28, true},   // 51.33
    {CervixDiagram::Scj, 3, 0, 3, 65, 81, 70, 38, true},   // 69.67
    {CervixDiagram::Scj, 3, 0, 5, 47, 71, 106, 58, true},  // 106.33
    {CervixDiagram::Scj, 3, 0, 6, 38, 66, 125, 68, true},  // 124.67
    {CervixDiagram::Scj, 3, 0, 7, 29, 61, 143, 78, true},
    {CervixDiagram::Scj, 3, 0, 8, 20, 56, 161, 88, true},  // 161.33
    // The other three kinds.
    {CervixDiagram::White, 2, 5, 5, 105, 39, 71, 63, true},   // 60 + 11.32 = 71.32
    {CervixDiagram::Hole, 9, 1, 3, 85, 92, 11, 17, true},     // 17 - 6.30 = 10.70
    {CervixDiagram::Cancer, 6, 3, 5, 84, 114, 33, 32, true},  // 23 + 10.45 = 33.45
    {CervixDiagram::White, 7, 2, 0, 81, 110, 15, 13, false},  // size 0 is not drawn
    // A negative width (a small size) halves toward zero: -19 div 2 = -9.
    {CervixDiagram::Cancer, 3, 0, 0, 109, 109, -19, -18, false},
    // Halves of the distance go to the even unit: 12.5 -> 12, -12.5 -> -12, 7.5 -> 8.
    {CervixDiagram::Hole, 3, 1.25, 4, 104, 87, 17, 27, true},
    {CervixDiagram::Hole, 9, 1.25, 4, 80, 87, 17, 27, true},
    {CervixDiagram::Hole, 3, 0.75, 4, 100, 87, 17, 27, true},
};

}  // namespace

TEST(CervixDiagram, MarksAreSizedAndPlacedByTheClockRule) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "mark " << c.mark << " clock " << c.clock << " distance "
                                        << c.distance << " size " << c.size);
        const CervixDiagram::Box b = CervixDiagram::place(c.mark, c.clock, c.distance, c.size);
        EXPECT_EQ(b.width, c.width);
        EXPECT_EQ(b.height, c.height);
        EXPECT_EQ(b.left, c.left);
        EXPECT_EQ(b.top, c.top);
        EXPECT_EQ(b.shown, c.shown);
    }
}

TEST(CervixDiagram, ColumnsAndLabels) {
    EXPECT_EQ(CervixDiagram::clockColumn(CervixDiagram::Scj), "IMG_L_SCJ");
    EXPECT_EQ(CervixDiagram::distanceColumn(CervixDiagram::White), "IMG_W_WHITE");
    EXPECT_EQ(CervixDiagram::sizeColumn(CervixDiagram::Cancer), "IMG_T_CANCER");
    EXPECT_EQ(CervixDiagram::label(CervixDiagram::Hole), QStringLiteral("รูเปิดปากมดลูก"));
}
