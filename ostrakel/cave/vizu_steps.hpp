// The five steps of the cave planner's wizard.
#pragma once

#include "ostrakel/util/raw_enum.hpp"

namespace ostrakel::VizuSteps {

/// In the order the wizard walks them; the raw values name their help screens.
enum class Step { vizu, path, gear, check, result };

} // namespace ostrakel::VizuSteps

namespace ostrakel {

template <> struct RawEnum<VizuSteps::Step> {
    static constexpr std::array cases{
        std::pair{VizuSteps::Step::vizu, std::string_view{"vizu"}},
        std::pair{VizuSteps::Step::path, std::string_view{"path"}},
        std::pair{VizuSteps::Step::gear, std::string_view{"gear"}},
        std::pair{VizuSteps::Step::check, std::string_view{"check"}},
        std::pair{VizuSteps::Step::result, std::string_view{"result"}},
    };
    static constexpr bool enumerable = true;
};

} // namespace ostrakel
