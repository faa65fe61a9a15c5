// What all of the diver's counting cards allow together, and the limits the planner derives.
#include "ostrakel/cert/cert_capabilities.hpp"

#include "ostrakel/util/patterns.hpp"

#include <algorithm>

namespace ostrakel {

// Merges a diver's counting cards into one set of capabilities and answers the planner's questions
// from it. capabilities sorts out ignored and expired cards, reads the others, unites their
// open-circuit grants and keeps rebreather ratings apart, one per card that has a rebreather
// depth. The ccr queries work on those ratings filtered by unit, while the helium and vizu limits
// go back to the grants of the single readings. gasLimits condenses both sources into the
// planner's limits, and gives none unless some card brings a level or an instructor rating.
bool CertificationCapabilities::active() const {
    return std::any_of(readings.begin(), readings.end(),
                       [](const CardReading& r) { return !r.levels.empty() || r.instructor; });
}

// A rating without a unit applies to whichever unit is asked for. With ratings for "jj", for no
// unit and for "kiss", asking for "jj" returns the first two; asking without a unit returns all
// three.
std::vector<CcrRating>
CertificationCapabilities::ratings(const std::optional<std::string>& unit) const {
    if (!unit) {
        return ccr;
    }
    std::vector<CcrRating> out;
    for (const CcrRating& r : ccr) {
        if (!r.unit || *r.unit == *unit) {
            out.push_back(r);
        }
    }
    return out;
}

// Units come out in the order of their first rating; ratings without a unit add nothing.
std::vector<std::string> CertificationCapabilities::ccrUnits() const {
    std::vector<std::string> out;
    for (const CcrRating& r : ccr) {
        if (r.unit && std::find(out.begin(), out.end(), *r.unit) == out.end()) {
            out.push_back(*r.unit);
        }
    }
    return out;
}

// Zero means that no rating fits the unit, and gasLimits relies on that to detect a missing
// rating.
double CertificationCapabilities::ccrDepth(const std::optional<std::string>& unit) const {
    double deepest = 0;
    for (const CcrRating& r : ratings(unit)) {
        deepest = std::max(deepest, r.maxDepthM);
    }
    return deepest;
}

HeliumAllowance
CertificationCapabilities::ccrDiluent(const std::optional<std::string>& unit) const {
    HeliumAllowance best = HeliumAllowance::none;
    for (const CcrRating& r : ratings(unit)) {
        if (rank(r.diluent) > rank(best)) {
            best = r.diluent;
        }
    }
    return best;
}

// Ratings store whole percentages and the result is a fraction: 18 and 10 give 0.10. Without a
// fitting rating it returns 0.18, matching the 18 percent that capabilities fills in for a card
// without a value.
double CertificationCapabilities::ccrMinDiluentO2(const std::optional<std::string>& unit) const {
    const auto list = ratings(unit);
    if (list.empty()) {
        return 0.18;
    }
    std::int64_t least = list.front().minDilO2Pct;
    for (const CcrRating& r : list) {
        least = std::min(least, r.minDilO2Pct);
    }
    return static_cast<double>(least) / 100.0;
}

bool CertificationCapabilities::ccrDeco(const std::optional<std::string>& unit) const {
    const auto list = ratings(unit);
    return std::any_of(list.begin(), list.end(), [](const CcrRating& r) { return r.deco; });
}

namespace {

// The pointers refer into the readings vector, so the result must not outlive it or survive a
// change to it.
std::vector<const CertGrant*> grantsWhere(const std::vector<CardReading>& readings,
                                          const std::function<bool(const CertGrant&)>& keep) {
    std::vector<const CertGrant*> out;
    for (const CardReading& r : readings) {
        if (keep(r.grant)) {
            out.push_back(&r.grant);
        }
    }
    return out;
}

/// Absent when there is no grant or one sets no value (0 or less); else the extreme value.
template <class T, class Pick>
std::optional<T> cardByCard(const std::vector<const CertGrant*>& grants, T CertGrant::*field,
                            Pick pick) {
    if (grants.empty()) {
        return std::nullopt;
    }
    std::optional<T> out;
    for (const CertGrant* g : grants) {
        const T value = g->*field;
        // A card without a value sets no limit, and that lifts the limits of the others: with 35
        // on one card and 0 on another, the result is absent, not 35.
        if (value <= 0) {
            return std::nullopt;
        }
        out = out ? pick(*out, value) : value;
    }
    return out;
}

// Keeps the grants that share the highest rank, so a lower card can neither tighten nor lift a
// limit of the higher one. An empty list passes through unchanged.
std::vector<const CertGrant*> topVizu(std::vector<const CertGrant*> grants) {
    int top = -1;
    for (const CertGrant* g : grants) {
        top = std::max(top, rank(g->vizu));
    }
    std::erase_if(grants, [&](const CertGrant* g) { return rank(g->vizu) != top; });
    return grants;
}

bool withHelium(const CertGrant& g) {
    return g.helium != HeliumAllowance::none;
}

} // namespace

std::optional<std::int64_t> CertificationCapabilities::heliumMaxPct() const {
    return cardByCard(grantsWhere(readings, withHelium), &CertGrant::heliumMaxPct,
                      [](auto a, auto b) { return std::max(a, b); });
}

// Takes the smallest value, because a lower permitted oxygen share is the wider permission;
// heliumMaxPct takes the largest for the same reason.
std::optional<std::int64_t> CertificationCapabilities::heliumMinO2Pct() const {
    return cardByCard(grantsWhere(readings, withHelium), &CertGrant::heliumMinO2Pct,
                      [](auto a, auto b) { return std::min(a, b); });
}

bool CertificationCapabilities::vizuStageDropBarred() const {
    const auto top = topVizu(grantsWhere(
        readings, [](const CertGrant& g) { return rank(g.vizu) >= rank(VizuLevel::full); }));
    // One card of the top rank without the bar is enough to lift it. The emptiness test is needed
    // because all_of is true for an empty list.
    return !top.empty() && std::all_of(top.begin(), top.end(),
                                       [](const CertGrant* g) { return g->vizuNoStageDrop; });
}

// Rebreather and open-circuit depths come from separate cards and fields. In the open-circuit
// case, cards marked vizuCcr are left out before the top rank is chosen, so they cannot displace
// the others. Two top cards with 39 and 40 give 40.
std::optional<double> CertificationCapabilities::vizuDepthCap(bool ccrPlan) const {
    auto larger = [](double a, double b) { return std::max(a, b); };
    if (ccrPlan) {
        return cardByCard(grantsWhere(readings, [](const CertGrant& g) { return g.vizuCcr; }),
                          &CertGrant::vizuCcrDepthM, larger);
    }
    return cardByCard(topVizu(grantsWhere(readings,
                                          [](const CertGrant& g) {
                                              return rank(g.vizu) >= rank(VizuLevel::full) &&
                                                     !g.vizuCcr;
                                          })),
                      &CertGrant::vizuDepthM, larger);
}

std::optional<double> CertificationCapabilities::vizuCcrMinSac() const {
    return cardByCard(grantsWhere(readings, [](const CertGrant& g) { return g.vizuCcr; }),
                      &CertGrant::vizuCcrMinSac, [](double a, double b) { return std::max(a, b); });
}

std::optional<CertGasLimits>
CertificationCapabilities::gasLimits(bool ccrPlan, const std::optional<std::string>& unit) const {
    if (!active()) {
        return std::nullopt;
    }
    CertGasLimits limits;
    if (ccrPlan) {
        const double d = ccrDepth(unit);
        // Without a rating for this unit, the depth falls back to the open-circuit grant and the
        // ccr flag below stays false, which lets the caller tell the two cases apart.
        limits.maxDepthM = d > 0 ? d : grant.depthM;
        limits.trimix =
            ccrDiluent(unit) != HeliumAllowance::none || grant.helium != HeliumAllowance::none;
        limits.maxOxygenFraction = 1.0;
        limits.maxDecoGases = std::nullopt;
        limits.ccr = d > 0;
        return limits;
    }
    limits.maxDepthM = grant.depthM;
    limits.trimix = grant.helium != HeliumAllowance::none;
    limits.maxOxygenFraction = static_cast<double>(grant.o2) / 100.0;
    // This test comes first so that a grant without decompression gets zero gases whatever its
    // count says. An absent maximum means no cap.
    if (grant.deco == DecoAllowance::none) {
        limits.maxDecoGases = 0;
    } else if (grant.decoGases >= CertGrant::unlimited) {
        limits.maxDecoGases = std::nullopt;
    } else {
        limits.maxDecoGases = grant.decoGases;
    }
    // For an open-circuit plan this reports whether the diver holds any rebreather rating; the
    // requested unit plays no part.
    limits.ccr = !ccr.empty();
    return limits;
}

namespace CertificationRules {

CertificationCapabilities capabilities(const std::vector<DiverCertification>& cards, Date now,
                                       bool expiredStopCounting) {
    CertificationCapabilities caps;
    std::vector<const DiverCertification*> counting;
    for (const DiverCertification& card : cards) {
        // A card the diver has switched off is listed neither as counting nor as expired, so the
        // test must come before the date check.
        if (card.levelOverride && *card.levelOverride == ignore) {
            continue;
        }
        if (card.countsAt(now, expiredStopCounting)) {
            counting.push_back(&card);
        } else {
            caps.expired.push_back(card);
        }
    }
    caps.cardCount = static_cast<std::int64_t>(counting.size());
    if (counting.empty()) {
        return caps;
    }
    std::vector<CcrRating> ratings;
    for (const DiverCertification* card : counting) {
        CardReading reading;
        try {
            reading = read(*card);
        } catch (const PatternTimeoutError&) {
            // A text too tangled to read counts as unrecognised rather than stopping the rest.
            reading = CardReading{};
            // The failed reading is reset completely, but keeps its id so it can still be traced
            // to the card. With no levels, it ends up among the unrecognized cards below.
            reading.cardId = card->id.lowercaseText();
        }
        CertGrant openCircuit = reading.grant;
        // The rebreather fields are cleared before uniting, since they belong to a unit and are
        // carried by the ratings instead. The untouched originals remain in reading.grant for the
        // next step.
        openCircuit.ccrDepthM = 0;
        openCircuit.ccrDiluent = HeliumAllowance::none;
        openCircuit.ccrDeco = false;
        caps.grant = caps.grant.unite(openCircuit);
        if (reading.grant.ccrDepthM > 0) {
            // A diluent oxygen value below 1 counts as not stated and becomes 18 percent, so
            // ccrMinDiluentO2 never sees a zero from here.
            ratings.push_back(
                CcrRating{reading.unit, reading.grant.ccrDepthM, reading.grant.ccrDiluent,
                          reading.grant.ccrDeco, reading.cardId,
                          reading.grant.ccrDilMinO2Pct >= 1 ? reading.grant.ccrDilMinO2Pct : 18});
        }
        if (reading.levels.empty() && !reading.instructor && !reading.neutral) {
            caps.unrecognized.push_back(*card);
        }
        // Moved last, because the checks above still use the reading.
        caps.readings.push_back(std::move(reading));
    }
    caps.ccr = std::move(ratings);
    // Puts the rebreather maxima back into the overall grant, each field on its own. A 60 m rating
    // without decompression and a 40 m rating with it combine to 60 m with decompression, so
    // questions about one unit belong to the ccr queries.
    for (const CcrRating& r : caps.ccr) {
        caps.grant.ccrDepthM = std::max(caps.grant.ccrDepthM, r.maxDepthM);
        if (rank(r.diluent) > rank(caps.grant.ccrDiluent)) {
            caps.grant.ccrDiluent = r.diluent;
        }
        caps.grant.ccrDeco = caps.grant.ccrDeco || r.deco;
    }
    return caps;
}

} // namespace CertificationRules

} // namespace ostrakel
