// The depth and temperature samples of a FIT activity file.
#pragma once

#include "ostrakel/util/date.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

namespace ostrakel {

/// One raw sample with an absolute time; metres (positive down) and degrees Celsius.
struct FITSample {
    Date time;
    std::optional<double> depthM{};
    std::optional<double> temperatureC{};

    friend bool operator==(const FITSample&, const FITSample&) = default;
};

/// The bytes are not a FIT file, or the file is damaged or cut short. Carries no text for the
/// user: callers say it in their own words.
class FITError : public std::runtime_error {
public:
    enum class Kind { notFIT, truncated };
    explicit FITError(Kind kind)
        : std::runtime_error(kind == Kind::notFIT ? "not a FIT file" : "FIT file truncated"),
          kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

namespace FIT {

/// The "record" messages' samples in file order; samples without a timestamp are dropped.
/// Throws `FITError` and returns nothing partial.
std::vector<FITSample> samples(std::span<const std::uint8_t> data);

} // namespace FIT

} // namespace ostrakel
