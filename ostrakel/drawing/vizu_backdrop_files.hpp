// How a backdrop is stored: file names per plan and view, picture size, calibration JSON.
#pragma once

#include "ostrakel/cave/photo/vizu_backdrop.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace ostrakel::VizuBackdropFiles {

/// The calibration picks: two picture points and what they stand for.
struct Pts {
    double p1x = 0;
    double p1y = 0;
    double p2x = 0;
    double p2y = 0;
    std::optional<double> realDistanceM{};
    std::optional<double> realDxM{};
    std::optional<double> realDyM{};
    std::optional<std::string> pointA{}; ///< the cave point of the first pick
    std::optional<std::string> pointB{};

    bool operator==(const Pts&) const = default;
};

/// One stored backdrop: the picture-to-map matrix and the picks it came from.
struct Meta {
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double e = 0;
    double f = 0;
    std::optional<Pts> pts{};

    VizuBackdrop::Mat mat() const { return {a, b, c, d, e, f}; }
    static Meta of(const VizuBackdrop::Mat& m, std::optional<Pts> pts);

    bool operator==(const Meta&) const = default;
};

/// The longest side of a stored picture, pixels.
inline constexpr int maxSide = 2048;

/// "vizu-" + the identifier lower-cased with all but letters, numbers and "-" dropped ("x"
/// when nothing is left) + "-".
std::string prefix(std::string_view planId);
std::string imageName(std::string_view planId, bool section);
std::string metaName(std::string_view planId, bool section);
bool belongsTo(std::string_view fileName, std::string_view planId);

/// The size scaled down to at most `maxSide` on its longer side, never enlarged; sizes that
/// are not both positive pass unchanged.
std::pair<int, int> targetSize(int width, int height);

/// Compact JSON with sorted keys; "{}" when a number is not finite.
std::string encode(const Meta& meta);
/// Nothing for text that is not a JSON object, a required key missing or not a number, an
/// optional key of the wrong kind, a matrix entry that is not finite, or text over 1 MiB.
std::optional<Meta> decode(std::string_view text);

} // namespace ostrakel::VizuBackdropFiles
