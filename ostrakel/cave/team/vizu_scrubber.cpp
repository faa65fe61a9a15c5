// The process-wide scrubber lookup, the three-source scrubber time and the share text.
#include "ostrakel/cave/team/vizu_scrubber.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/util/numeric.hpp"

#include <fmt/format.h>

#include <cmath>
#include <memory>
#include <mutex>

namespace ostrakel::VizuMax {

namespace {

// Calculations read the lookup on their own threads; a shared pointer taken under the lock
// keeps the function alive while it runs even when the application replaces it meanwhile.
std::mutex lookupMutex;
std::shared_ptr<const ScrubberLookup> currentLookup =
    std::make_shared<const ScrubberLookup>(defaultScrubberSource);

std::shared_ptr<const ScrubberLookup> lookup() {
    std::lock_guard lock(lookupMutex);
    return currentLookup;
}

std::optional<double> fromEquipment(const PlanInput& input) {
    // Called outside the lock so that a lookup may take its time or read other settings.
    if (const auto from = lookup()) {
        if (const auto minutes = (*from)(input);
            minutes && std::isfinite(*minutes) && *minutes >= 10 && *minutes <= 1000) {
            return *minutes;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<double> defaultScrubberSource(const PlanInput& input) {
    if (!input.rebreather) {
        return std::nullopt;
    }
    return input.rebreather->scrubberMinutes;
}

void setScrubberFromEquipment(ScrubberLookup next) {
    auto stored = next ? std::make_shared<const ScrubberLookup>(std::move(next)) : nullptr;
    std::lock_guard lock(lookupMutex);
    currentLookup = std::move(stored);
}

ScrubberLookup scrubberFromEquipment() {
    const auto current = lookup();
    return current ? *current : ScrubberLookup{};
}

double scrubberMinutes(const PlanInput& input) {
    if (const auto minutes = fromEquipment(input)) {
        return *minutes;
    }
    if (input.vizu && input.vizu->ccr) {
        return input.vizu->ccr->scrubberMin;
    }
    return typicalScrubberMin;
}

ScrubberSource scrubberSource(const PlanInput& input) {
    if (fromEquipment(input)) {
        return ScrubberSource::equipment;
    }
    if (input.vizu && input.vizu->ccr) {
        return ScrubberSource::plan;
    }
    return ScrubberSource::typical;
}

std::string shareText(double share) {
    struct Named {
        double value;
        const char* text;
    };
    static constexpr Named named[] = {
        {1.0 / 3.0, "1/3"}, {0.25, "1/4"}, {0.5, "1/2"}, {1.0 / 6.0, "1/6"}};
    for (const auto& n : named) {
        if (std::abs(share - n.value) < 1e-6) {
            return n.text;
        }
    }
    const auto percent = truncatedInt64(std::floor(share * 100 + 0.5));
    if (!percent) {
        return "—";
    }
    return fmt::format("{} %", *percent);
}

} // namespace ostrakel::VizuMax
