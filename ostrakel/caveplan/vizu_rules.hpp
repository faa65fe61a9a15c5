// Training levels, rule presets and rebreather limits stored in a cave plan.
#pragma once

#include "ostrakel/util/raw_enum.hpp"

#include "ostrakel/util/json_errors.hpp"

#include <nlohmann/json_fwd.hpp>

#include <type_traits>

namespace ostrakel {

enum class VizuRuleLevel { cavern, intro, fullVizu, techVizu, ccrVizu };

/// One agency standard's limits for a level, or free practice.
enum class VizuRulePreset {
    nssCavern,
    nssApprentice,
    nssVizu,
    nssStage,
    nssCcr,
    tdiIntro,
    tdiFullVizu,
    utd,
    gueVizu1,
    gueCcr,
    practice,
};

template <> struct RawEnum<VizuRuleLevel> {
    static constexpr std::array cases{
        std::pair{VizuRuleLevel::cavern, std::string_view{"cavern"}},
        std::pair{VizuRuleLevel::intro, std::string_view{"intro"}},
        std::pair{VizuRuleLevel::fullVizu, std::string_view{"fullVizu"}},
        std::pair{VizuRuleLevel::techVizu, std::string_view{"techVizu"}},
        std::pair{VizuRuleLevel::ccrVizu, std::string_view{"ccrVizu"}},
    };
    static constexpr bool enumerable = true;
};

template <> struct RawEnum<VizuRulePreset> {
    static constexpr std::array cases{
        std::pair{VizuRulePreset::nssCavern, std::string_view{"nssCavern"}},
        std::pair{VizuRulePreset::nssApprentice, std::string_view{"nssApprentice"}},
        std::pair{VizuRulePreset::nssVizu, std::string_view{"nssVizu"}},
        std::pair{VizuRulePreset::nssStage, std::string_view{"nssStage"}},
        std::pair{VizuRulePreset::nssCcr, std::string_view{"nssCcr"}},
        std::pair{VizuRulePreset::tdiIntro, std::string_view{"tdiIntro"}},
        std::pair{VizuRulePreset::tdiFullVizu, std::string_view{"tdiFullVizu"}},
        std::pair{VizuRulePreset::utd, std::string_view{"utd"}},
        std::pair{VizuRulePreset::gueVizu1, std::string_view{"gueVizu1"}},
        std::pair{VizuRulePreset::gueCcr, std::string_view{"gueCcr"}},
        std::pair{VizuRulePreset::practice, std::string_view{"practice"}},
    };
    static constexpr bool enumerable = true;
};

/// Rebreather limits: scrubber time and the shares of scrubber, oxygen and diluent that may be
/// used before turning.
struct VizuCcrLimits {
    double scrubberMin = 180;
    double scrubberShare = 1.0 / 3.0;
    double o2Share = 1.0 / 3.0;
    double diluentShare = 1.0 / 3.0;
    bool mixedTeam = false;

    bool operator==(const VizuCcrLimits&) const = default;
};

/// Read from an object (anything else is a `DecodingError`); a missing, null or mistyped key
/// takes its default. All five keys are written.
nlohmann::ordered_json toJson(const VizuCcrLimits& limits);
VizuCcrLimits fromJson(const nlohmann::json& json, std::type_identity<VizuCcrLimits>);

} // namespace ostrakel
