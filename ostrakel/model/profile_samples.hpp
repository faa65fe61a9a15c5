// A plan result's profile samples: held as given, or worked out when first read.
#pragma once

#include "ostrakel/model/profile_point.hpp"

#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace ostrakel {

/// The samples of a result's profile. Given as a list they are kept as they are; given as a
/// way to work them out, they are worked out once, when first read, and kept: copies share
/// them, and readers on two threads at once wait for the same work. Reading never changes
/// what the samples are, only when they are worked out.
class ProfileSamples {
public:
    using Make = std::function<std::vector<ProfilePoint>()>;

    ProfileSamples() = default;
    ProfileSamples(std::vector<ProfilePoint> points) : points_(std::move(points)) {}
    ProfileSamples(std::initializer_list<ProfilePoint> points) : points_(points) {}
    /// `make` runs at most once, on the first read; it must not throw.
    explicit ProfileSamples(Make make);

    const std::vector<ProfilePoint>& get() const;
    /// The samples to change in place: worked out first if they wait, and no longer shared.
    std::vector<ProfilePoint>& edit();

    friend bool operator==(const ProfileSamples& a, const ProfileSamples& b) {
        return a.get() == b.get();
    }

private:
    struct Pending {
        std::once_flag once;
        Make make;
        std::vector<ProfilePoint> points;
    };
    std::vector<ProfilePoint> points_;
    std::shared_ptr<Pending> pending_;
};

} // namespace ostrakel
