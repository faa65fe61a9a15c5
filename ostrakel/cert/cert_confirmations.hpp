// The confirmation of a plan's certification issues, its slate line and the notes shown with it.
#pragma once

#include "ostrakel/cert/cert_capabilities.hpp"
#include "ostrakel/cert/cert_check.hpp"

#include <optional>
#include <string>
#include <vector>

namespace ostrakel {

struct PlanInput;

namespace CertCheck {

/// The issues whose key the plan has not confirmed, in order.
std::vector<CertIssue> unconfirmed(const PlanInput& input, const std::vector<CertIssue>& issues);
/// The plan with the issues' keys added to its confirmations: sorted, each once, always present.
PlanInput confirm(const PlanInput& input, const std::vector<CertIssue>& issues);
/// The question put before the diver, naming every item.
std::string confirmText(const std::vector<CertIssue>& issues);
/// One line for the slate; none without issues.
std::optional<std::string> slateLine(const std::vector<CertIssue>& issues);
/// The warning-marked slate line, then the typical-equipment line when the plan assumes it.
std::vector<std::string> planNotes(const PlanInput& input, const std::vector<CertIssue>& issues);
/// The state of the cards when it stands in the way: none, none recognised, only expired.
std::optional<std::string> note(const CertificationCapabilities& caps);
/// The expired cards beside counting ones; never present together with `note`'s expired text.
std::optional<std::string> expiredNote(const CertificationCapabilities& caps);

} // namespace CertCheck

} // namespace ostrakel
