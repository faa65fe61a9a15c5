// A plan result's profile samples: held as given, or worked out when first read.
#include "ostrakel/model/profile_samples.hpp"

#include <utility>

namespace ostrakel {

ProfileSamples::ProfileSamples(Make make) : pending_(std::make_shared<Pending>()) {
    pending_->make = std::move(make);
}

const std::vector<ProfilePoint>& ProfileSamples::get() const {
    if (!pending_) {
        return points_;
    }
    Pending& pending = *pending_;
    std::call_once(pending.once, [&pending] {
        pending.points = pending.make();
        // What it held (a planner, the run's partial samples) is no longer needed.
        pending.make = nullptr;
    });
    return pending.points;
}

std::vector<ProfilePoint>& ProfileSamples::edit() {
    if (pending_) {
        get();
        // Only this copy holds them: they move over instead of being copied.
        if (pending_.use_count() == 1) {
            points_ = std::move(pending_->points);
        } else {
            points_ = pending_->points;
        }
        pending_.reset();
    }
    return points_;
}

} // namespace ostrakel
