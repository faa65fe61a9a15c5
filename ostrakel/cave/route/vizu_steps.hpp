// The cave wizard's steps: labels, the opening step, which steps are complete, board hints.
#pragma once

#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/util/raw_enum.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ostrakel::VizuSteps {

enum class Step { vizu, path, gear, check, result };
inline constexpr std::array<Step, 5> all{Step::vizu, Step::path, Step::gear, Step::check,
                                         Step::result};

std::string_view rawValue(Step step);
/// Nothing for a text other than the five raw values.
std::optional<Step> stepFromRaw(std::string_view raw);

/// What the map board shows, for its one-line hint.
struct Situation {
    bool noPlan = false;
    bool drawn = false;
    std::int64_t points = 0;
    std::optional<std::string> selectedName{};
    bool aim = false;
    std::optional<std::string> jumpFrom{};
    std::optional<std::string> calibrating{}; ///< shown as it is

    bool operator==(const Situation&) const = default;
};

std::string label(Step step);
/// The plan names a dive site, carries a network route, or its line was drawn.
bool hasRoute(const PlanInput& input);
/// `hasRoute` and the line is no longer the empty placeholder.
bool routeMade(const PlanInput& input);
/// `check` once the route is made, else `vizu`.
Step initial(const PlanInput& input);
/// Whether `step` is complete for `input`; never for `check` and `result`, nor without a
/// cave plan.
bool done(const PlanInput& input, Step step);
std::string hint(const Situation& situation);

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
