// Whether a cave dive turns and comes back or passes through the cave.
#pragma once

#include "ostrakel/util/raw_enum.hpp"

namespace ostrakel {

/// `outAndBack` turns and returns the way in; `traverse` leaves by another way; `circuit` goes
/// round a loop.
enum class VizuRouteKind { outAndBack, traverse, circuit };

template <> struct RawEnum<VizuRouteKind> {
    static constexpr std::array cases{
        std::pair{VizuRouteKind::outAndBack, std::string_view{"outAndBack"}},
        std::pair{VizuRouteKind::traverse, std::string_view{"traverse"}},
        std::pair{VizuRouteKind::circuit, std::string_view{"circuit"}},
    };
    static constexpr bool enumerable = true;
};

} // namespace ostrakel
