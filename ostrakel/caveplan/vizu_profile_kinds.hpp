// Kinds of survey legs, cave features and branch sides shared by profiles and routes.
#pragma once

#include "ostrakel/util/raw_enum.hpp"

namespace ostrakel {

/// A leg along a line, a jump between lines, or a gap in a line.
enum class VizuLegKind { line, jump, gap };

enum class VizuFeatureKind {
    sump,
    restriction,
    halocline,
    airBell,
    flow,
    arrow,
    cookie,
    marker,
    noMount,
    tee,
    note,
};

/// Side on which a branch leaves its parent line.
enum class VizuSide { left, right };

template <> struct RawEnum<VizuLegKind> {
    static constexpr std::array cases{
        std::pair{VizuLegKind::line, std::string_view{"line"}},
        std::pair{VizuLegKind::jump, std::string_view{"jump"}},
        std::pair{VizuLegKind::gap, std::string_view{"gap"}},
    };
    static constexpr bool enumerable = true;
};

template <> struct RawEnum<VizuFeatureKind> {
    static constexpr std::array cases{
        std::pair{VizuFeatureKind::sump, std::string_view{"sump"}},
        std::pair{VizuFeatureKind::restriction, std::string_view{"restriction"}},
        std::pair{VizuFeatureKind::halocline, std::string_view{"halocline"}},
        std::pair{VizuFeatureKind::airBell, std::string_view{"airBell"}},
        std::pair{VizuFeatureKind::flow, std::string_view{"flow"}},
        std::pair{VizuFeatureKind::arrow, std::string_view{"arrow"}},
        std::pair{VizuFeatureKind::cookie, std::string_view{"cookie"}},
        std::pair{VizuFeatureKind::marker, std::string_view{"marker"}},
        std::pair{VizuFeatureKind::noMount, std::string_view{"noMount"}},
        std::pair{VizuFeatureKind::tee, std::string_view{"tee"}},
        std::pair{VizuFeatureKind::note, std::string_view{"note"}},
    };
    static constexpr bool enumerable = true;
};

template <> struct RawEnum<VizuSide> {
    static constexpr std::array cases{
        std::pair{VizuSide::left, std::string_view{"left"}},
        std::pair{VizuSide::right, std::string_view{"right"}},
    };
    static constexpr bool enumerable = true;
};

} // namespace ostrakel
