// Stops the program's clock at a moment for as long as the guard lives, so that a failing
// assertion that leaves a test early cannot leave the clock stopped for the tests after it.
#pragma once

#include "platform/Clock.h"

namespace velmora::test {

class FrozenClock {
public:
    explicit FrozenClock(const QDateTime& moment) { Clock::set(moment); }
    FrozenClock(QDate day, QTime time) : FrozenClock(QDateTime(day, time)) {}
    ~FrozenClock() { Clock::reset(); }
    FrozenClock(const FrozenClock&) = delete;
    FrozenClock& operator=(const FrozenClock&) = delete;
};

}  // namespace velmora::test
