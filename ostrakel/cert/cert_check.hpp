// Where a plan goes beyond what the diver's cards allow, as readable issues.
#pragma once

#include "ostrakel/cert/cert_capabilities.hpp"
#include "ostrakel/cert/cert_plan_facts.hpp"
#include "ostrakel/deco/plan_issues.hpp"

#include <optional>
#include <string>
#include <vector>

namespace ostrakel {

struct CertIssue {
    std::string key;                 ///< what is not covered; several issues may share one
    std::string item;                ///< the sentence, in the current language
    std::vector<std::string> needed; ///< level keys that would cover it

    /// The item with the names of the levels that cover it, or alone when none is named.
    std::string text() const;

    friend bool operator==(const CertIssue&, const CertIssue&) = default;
};

namespace CertCheck {

/// The penetration the cavern level covers, metres.
inline constexpr double cavernPenetrationM = 60;
/// The agency standard behind the stage-removal issue.
inline constexpr std::string_view tdiFullVizuSource = "TDI S&P v0126 \u00a720.2";

/// Every thing the plan does that no counting card covers, the cave issues last; without a
/// recognised card that counts, every need of the plan.
std::vector<CertIssue> check(const CertificationCapabilities& caps, const CertPlanFacts& facts);
std::vector<CertIssue> check(const CertificationCapabilities& caps, const PlanInput& input,
                             const PlanResult* result, const std::optional<Rebreather>& rebreather,
                             const std::optional<CertVizuFacts>& cave);

/// The cave side of the check; called by `check` when the plan has cave facts.
std::vector<CertIssue> vizuIssues(const CertificationCapabilities& caps, const CertVizuFacts& cave,
                                  bool ccr, double depthM);
/// The stage cylinders the cards allow in a cave; none when off, inactive or unlimited.
std::optional<std::int64_t> vizuStageCap(bool on, const CertificationCapabilities& caps);

/// Information rows of the certification category, in order.
std::vector<PlanIssues::Issue> planIssues(const std::vector<CertIssue>& issues);

} // namespace CertCheck

} // namespace ostrakel
