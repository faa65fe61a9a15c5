// The guided line workflow: its switch, the chosen apparatus, its numbered steps, where
// "continue" leads, the remembered step per plan and a typed penetration distance.
#pragma once

#include "ostrakel/cave/route/vizu_steps.hpp"
#include "ostrakel/caveplan/vizu_enums.hpp"
#include "ostrakel/util/raw_enum.hpp"
#include "ostrakel/util/uuid.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

class Settings;
struct PlanInput;
struct VizuPoint;

/// Stateless: the workflow's memory lives in the user defaults passed in.
namespace VizuLine {

enum class Apparatus { oc, ccr };

struct Continue {
    enum class Kind { open, draft, saved };
    Kind kind = Kind::open;
    Uuid id{};
    std::string name{};

    bool operator==(const Continue&) const = default;
};

inline constexpr std::string_view gateKey = "vizuLine";
inline constexpr std::string_view appKey = "vizuLineApp";
inline constexpr std::string_view stepsKey = "vizuLineSteps";
/// Remembered steps kept; the alphabetically first plan ids go beyond it.
inline constexpr std::size_t maxRememberedSteps = 200;

inline constexpr int total = 6;
inline constexpr std::string_view startNameKey = "LINE_STEP_START";
inline constexpr std::string_view startAnchor = "line.start";
inline constexpr std::array<TurnRule, 3> turnRules{TurnRule::thirds, TurnRule::quarter,
                                                   TurnRule::sixth};

/// On while nothing is stored.
bool isOn(const Settings& defaults);
/// `ccr` only for the stored text "ccr" exactly.
Apparatus apparatus(const Settings& defaults);
void setApparatus(Apparatus apparatus, Settings& defaults);
Apparatus apparatusOf(const PlanInput& input);
std::string_view apparatusKey(Apparatus apparatus);
std::string_view apparatusHintKey(Apparatus apparatus);
std::string_view apparatusNoteKey(Apparatus apparatus);

/// The wizard steps follow the start as steps 2 to 6.
int number(VizuSteps::Step step);
std::string_view nameKey(VizuSteps::Step step);
std::string_view anchor(VizuSteps::Step step);

/// Metres above 0 from a typed text (a decimal comma accepted); nothing otherwise.
std::optional<double> parsePenetration(std::string_view text);
/// The last point moved to `metres`; interior points keep their (reference) distances when they
/// lie before it, else are scaled into it. Unchanged for fewer than two points or a distance
/// that is not positive and finite.
std::vector<VizuPoint> withPenetration(const std::vector<VizuPoint>& points, double metres,
                                       const std::optional<std::vector<VizuPoint>>& base);

/// The open cave plan, else the most recently saved draft or saved cave plan (saved plans win
/// ties); nothing without one.
std::optional<Continue> continueTarget(const PlanInput* open, const std::vector<PlanInput>& saved,
                                       const std::vector<PlanInput>& drafts);

std::optional<VizuSteps::Step> lastStep(const Uuid& id, const Settings& defaults);
/// Remembers the step, writing only on a change; beyond 200 plans the alphabetically first
/// other ids are forgotten.
void setLastStep(VizuSteps::Step step, const Uuid& id, Settings& defaults);
/// The remembered step when `line` is on, else `check` once the route is made, else `vizu`.
VizuSteps::Step openStep(const PlanInput& input, bool line, const Settings& defaults);

} // namespace VizuLine

template <> struct RawEnum<VizuLine::Apparatus> {
    static constexpr std::array cases{
        std::pair{VizuLine::Apparatus::oc, std::string_view{"oc"}},
        std::pair{VizuLine::Apparatus::ccr, std::string_view{"ccr"}},
    };
    static constexpr bool enumerable = true;
};

} // namespace ostrakel
