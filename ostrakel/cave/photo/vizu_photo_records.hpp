// Values passed between the steps that turn a photographed cave map into a plan.
#pragma once

#include "ostrakel/caveplan/vizu_photo_image.hpp"
#include "ostrakel/caveplan/vizu_photo_plan.hpp"
#include "ostrakel/caveplan/vizu_point.hpp"

#include <optional>
#include <string>
#include <vector>

namespace ostrakel::VizuPhotoPlan {

inline constexpr double maxRulerM = 20000;
/// Shortest usable ruler, pixels.
inline constexpr double minRulerPx = 10;
/// Relative scale error added for perspective: a photograph, a scan.
inline constexpr double perspectivePhoto = 0.04;
inline constexpr double perspectiveScanned = 0.01;

/// A linear calibration of one drawing axis: pixel `p1` shows `v1`, pixel `p2` shows `v2`.
struct Axis {
    double p1 = 0;
    double v1 = 0;
    double p2 = 0;
    double v2 = 0;

    /// All four finite and both spans wider than 1e-9; `at`, `pixelOf` and `perPx` assume it.
    bool valid() const;
    double at(double pixel) const;
    double pixelOf(double value) const;
    /// Value units per pixel.
    double perPx() const;

    bool operator==(const Axis&) const = default;
};

/// One number read from recognised text, in metres, unrounded: "150 ft" is 45.72 m.
struct LabelReading {
    double value = 0;
    std::optional<std::string> unit{}; ///< "m" or "ft" as written; none without a unit
    std::string text{};                ///< the whole label, trimmed

    bool operator==(const LabelReading&) const = default;
};

/// A piece of recognised text and the pixel it stands at.
struct TextItem {
    std::string text{};
    Px at{}; ///< the middle of its box
    /// The box's width and height, pixels; 0 where the recogniser does not say.
    Px size{};

    bool operator==(const TextItem&) const = default;
};

/// A point of the route as traced on the image, with the depth found for it.
struct RoutePoint {
    Px at{};
    std::string name{};
    std::optional<Value> depth{};

    bool operator==(const RoutePoint&) const = default;
};

/// Cave points and their draft made from a traced route.
struct Built {
    std::vector<VizuPoint> points{};
    Draft draft{};
};

} // namespace ostrakel::VizuPhotoPlan
