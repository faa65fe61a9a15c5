// Whether a plan can be planned, may be edited or saved, and which cylinders may be removed.
#pragma once

#include "ostrakel/model/plan_warning.hpp"
#include "ostrakel/text/text_id.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ostrakel {

struct PlanInput;

/// Catalogue texts of the plan input check, one per rule; those that name rates take their
/// bounds from `validationArgs`, the others take no arguments.
namespace PlanValidationText {
inline constexpr TextId counts{341};      ///< 1 … 32 cylinders, 1 … 64 levels
inline constexpr TextId altitude{342};    ///< -500 … 6000 m
inline constexpr TextId gradients{343};   ///< 1 ≤ low ≤ high ≤ 100
inline constexpr TextId vpmB{344};        ///< conservatism 0 … 4
inline constexpr TextId descent{345};     ///< 1 … 60 m/min
inline constexpr TextId ascent{346};      ///< 1 … 30 m/min
inline constexpr TextId finalAscent{347}; ///< 0.5 … 15 m/min
inline constexpr TextId lastStop{348};    ///< 1 … 12 m
inline constexpr TextId stopIncrement{349};
inline constexpr TextId decoSwitchPpO2{350};
inline constexpr TextId bottomPpO2Max{351};
inline constexpr TextId bottomSetpoint{352};
inline constexpr TextId decoSetpoint{353};
inline constexpr TextId sacBottom{27880}; ///< {0} … {1}: the rate's bounds
inline constexpr TextId sacDeco{27881};   ///< {0} … {1}
inline constexpr TextId reserve{356};
inline constexpr TextId safetyStopMinutes{357};
inline constexpr TextId safetyStopDepth{358};
inline constexpr TextId endLimit{359};
inline constexpr TextId airBreakOn{360};
inline constexpr TextId airBreakOff{361};
inline constexpr TextId gasSwitch{362};
inline constexpr TextId ccrO2{27882};            ///< {0} … {1}
inline constexpr TextId ccrDiluent{27883};       ///< {0} … {1}
inline constexpr TextId loopVolume{28240};       ///< {0} … {1}: the volume's bounds
inline constexpr TextId o2CylinderVolume{29521}; ///< {0} … {1}: the sizes' bounds
inline constexpr TextId o2CylinderPressure{367};
inline constexpr TextId cylinderGas{368};
inline constexpr TextId cylinderSize{29520}; ///< {0} … {1}: the sizes' bounds
inline constexpr TextId cylinderSwitchPpO2{370};
inline constexpr TextId levelDepthTime{371};
inline constexpr TextId levelCylinder{372};
inline constexpr TextId levelCylinderOff{373};
inline constexpr TextId setpointSwitching{374};
inline constexpr TextId setpointSingleDepth{375};
inline constexpr TextId diluentCount{376};
inline constexpr TextId diluentOff{377};
inline constexpr TextId diluentInert{378};
inline constexpr TextId diluentLevels{379};
inline constexpr TextId totalTime{380}; ///< at most 1440 min
inline constexpr TextId previousDive{381};
inline constexpr TextId bubbleCheckMinutes{835};
inline constexpr TextId bubbleCheckDepth{836};
inline constexpr TextId suitAndWeights{841};
inline constexpr TextId gfsHigh{1223};
inline constexpr TextId scr{27884}; ///< fresh gas {0} … {1}, oxygen use {2} … {3}
inline constexpr TextId ccrStopsAscent{1292};
inline constexpr TextId stopPadding{1319};
inline constexpr TextId manualSetpoints{1320};
/// The analysed mix of a cylinder, which the planner breathes, has no oxygen.
inline constexpr TextId analysedGas{2931};
/// A cave leg's own travel rate is not a number, negative, or too slow for its depth change.
inline constexpr TextId legTravelRate{2932};
} // namespace PlanValidationText

/// Longest time a level may take, minutes; a cave leg's own travel must fit in it too.
inline constexpr double maxLevelMinutes = 600;

/// The one gate in front of planning: nothing when the plan can be planned, else the text of the
/// first rule it breaks, in the current language: a catalogue text of `PlanValidationText` or
/// the gate text of the cave plan's atlas route, unchanged. Every number a rule tests must be
/// finite and inside its range (bounds included); an unset optional setting passes. Never
/// throws for any plan (the catalogue must be installed).
std::optional<std::string> validationError(const PlanInput& plan);
/// The same kept as a catalogue text with its arguments, so that it reads in the language and
/// units it is shown in; a gate text of the atlas route is kept as it reads.
std::optional<WarningArg> validationProblem(const PlanInput& plan);
/// The `PlanValidationText` that `validationError` renders; nothing for a plan that passes or
/// that its atlas route's gate stops.
std::optional<TextId> validationTextId(const PlanInput& plan);
/// The kept arguments of `plan`'s `validationTextId` text when it names figures, so that it
/// reads in the units of the moment (cylinder sizes at the fill of the cylinder it is about);
/// none for a text without figures.
std::vector<WarningArg> validationArgs(TextId id, const PlanInput& plan);

/// Whether the plan would validate as a plain open-circuit plan with every cylinder enabled and
/// with a cave plan that cannot be planned yet (atlas route, empty or unknown depths) replaced
/// by one empty level.
bool isEditableDraft(const PlanInput& plan);

/// Whether the plan may be saved: a valid plan always; an invalid one only when it carries a
/// cave plan with an atlas route, its editable draft validates, and the route gate is open or
/// the plan is sealed.
bool isStorable(const PlanInput& plan);

/// The plan without cylinder `index`, levels re-pointed past it; nothing when the index is out
/// of range, the plan would be left without a cylinder, or a level breathes from it.
std::optional<PlanInput> removingCylinder(const PlanInput& plan, std::int64_t index);

} // namespace ostrakel
