// What all cards together allow, in a few lines, and what was read on each card.
#pragma once

#include "ostrakel/cert/cert_capabilities.hpp"
#include "ostrakel/cert/diver_certification.hpp"

#include <string>
#include <vector>

namespace ostrakel::CertificationRules {

/// Lines for open circuit, each rebreather unit, semi-closed, cave and other ratings; empty
/// when no card was read as a level or an instructor rating. Depths in the current units.
std::vector<std::string> summary(const CertificationCapabilities& caps);

/// What the card was read as: "not counted" for an override of none, the expired line when it
/// does not count at `now`, the levels, rating and unit found, a known course, or that the text
/// was not recognised.
std::string cardLine(const DiverCertification& card, Date now, bool expiredStopCounting = true);

} // namespace ostrakel::CertificationRules
