// An instant in time as the records hold it: seconds since 2001-01-01 00:00:00 UTC.
#include "ostrakel/util/date.hpp"

#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/unrepeatable.hpp"

#include <chrono>

namespace ostrakel {

std::optional<std::int64_t> Date::roundedMillisecondsSince1970() const {
    return roundedInt64(secondsSince1970() * 1000.0);
}

Date Date::now() {
    using namespace std::chrono;
    Unrepeatable::noteRead();
    const auto sinceEpoch = duration<double>(system_clock::now().time_since_epoch());
    return fromSecondsSince1970(sinceEpoch.count());
}

} // namespace ostrakel
