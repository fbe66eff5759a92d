#include "CervixDiagram.h"

#include <cfenv>
#include <cmath>

namespace velmora {

namespace {
struct Base {
    const char* name;
    const char* label;
    const char* picture;
    double height, width;  // at size 4
};
const Base kBases[CervixDiagram::kMarkCount] = {
    {"SCJ", "ขอบเขต SCJ", ":/pictures/mark-scj.svg", 48, 88},
    {"WHITE", "รอยโรคสีขาวขุ่น", ":/pictures/mark-white.svg", 53, 60},
    {"HOLE", "รูเปิดปากมดลูก", ":/pictures/mark-hole.svg", 27, 17},
    {"CANCER", "ส่วนที่สงสัยมะเร็ง", ":/pictures/mark-cancer.svg", 22, 23},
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
    return QStringLiteral("IMG_L_") + QLatin1String(kBases[m].name);
}

QString CervixDiagram::distanceColumn(Mark m) {
    return QStringLiteral("IMG_W_") + QLatin1String(kBases[m].name);
}

QString CervixDiagram::sizeColumn(Mark m) {
    return QStringLiteral("IMG_T_") + QLatin1String(kBases[m].name);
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
