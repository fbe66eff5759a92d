// The clock-face diagram of the cervix on a VIA screening: where each of the four marks sits on
// the round plate, from its clock hour, distance from the centre and size. The entry screen and
// the printed VIA form draw the same marks from these numbers.
#pragma once

#include <QString>

namespace velmora {

class CervixDiagram {
public:
    enum Mark { Scj, White, Hole, Cancer };
    static constexpr int kMarkCount = 4;
    static constexpr int kPlate = 200;  // the plate's side, in diagram units

    // The mark's box on the plate, in diagram units from the plate's top left corner.
    struct Box {
        int left = 0, top = 0, width = 0, height = 0;
        bool shown = false;  // a mark of size 0 or less is not drawn
    };

    // The record's columns of a mark's clock, distance and size (IMG_L_, IMG_W_, IMG_T_ + name).
    static QString clockColumn(Mark m);
    static QString distanceColumn(Mark m);
    static QString sizeColumn(Mark m);
    // The row label beside the mark's numbers ("ขอบเขต SCJ" ...).
    static QString label(Mark m);
    // The mark's picture, an SVG resource stretched to its box on screen and on paper.
    static QString picture(Mark m);

    // Size: height = base height + 10·size − 40; width = base width − (10·base width /
    // base height)·(4 − size), both to the nearest whole unit. Place: the clock hour's direction
    // times plate/20 · distance from the centre (to the nearest unit, halves to the even one),
    // the box centred there with halves truncated; any hour outside 1..12 is the centre.
    static Box place(Mark m, double clock, double distance, double size, int plate = kPlate);
};

}  // namespace velmora
