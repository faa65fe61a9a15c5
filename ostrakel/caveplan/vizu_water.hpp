// The water of a cave: fresh, salt, or fresh over salt with a halocline.
#pragma once

#include "ostrakel/util/raw_enum.hpp"

namespace ostrakel {

enum class VizuWater { fresh, salt, halocline };

template <> struct RawEnum<VizuWater> {
    static constexpr std::array cases{
        std::pair{VizuWater::fresh, std::string_view{"fresh"}},
        std::pair{VizuWater::salt, std::string_view{"salt"}},
        std::pair{VizuWater::halocline, std::string_view{"halocline"}},
    };
    static constexpr bool enumerable = true;
};

} // namespace ostrakel
