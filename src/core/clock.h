// The one source of "today" and "now"; tests set it, nothing else reads the system clock.
#pragma once

#include <QDate>
#include <QDateTime>

namespace velmora {

class Clock {
public:
    static QDate today();
    static QDateTime now();

    // Freezes the clock at a moment (tests); reset() returns to the system clock.
    static void set(const QDateTime& moment);
    static void reset();
};

}  // namespace velmora
