// A dive known only from the phone's exit mark, not yet in the log.
#pragma once

#include "ostrakel/physics/breathing_mode.hpp"
#include "ostrakel/util/date.hpp"
#include "ostrakel/util/uuid.hpp"

#include <optional>
#include <string>

namespace ostrakel {

struct PhoneDive {
    Uuid markID;
    Date start;
    Date end;
    std::optional<double> maxDepthM;
    std::optional<double> durationMin;
    std::optional<bool> deco;
    std::optional<BreathingMode> mode;
    std::optional<std::string> gas;
    std::optional<double> latitude;
    std::optional<double> longitude;
    bool operator==(const PhoneDive&) const = default;
};

} // namespace ostrakel
