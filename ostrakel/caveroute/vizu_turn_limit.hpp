// Which limit sets the turn of a cave dive: the turn rule or the rock-bottom reserve.
#pragma once

#include "ostrakel/util/raw_enum.hpp"

namespace ostrakel {

namespace Vizu {
enum class TurnLimit { rule, rockBottom };
} // namespace Vizu

template <> struct RawEnum<Vizu::TurnLimit> {
    static constexpr std::array cases{
        std::pair{Vizu::TurnLimit::rule, std::string_view{"rule"}},
        std::pair{Vizu::TurnLimit::rockBottom, std::string_view{"rockBottom"}},
    };
    static constexpr bool enumerable = false;
};

} // namespace ostrakel
