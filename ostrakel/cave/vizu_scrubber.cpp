#include "ostrakel/cave/vizu_scrubber.hpp"

#include "ostrakel/cave/vizu_plan.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <cmath>
#include <memory>
#include <mutex>

namespace ostrakel::VizuMax {

namespace {

std::mutex sourceMutex;
std::shared_ptr<const ScrubberSource> currentSource;

std::shared_ptr<const ScrubberSource> source() {
    std::lock_guard lock(sourceMutex);
    return currentSource;
}

} // namespace

void setScrubberFromEquipment(ScrubberSource next) {
    auto stored = next ? std::make_shared<const ScrubberSource>(std::move(next)) : nullptr;
    std::lock_guard lock(sourceMutex);
    currentSource = std::move(stored);
}

double scrubberMinutes(const PlanInput& input) {
    // Called outside the lock so that a source may take its time or read other settings.
    if (const auto from = source()) {
        if (const auto minutes = (*from)(input);
            minutes && std::isfinite(*minutes) && *minutes >= 10 && *minutes <= 1000) {
            return *minutes;
        }
    }
    if (input.vizu && input.vizu->ccr) {
        return input.vizu->ccr->scrubberMin;
    }
    return 180;
}

} // namespace ostrakel::VizuMax
