// The planner's answer for one plan: schedule, times, oxygen, gas use, warnings and tissues.
#pragma once

#include "ostrakel/model/gas_usage.hpp"
#include "ostrakel/model/plan_step.hpp"
#include "ostrakel/model/plan_warning.hpp"
#include "ostrakel/model/profile_point.hpp"
#include "ostrakel/model/profile_samples.hpp"
#include "ostrakel/physics/tissue_state.hpp"
#include "ostrakel/text/text_id.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ostrakel {

/// Catalogue texts of a result's status line.
namespace PlanStatusText {
inline constexpr TextId failed{307};   ///< the plan cannot be computed
inline constexpr TextId critical{308}; ///< a danger warning
inline constexpr TextId clear{309};    ///< no warnings
inline constexpr TextId warnings{310}; ///< warnings, none of them critical
} // namespace PlanStatusText

/// A computed plan, or a failed one with `error` set (planning never throws).
struct PlanResult {
    /// The model's label, with "/GFS n" for a separate surfacing gradient factor and
    /// " (bailout)" for a bailout plan.
    std::string modelLabel;
    std::vector<PlanStep> steps; ///< the schedule as shown
    double runtimeMin;           ///< at surfacing
    double decoTimeMin;
    double stopTimeMin; ///< above 0 exactly when the dive needs decompression
    double firstStopM;
    std::int64_t ndlAtBottomMin; ///< whole minutes left at the bottom
    double maxDepthM;
    double cns; ///< percent, a previous dive's remainder included
    double otu; ///< a previous dive's included
    std::vector<GasUsage> gasUsage;
    double ccrO2Litres;                ///< rebreather oxygen used, litres at the surface
    double ccrDiluentLitres;           ///< rebreather diluent used, litres at the surface
    std::vector<PlanWarning> warnings; ///< in raising order, one per text
    TissueState tissuesAtEnd;
    /// Per compartment at surfacing: inert tension over the nitrogen pressure of air breathed
    /// at the surface (1 = saturated with air).
    std::vector<double> tissueLoadAtEnd;
    /// Per compartment at surfacing: gradient factor at the surface pressure, percent.
    std::vector<double> gfAtSurface;
    std::optional<std::string> error;
    std::vector<PlanStep> exactSteps; ///< the schedule with exact, unmerged times; not stored
    std::vector<PlanStep> segments;   ///< the simulated segments; not stored

    PlanResult(std::string modelLabel_, std::vector<PlanStep> steps_, double runtimeMin_,
               double decoTimeMin_, double stopTimeMin_, double firstStopM_,
               std::int64_t ndlAtBottomMin_, double maxDepthM_, double cns_, double otu_,
               std::vector<GasUsage> gasUsage_, double ccrO2Litres_, double ccrDiluentLitres_,
               std::vector<PlanWarning> warnings_, ProfileSamples samples_,
               TissueState tissuesAtEnd_, std::vector<double> tissueLoadAtEnd_,
               std::vector<double> gfAtSurface_, std::optional<std::string> error_,
               std::vector<PlanStep> exactSteps_ = {}, std::vector<PlanStep> segments_ = {});

    /// The profile samples, worked out when first read where the planner left them so (once,
    /// also for copies and for readers on two threads).
    const std::vector<ProfilePoint>& profile() const { return profile_.get(); }
    /// The samples to change in place (no longer shared with copies).
    std::vector<ProfilePoint>& editProfile() { return profile_.edit(); }
    /// Replaces the samples, by a list or by a way to work them out.
    void setProfile(ProfileSamples samples) { profile_ = std::move(samples); }

    /// No error, some gas use, and every cylinder keeps its reserve.
    bool hasGasReserve() const;
    /// `hasGasReserve` and no critical warning.
    bool hasSufficientGas() const;
    bool hasCriticalWarnings() const;
    bool isDecoDive() const { return stopTimeMin > 0; }
    /// The status line in the interface language: failed, critical, clear or warnings.
    std::string statusLabel() const;

    /// Over all 21 fields, the unstored lists included.
    friend bool operator==(const PlanResult&, const PlanResult&) = default;

private:
    ProfileSamples profile_;
};

/// Every stored member; "error" only when present; `exactSteps` and `segments` are never
/// written. Throws `EncodingError` for a non-finite number.
nlohmann::json toJson(const PlanResult& result);
/// Strict: every stored member but "error" required with its kind (nested records strict too);
/// `exactSteps` and `segments` come back empty. Throws `DecodingError` naming the path.
PlanResult planResultFromJson(const nlohmann::json& json);

} // namespace ostrakel

template <> struct std::hash<ostrakel::PlanResult> {
    std::size_t operator()(const ostrakel::PlanResult& result) const noexcept;
};
