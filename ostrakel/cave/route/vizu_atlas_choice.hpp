// Choosing an atlas place for a plan: how well the atlas covers it, what the choice would
// replace in the plan, and applying the finished route with each stage's new drop point.
#pragma once

#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/text_arg.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

class VizuAtlasPlans;
class VizuAtlasText;
struct VizuAtlasRecord;
struct VizuAtlasRoute;

namespace VizuAtlasChoice {

/// What the atlas holds for a place: a route schematic, plan maps only, or neither.
enum class Coverage { schematic, plan, none };
/// What the plan holds now: an atlas route, a line of its own, or no line.
enum class Current { atlas, manual, none };
/// Where a stage is dropped once the route is applied.
enum class Drop { entry, station, onLine, carried, unsetBeyond };

std::string_view rawValue(Coverage coverage);
std::string_view rawValue(Current current);
std::string_view rawValue(Drop drop);

struct Suitability {
    std::string recordId;
    std::string placeName;
    Coverage coverage = Coverage::none;
    std::int64_t plans = 0;
    std::int64_t schematics = 0;
    std::vector<std::string> known;   ///< what the atlas tells, ready to show
    std::vector<std::string> missing; ///< what the diver still has to enter

    /// The atlas never gives lengths and depths, so nothing is computed from it alone.
    bool computableFromAtlas() const { return false; }
    bool canStart() const { return true; }

    bool operator==(const Suitability&) const = default;
};

struct Replacing {
    Current kind = Current::none;
    std::optional<std::string> placeName;
    std::int64_t points = 0; ///< route sections for an atlas route, else line points
    double lengthM = 0;
    bool incompleteDraft = false; ///< the atlas route still has problems

    bool operator==(const Replacing&) const = default;
};

struct StageMove {
    std::string cylinderId;
    std::optional<double> beforeM;
    std::optional<double> afterM;
    Drop how = Drop::carried;

    bool operator==(const StageMove&) const = default;
};

struct Applied {
    PlanInput input;
    std::vector<StageMove> moves; ///< one per stage of the plan, in stage order

    bool operator==(const Applied&) const = default;
};

/// `atlasTable` renders the depth keys of the plan items (the loaded atlas's text table).
Suitability assess(const VizuAtlasRecord& record, const VizuAtlasPlans* plans,
                   std::int64_t schematics, const VizuAtlasText& atlasTable);
/// With the bundled atlas's text table.
Suitability assess(const VizuAtlasRecord& record, const VizuAtlasPlans* plans,
                   std::int64_t schematics);

Replacing replacing(const PlanInput& input);
/// "NOW_ATLAS", "NOW_MANUAL" or "CUR_OPEN_WATER" for what the plan holds.
std::string replacingText(const Replacing& replacing);
/// A cave plan whose line is more than the empty placeholder, or that has a stage.
bool needsConfirmation(const PlanInput& input);

/// The plan with cave mode on and the route as its line, each stage kept at its drop distance
/// where the new line allows; none when the route has any problem or does not compile.
std::optional<Applied> apply(const PlanInput& input, const VizuAtlasRoute& route);
/// The line shown for one stage move.
std::string describe(const PlanInput& input, const StageMove& move);

/// The keyed table "dive-choice-text", read once; empty when the resource is missing.
const VizuAtlasText& table();
std::string text(std::string_view key, TextArgs args);
template <class... A> std::string text(std::string_view key, const A&... args) {
    if constexpr (sizeof...(A) == 0) {
        return text(key, TextArgs{});
    } else {
        const TextArg list[] = {TextArg(args)...};
        return text(key, TextArgs(list));
    }
}

} // namespace VizuAtlasChoice
} // namespace ostrakel
