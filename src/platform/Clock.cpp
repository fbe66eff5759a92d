#include "Clock.h"

#include <optional>

namespace velmora {

namespace {
std::optional<QDateTime>& frozen() {
    static std::optional<QDateTime> moment;
    return moment;
}
}  // namespace

QDate Clock::today() {
    return now().date();
}

QDateTime Clock::now() {
    if (frozen())
        return *frozen();
    return QDateTime::currentDateTime();
}

void Clock::set(const QDateTime& moment) {
    frozen() = moment;
}

void Clock::reset() {
    frozen().reset();
}

void Clock::keepTimeZoneLoaded() {
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
}

}  // namespace velmora
