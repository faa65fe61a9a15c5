// What all of the diver's counting cards allow together, and the limits the planner derives.
#pragma once

#include "ostrakel/cert/card_reading.hpp"
#include "ostrakel/cert/cert_grant.hpp"
#include "ostrakel/cert/diver_certification.hpp"
#include "ostrakel/gas/cert_limits.hpp"
#include "ostrakel/util/date.hpp"

#include <optional>
#include <string>
#include <vector>

namespace ostrakel {

/// The gas limits of the cards, in the form the gas rules take.
using CertGasLimits = CertCapabilities;

struct CertificationCapabilities {
    CertGrant grant;            ///< the join of every counting card
    std::vector<CcrRating> ccr; ///< one per counting card with a rebreather depth
    std::vector<CardReading> readings;
    std::vector<DiverCertification> unrecognized;
    std::int64_t cardCount = 0;
    std::vector<DiverCertification> expired; ///< cards that stopped counting

    double depthM() const { return grant.depthM; }
    VizuLevel vizu() const { return grant.vizu; }
    bool vizuDpv() const { return grant.vizuDpv; }
    bool vizuCcr() const { return grant.vizuCcr; }
    std::int64_t vizuStages() const { return grant.vizuStages; }
    bool hasCards() const { return cardCount > 0; }
    /// Some card was read as a level or an instructor rating.
    bool active() const;

    /// All ratings, or those of a unit together with the unit-less ones.
    std::vector<CcrRating> ratings(const std::optional<std::string>& unit) const;
    std::vector<std::string> ccrUnits() const;
    double ccrDepth(const std::optional<std::string>& unit) const;
    HeliumAllowance ccrDiluent(const std::optional<std::string>& unit) const;
    /// A fraction; 0.18 without a rating.
    double ccrMinDiluentO2(const std::optional<std::string>& unit) const;
    bool ccrDeco(const std::optional<std::string>& unit) const;

    /// Limits taken card by card: absent as soon as one card of the kind sets none.
    std::optional<std::int64_t> heliumMaxPct() const;
    std::optional<std::int64_t> heliumMinO2Pct() const;
    bool vizuStageDropBarred() const;
    std::optional<double> vizuDepthCap(bool ccr) const;
    std::optional<double> vizuCcrMinSac() const;

    /// None while no card is active.
    std::optional<CertGasLimits> gasLimits(bool ccr, const std::optional<std::string>& unit) const;

    friend bool operator==(const CertificationCapabilities&,
                           const CertificationCapabilities&) = default;
};

namespace CertificationRules {

/// The capabilities of the cards at `now`; `expiredStopCounting` is the certification switch.
/// A card with the override "none" is left out of everything.
CertificationCapabilities capabilities(const std::vector<DiverCertification>& cards, Date now,
                                       bool expiredStopCounting);

} // namespace CertificationRules

} // namespace ostrakel
