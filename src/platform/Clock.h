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

    // Call first in main(). Without TZ, the C library looks at the system's time zone file
    // again at every local-time conversion; naming that same file in TZ keeps the zone and
    // makes the conversions of a list or an export of millions of dates several times faster.
    static void keepTimeZoneLoaded();
};

}  // namespace velmora
