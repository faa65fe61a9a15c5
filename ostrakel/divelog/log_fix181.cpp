// Log entry helpers of the log editor: drafts from plans, kit offers, ballast in the user's
// unit and the problem that keeps a new entry from saving.
#include "ostrakel/divelog/log_fix181.hpp"

#include "ostrakel/gas/cylinder_catalog.hpp"
#include "ostrakel/model/environment.hpp"
#include "ostrakel/model/equipment_kit.hpp"
#include "ostrakel/model/number_field_rules.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/log_trip_web_text.hpp"
#include "ostrakel/text/profile_web_text.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel::LogFix181 {

namespace {

constexpr double lbPerKg = Units::poundsPerKilogram;
constexpr int metricWeightLabel = 537;
constexpr TextId poundLabel{18504};
constexpr TextId imperialTwin{18505};
constexpr TextId imperialAskTwin{18506};
constexpr int wetsuitLine = 542;
constexpr int drysuitLine = 543;
constexpr std::string_view middleDot = " \u00B7 ";
constexpr std::string_view noValue = "\u2014";

// A NaN figure counts as set: it differs from the unset value.
bool suitSet(const EquipmentKit& kit) {
    // A wet kit at 5 mm, 200 g and no ballast reads as unset even if those are the diver's real
    // figures; KitOffer and the draft in fromPlan start from the same numbers.
    return kit.weightsKg > 0 || kit.suit == SuitType::dry || !(kit.wetsuitMm == 5) ||
           !(kit.undersuitG == 200);
}

std::string wholeText(double value) {
    const auto whole = roundedInt64(value);
    return whole ? std::to_string(*whole) : std::string(noValue);
}

std::string oneDecimal(double value) {
    return WaterDensity::decimalText(value, 1);
}

std::string kitTitle(const KitOffer& offer) {
    const std::string name = offer.name.empty() ? ProfileWebText::text("cpKitTitle") : offer.name;
    std::string title = ProfileWebText::text("tc2FromKit", name);
    title += ": ";
    return title;
}

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (const auto& part : parts) {
        // The test looks at the text built so far, not at the part: an empty first part adds no
        // separator, an empty later one does. fromPlan therefore removes empty parts before
        // joining its note.
        if (!out.empty()) {
            out += separator;
        }
        out += part;
    }
    return out;
}

std::string cylinderText(const OfferCylinder& c) {
    std::string text = c.gas;
    text += ' ';
    // Imperial sizes are free gas at the cylinder's own fill, as the cylinder fields write them;
    // without a fill only the water volume is known.
    const double bar = c.startBar.value_or(0);
    if (Units::isImperial() && bar > 0) {
        if (c.twin) {
            text += I18n::text(imperialTwin, NumberFieldRules::cylinderSizeText(c.volumeL, bar));
        } else if (c.askTwin) {
            // The question needs both readings: a 24 L cylinder is written as 12 L for each of a
            // pair, then as 24 L for a single one.
            text += I18n::text(imperialAskTwin,
                               NumberFieldRules::cylinderSizeText(c.volumeL * 0.5, bar),
                               NumberFieldRules::cylinderSizeText(c.volumeL, bar));
        } else {
            text += NumberFieldRules::cylinderSizeText(c.volumeL, bar);
        }
    } else if (c.twin) {
        text += ProfileWebText::text("tc3KitTwin", oneDecimal(c.volumeL));
    } else if (c.askTwin) {
        text += ProfileWebText::text("tc3KitAskTwin", oneDecimal(c.volumeL * 0.5),
                                     oneDecimal(c.volumeL));
    } else {
        text += oneDecimal(c.volumeL);
        text += ' ';
        text += LogTripWebText::text("pL");
    }
    if (c.startBar) {
        // Pressures are held in bar throughout and turned into psi only here, for display.
        const double shown = Units::isImperial() ? *c.startBar * Units::psiPerBar : *c.startBar;
        // A pressure that cannot be written as a whole number is left out, not shown as junk.
        if (const auto whole = roundedInt64(shown)) {
            text += ", ";
            text += std::to_string(*whole);
            text += ' ';
            text += Units::label(UnitQuantity::pressure);
        }
    }
    return text;
}

} // namespace

std::optional<KitOffer> kitOffer(std::span<const EquipmentKit> kits) {
    if (kits.empty()) {
        return std::nullopt;
    }
    const auto found = std::find_if(kits.begin(), kits.end(), suitSet);
    // When no kit has its suit part set, the first one is still offered for its cylinders, and
    // hasSuit stays false to tell the caller so.
    const EquipmentKit& kit = found != kits.end() ? *found : kits.front();
    KitOffer offer;
    offer.name = kit.name;
    offer.suit = kit.suit;
    offer.wetsuitMm = kit.wetsuitMm;
    offer.undersuitG = kit.undersuitG;
    offer.weightsKg = kit.weightsKg;
    offer.hasSuit = suitSet(kit);
    // A rebreather kit offers only its suit and ballast; the cylinder list stays empty.
    if (kit.mode == BreathingMode::ccr) {
        return offer;
    }
    for (const auto& c : kit.cylinders) {
        // Written as a negated comparison so that a NaN volume is skipped along with zero and
        // negative ones.
        if (!c.enabled || !(c.volumeL > 0) ||
            (c.role != GasRole::bottom && c.role != GasRole::deco)) {
            continue;
        }
        OfferCylinder o;
        o.gas = c.gas.name();
        o.startBar = c.startPressureBar;
        o.use = c.role == GasRole::bottom ? CylinderUse::bottom : CylinderUse::deco;
        o.body = c.body;
        o.volumeL = c.volumeL;
        if (o.use == CylinderUse::bottom) {
            // Only a bottom cylinder is tested for being a twin set, and only a body with a model
            // id the catalogue lists as one passes.
            o.twin = c.body && c.body->modelId && Cylinders::catalog().twin(*c.body->modelId);
            if (o.twin) {
                // The kit holds the volume of the whole set while the log wants one cylinder: 24 L
                // becomes 12 L with the twin mark, which doubles back to 24 L in totalVolumeL.
                o.volumeL = c.volumeL * 0.5;
            } else {
                // The limit itself does not ask: 18 L stays a plain cylinder, 20 L asks unless the
                // kit is sidemount. The volume is left whole and twin stays false, so accepting
                // the offer as it stands logs one large cylinder.
                o.askTwin =
                    c.volumeL > 18 && kit.ocConfiguration != EquipmentConfiguration::sidemount;
            }
        }
        offer.cylinders.push_back(std::move(o));
    }
    return offer;
}

std::string suitWhy(const KitOffer& offer) {
    std::string text = kitTitle(offer);
    switch (offer.suit) {
    case SuitType::wet:
        text += I18n::text(wetsuitLine, wholeText(offer.wetsuitMm));
        break;
    case SuitType::dry:
        text += I18n::text(drysuitLine, wholeText(offer.undersuitG));
        break;
    }
    // Zero and NaN ballast both fail this test and leave the line without a weight.
    if (offer.weightsKg > 0) {
        text += middleDot;
        text += weightText(offer.weightsKg);
    }
    return text;
}

std::string cylindersWhy(const KitOffer& offer) {
    std::vector<std::string> parts;
    parts.reserve(offer.cylinders.size());
    for (const auto& c : offer.cylinders) {
        parts.push_back(cylinderText(c));
    }
    std::string text = kitTitle(offer);
    text += joined(parts, middleDot);
    return text;
}

// hasSuit is not consulted here, so accepting an offer from an unset kit overwrites the entry's
// suit figures with that kit's values. The caller has to look at hasSuit first if that is not
// wanted.
void acceptSuit(const KitOffer& offer, DiveLogEntry& entry) {
    entry.suit = offer.suit;
    entry.wetsuitMm = offer.wetsuitMm;
    entry.undersuitG = offer.undersuitG;
    if (offer.weightsKg > 0) {
        entry.weightsKg = offer.weightsKg;
    }
}

void acceptCylinders(const KitOffer& offer, DiveLogEntry& entry) {
    for (const auto& c : offer.cylinders) {
        // A kit knows no end pressure, so that one is left empty. The constructor gives each
        // cylinder a new identifier, and accepting the same offer twice appends its cylinders
        // twice.
        entry.cylinders.emplace_back(c.gas, c.volumeL, c.twin, c.use, c.startBar, std::nullopt,
                                     c.body);
    }
    for (const auto& c : offer.cylinders) {
        // Names are compared as exact text against a list that grows in this loop, so two offered
        // cylinders of one gas add its name once.
        if (!c.gas.empty() &&
            std::find(entry.gases.begin(), entry.gases.end(), c.gas) == entry.gases.end()) {
            entry.gases.push_back(c.gas);
        }
    }
}

double weightShown(double kg) {
    if (!Units::isImperial()) {
        return kg;
    }
    // Adding a half before the floor rounds to the nearest tenth: 10 kg is about 22.046 lb, so
    // 220.46 + 0.5 floors to 220 and shows as 22.0.
    return std::floor(kg * lbPerKg * 10 + 0.5) / 10;
}

double weightRead(double value) {
    if (!Units::isImperial()) {
        return value;
    }
    // Reading back a shown weight need not return the stored one: 10 kg shows as 22.0 lb, which
    // reads as 9.98 kg. That value shows as 22.0 again, so further round trips do not drift.
    return roundHalfAway(value / lbPerKg * 100) / 100;
}

std::string weightUnit() {
    return I18n::text(Units::isImperial() ? poundLabel : metricWeightLabel);
}

std::string weightText(double kg) {
    std::string text = oneDecimal(weightShown(kg));
    text += ' ';
    text += weightUnit();
    return text;
}

std::optional<Problem> problem(const DiveLogEntry& entry, bool isNew) {
    // The negated comparisons make NaN count as missing. Either figure alone is enough, and an
    // entry that already exists passes even with neither.
    if (isNew && !(entry.maxDepthM > 0) && !(entry.durationMin > 0)) {
        return Problem{Field{Field::Kind::depth, 0}, LogTripWebText::text("diveEmpty")};
    }
    return std::nullopt;
}

std::optional<Problem> impossible(const DiveLogEntry& entry) {
    if (!(entry.maxDepthM > 0) && !(entry.durationMin > 0)) {
        return Problem{Field{Field::Kind::depth, 0}, LogTripWebText::text("diveEmpty")};
    }
    // This runs after the empty check, so an entry with a duration, no depth and an average of 10
    // m is reported for its average. An average equal to the maximum passes, as does a NaN one.
    if (entry.avgDepthM && *entry.avgDepthM > entry.maxDepthM) {
        return Problem{Field{Field::Kind::averageDepth, 0}, LogTripWebText::text("diveAvgDeeper")};
    }
    return std::nullopt;
}

// The order of steps matters: unusable inputs are cleared first, the cylinders are then taken from
// the plan and their uses settled, and both the gas list and the note are built from those settled
// cylinders.
DiveLogEntry fromPlan(const PlanInput& plan, std::optional<double> runtimeMin,
                      std::optional<std::string> siteName, std::optional<double> weightsKg,
                      Date now) {
    // A run time or ballast that is no usable number is treated as not known, so the draft
    // stays a valid entry the diver can correct.
    if (runtimeMin && !(std::isfinite(*runtimeMin) && *runtimeMin >= 0)) {
        runtimeMin.reset();
    }
    if (weightsKg && !std::isfinite(*weightsKg)) {
        weightsKg.reset();
    }
    DiveLogEntry entry;
    entry.date = now;
    entry.site = siteName.value_or(std::string{});
    for (const auto& level : plan.levels) {
        // The deepest level wins; a NaN depth compares false and is passed over.
        if (level.depthM > entry.maxDepthM) {
            entry.maxDepthM = level.depthM;
        }
    }
    // The planner's run time carries float noise: 44.004 min is a 44-minute dive.
    entry.durationMin = runtimeMin ? std::max(0.0, std::ceil(*runtimeMin - 0.01)) : 0.0;
    entry.mode = plan.settings.mode;
    entry.cylinders = LoggedCylinder::from(plan);
    entry.configuration = plan.equipmentConfiguration();
    // The gas list and the note below both leave out cylinders with the oxygen use, so on open
    // circuit such a cylinder has to count as deco to appear in them.
    if (!plan.isCCR()) {
        for (auto& c : entry.cylinders) {
            if (c.use == CylinderUse::oxygen) {
                c.use = CylinderUse::deco;
            }
        }
    }
    for (const auto& c : entry.cylinders) {
        if (c.use != CylinderUse::oxygen &&
            std::find(entry.gases.begin(), entry.gases.end(), c.gas) == entry.gases.end()) {
            entry.gases.push_back(c.gas);
        }
    }
    entry.suit = SuitType::wet;
    entry.wetsuitMm = 5;
    entry.undersuitG = 200;
    entry.weightsKg = weightsKg.value_or(0.0);
    entry.planId = plan.id;
    // Water density is recorded only when at least one enabled cylinder carries a body; a body on
    // a disabled cylinder does not count.
    const bool bodies = std::any_of(plan.cylinders.begin(), plan.cylinders.end(),
                                    [](const Cylinder& c) { return c.enabled && c.body; });
    if (bodies) {
        entry.waterDensity = plan.env.shownDensity();
    }

    std::vector<std::string> parts;
    std::string head =
        LogTripWebText::text("owLogFromPlan", plan.name.empty() ? "Dive" : plan.name);
    // A negative or non-finite run time was cleared above and so arrives here as unknown, which
    // explains the 0 minutes in the entry.
    if (!runtimeMin) {
        head += '\n';
        head += LogTripWebText::text("owLogTimeUnknown");
    }
    parts.push_back(std::move(head));
    std::vector<std::string> items;
    for (const auto& c : entry.cylinders) {
        if (c.use == CylinderUse::oxygen) {
            continue;
        }
        std::string item = c.gas;
        item += ' ';
        // This is the volume of one cylinder, so a 24 L twin set is listed as 12 L.
        item += oneDecimal(c.volumeL);
        item += ' ';
        item += LogTripWebText::text("pL");
        items.push_back(std::move(item));
    }
    const std::string list = joined(items, ", ");
    // A proposed gas set takes precedence over typical equipment. When neither applies, the
    // cylinders are not mentioned in the note.
    if (plan.settings.gasSetProposed.value_or(false)) {
        parts.push_back(LogTripWebText::text("owLogCylProposed", list));
    } else if (plan.equipmentChoice == PlanInput::equipmentTypical) {
        parts.push_back(LogTripWebText::text("owLogCylTypical", list));
    }
    parts.push_back(LogTripWebText::text("owLogSuitUnset"));
    std::erase_if(parts, [](const std::string& p) { return p.empty(); });
    entry.notes = joined(parts, "\n");
    return entry;
}

} // namespace ostrakel::LogFix181
