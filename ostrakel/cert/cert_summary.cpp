// The capability summary and the card lines.
#include "ostrakel/cert/cert_summary.hpp"

#include "ostrakel/cert/card_reading.hpp"
#include "ostrakel/cert/card_text.hpp"
#include "ostrakel/cert/cert_grant.hpp"
#include "ostrakel/cert/cert_text.hpp"
#include "ostrakel/text/cert_extra_text.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/text_join.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel::CertificationRules {

namespace {

// Turns the joined capabilities into a few display lines, and the reading of one card into a
// single line. summary stops early unless some card grants something, then adds lines in a fixed
// order, leaving out those with nothing to tell. cardLine instead tests its outcomes by priority
// and returns at the first match. Numbers, units and wording are fetched when a line is built, and
// nothing is kept between calls.
std::string depthText(double metres) {
    return Units::number(metres, UnitQuantity::depth) + " " + Units::label(UnitQuantity::depth);
}

std::string joinedParts(const std::vector<std::string>& parts) {
    return joinText(parts, ", ");
}

// The result serves twice: to compare allowances, and as an offset from text 1510 in summary. The
// values must therefore stay 0, 1 and 2 in step with the catalogue, where 1513 already has another
// use.
int heliumRank(HeliumAllowance h) {
    switch (h) {
    case HeliumAllowance::none:
        return 0;
    case HeliumAllowance::normoxic:
        return 1;
    case HeliumAllowance::hypoxic:
        return 2;
    }
    return 0;
}

// The gas wording goes by helium first, and the oxygen percentage appears only without helium and
// from 22 up, since 21 is plain air. A depth of zero prints as a dash, which can happen when
// oxygen or helium alone brought the line about.
std::string ocLine(const CertGrant& grant) {
    const std::string depth = grant.depthM > 0 ? depthText(grant.depthM) : "\u2014";
    std::string gas;
    switch (grant.helium) {
    case HeliumAllowance::normoxic:
        gas = I18n::text(1503);
        break;
    case HeliumAllowance::hypoxic:
        gas = I18n::text(1504);
        break;
    case HeliumAllowance::none:
        gas = grant.o2 >= 22 ? I18n::text(1502, grant.o2) : I18n::text(1501);
        break;
    }
    std::string deco;
    switch (grant.deco) {
    case DecoAllowance::none:
        deco = I18n::text(1505);
        break;
    case DecoAllowance::limited: {
        const double limit = grant.decoLimitMin.value_or(0);
        // Rounds down so that the text never promises more than the card: 12.7 prints as 12.
        // Negative limits become 0, and non-finite ones are caught first because converting NaN to
        // an integer is undefined.
        const auto minutes =
            std::isfinite(limit)
                ? static_cast<std::int64_t>(std::clamp(std::floor(limit), 0.0, 1e9))
                : std::int64_t{0};
        deco = I18n::text(1506, minutes);
        break;
    }
    case DecoAllowance::full:
        // The unlimited value is a marker, not a count to print, so from 99 up a text without a
        // number is used.
        deco = grant.decoGases < CertGrant::unlimited ? I18n::text(1507, grant.decoGases)
                                                      : I18n::text(1508);
        break;
    }
    return I18n::text(1500, depth, gas, deco);
}

} // namespace

std::vector<std::string> summary(const CertificationCapabilities& caps) {
    std::vector<std::string> lines;
    const bool anyGrant = std::any_of(caps.readings.begin(), caps.readings.end(),
                                      [](const CardReading& r) { return r.grants(); });
    if (!anyGrant) {
        return lines;
    }
    const CertGrant& grant = caps.grant;
    // A default grant (0 m, 21 percent, no helium) fails all three tests, so a diver with only,
    // say, a rebreather rating gets no open-circuit line.
    if (grant.depthM > 0 || grant.o2 >= 22 || grant.helium != HeliumAllowance::none) {
        lines.push_back(ocLine(grant));
    }
    // Collects the distinct units in order of first appearance, which fixes the order of the
    // lines. An absent unit equals another absent one, so ratings not tied to a unit share one
    // line.
    std::vector<std::optional<std::string>> units;
    for (const auto& rating : caps.ccr) {
        if (std::find(units.begin(), units.end(), rating.unit) == units.end()) {
            units.push_back(rating.unit);
        }
    }
    for (const auto& unit : units) {
        HeliumAllowance diluent = HeliumAllowance::none;
        double depth = 0;
        for (const auto& rating : caps.ccr) {
            if (rating.unit == unit) {
                // Diluent and depth are maximised separately and may come from different cards:
                // normoxic to 60 m and hypoxic to 40 m on one unit print as hypoxic, 60 m.
                if (heliumRank(rating.diluent) > heliumRank(diluent)) {
                    diluent = rating.diluent;
                }
                depth = std::max(depth, rating.maxDepthM);
            }
        }
        lines.push_back(I18n::text(1509, unitLabel(unit), I18n::text(1510 + heliumRank(diluent)),
                                   depthText(depth)));
    }
    if (grant.scrDepthM > 0) {
        lines.push_back(I18n::text(1514, depthText(grant.scrDepthM)));
    }
    if (grant.vizu != VizuLevel::none) {
        std::vector<std::string> parts{vizuName(grant.vizu)};
        // Only an unlimited stage count is mentioned; a smaller one adds no part.
        if (grant.vizuStages >= CertGrant::unlimited) {
            parts.push_back(I18n::text(1521));
        }
        if (grant.vizuDpv) {
            parts.push_back(I18n::text(1522));
        }
        if (grant.vizuCcr) {
            parts.push_back(I18n::text(1523));
        }
        lines.push_back(I18n::text(1515, joinedParts(parts)));
    }
    std::vector<std::string> also;
    if (grant.sidemount) {
        also.push_back(I18n::text(CertText::sidemount));
    }
    if (grant.drysuit) {
        also.push_back(I18n::text(CertText::drysuit));
    }
    if (grant.ice) {
        also.push_back(I18n::text(1525));
    }
    // Penetration replaces the plain wreck entry, so the two never appear together.
    if (grant.wreckPenetration) {
        also.push_back(I18n::text(1527));
    } else if (grant.wreck) {
        also.push_back(I18n::text(1526));
    }
    if (std::any_of(caps.readings.begin(), caps.readings.end(),
                    [](const CardReading& r) { return r.instructor; })) {
        also.push_back(I18n::text(1528));
    }
    if (!also.empty()) {
        lines.push_back(I18n::text(1524, joinedParts(also)));
    }
    return lines;
}

std::string cardLine(const DiverCertification& card, Date now, bool expiredStopCounting) {
    const CardReading reading = read(card);
    // Tested before the expiry date, so a card the diver has set aside is reported as such even
    // when it has also expired.
    if (card.levelOverride == ignore) {
        return I18n::text(1534);
    }
    if (!card.countsAt(now, expiredStopCounting)) {
        return CertExtraText::text("EXPIRED_LINE");
    }
    if (!reading.levels.empty() || reading.instructor) {
        std::vector<std::string> parts;
        for (const auto& key : reading.levels) {
            // A key missing from the level table is skipped, as level returns null for it.
            if (const CertLevelDef* def = level(key)) {
                parts.push_back(def->name());
            }
        }
        if (reading.instructor) {
            parts.push_back(I18n::text(1528));
        }
        if (reading.unit) {
            parts.push_back(unitLabel(reading.unit));
        }
        return I18n::text(1530, joinedParts(parts));
    }
    // Reached only when neither a level nor an instructor rating was found, so a neutral reading
    // never hides a real one.
    if (reading.neutral) {
        return I18n::text(1531);
    }
    return I18n::text(1529, card.title());
}

} // namespace ostrakel::CertificationRules
