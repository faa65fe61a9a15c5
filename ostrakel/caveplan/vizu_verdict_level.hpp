// The four verdict levels of a cave dive, also used to grade any planned dive.
#pragma once

#include "ostrakel/util/raw_enum.hpp"

#include <string>

namespace ostrakel::VizuVerdict {

/// In this order; the order places each level's word in the catalogue.
enum class Level { green, yellow, red, unknown };

/// The level's word in the interface language.
std::string word(Level level);

} // namespace ostrakel::VizuVerdict

namespace ostrakel {

template <> struct RawEnum<VizuVerdict::Level> {
    static constexpr std::array cases{
        std::pair{VizuVerdict::Level::green, std::string_view{"green"}},
        std::pair{VizuVerdict::Level::yellow, std::string_view{"yellow"}},
        std::pair{VizuVerdict::Level::red, std::string_view{"red"}},
        std::pair{VizuVerdict::Level::unknown, std::string_view{"unknown"}},
    };
    static constexpr bool enumerable = true;
};

} // namespace ostrakel
