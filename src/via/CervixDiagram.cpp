#include "CervixDiagram.h"

#include "records/Schema.h"

#include <cfenv>
#include <cmath>

namespace velmora {

namespace {
namespace via = db::via_tran;

// A mark's hour on the clock face (L), distance from the centre (W) and size (T) are columns of
// the screening.
struct Base {
    db::Column clock, distance, size;
    const char* label;
    const char* picture;
    double height, width;  // at size 4
};
const Base kBases[CervixDiagram::kMarkCount] = {
    {via::IMG_L_SCJ, via::IMG_W_SCJ, via::IMG_T_SCJ, "ขอบเขต SCJ", ":/pictures/mark-scj.svg", 48,
     88},
    {via::IMG_L_WHITE, via::IMG_W_WHITE, via::IMG_T_WHITE, "รอยโรคสีขาวขุ่น",
     ":/pictures/mark-white.svg", 53, 60},
    {via::IMG_L_HOLE, via::IMG_W_HOLE, via::IMG_T_HOLE, "รูเปิดปากมดลูก", ":/pictures/mark-hole.svg",
     27, 17},
    {via::IMG_L_CANCER, via::IMG_W_CANCER, via::IMG_T_CANCER, "ส่วนที่สงสัยมะเร็ง",
     ":/pictures/mark-cancer.svg", 22, 23},
};

// To the nearest integer, a half to the even neighbour.
int nearest(double x) {
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(x);
    std::fesetround(mode);
    return int(r);
}

// The (right, up) direction of a clock hour; the centre for anything else.
void direction(int hour, double& right, double& up) {
    static const double table[12][2] = {{0.6, 0.8},  {0.8, 0.6},  {1, 0},       {0.8, -0.6},
                                        {0.6, -0.8}, {0, -1},     {-0.6, -0.8}, {-0.8, -0.6},
                                        {-1, 0},     {-0.8, 0.6}, {-0.6, 0.8},  {0, 1}};
    if (hour < 1 || hour > 12) {
        right = up = 0;
        return;
    }
    right = table[hour - 1][0];
    up = table[hour - 1][1];
}
}  // namespace

QString CervixDiagram::clockColumn(Mark m) {
    return kBases[m].clock;
}

QString CervixDiagram::distanceColumn(Mark m) {
    return kBases[m].distance;
}

QString CervixDiagram::sizeColumn(Mark m) {
    return kBases[m].size;
}

QString CervixDiagram::label(Mark m) {
    return QString::fromUtf8(kBases[m].label);
}

QString CervixDiagram::picture(Mark m) {
    return QLatin1String(kBases[m].picture);
}

CervixDiagram::Box CervixDiagram::place(Mark m, double clock, double distance, double size,
                                        int plate) {
    const Base& b = kBases[m];
    Box box;
    box.height = nearest(b.height + 10 * size - 40);
    box.width = nearest(b.width - (10 * b.width / b.height) * (4 - size));
    double right = 0, up = 0;
    // A clock hour that is not a whole number is no hour of the face: the centre.
    direction(clock == std::floor(clock) ? int(clock) : 0, right, up);
    const double r = plate / 20.0 * distance;
    box.left = nearest(r * right) + plate / 2 - box.width / 2;
    box.top = plate / 2 - nearest(r * up) - box.height / 2;
    box.shown = size > 0;
    return box;
}

}  // namespace velmora
