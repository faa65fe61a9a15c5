// Where a plan goes beyond what the diver's cards allow, as readable issues.
#include "ostrakel/cert/cert_check.hpp"

#include "ostrakel/cert/card_text.hpp"
#include "ostrakel/cert/cert_text.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/text/clause.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <limits>
#include <span>

namespace ostrakel {

namespace {

// Compares the facts of a plan with the joined grant of the diver's cards and gathers a keyed
// issue for each need the grant does not cover. The main check first picks the grant to hold the
// plan against, then takes either the rebreather or the open-circuit route, and ends with the
// drysuit and cave tests. The routes append to one shared vector, and the rebreather route looks
// back at it to avoid naming the same key twice. Issues carry level keys, which become readable
// names only when their text is built for the plan's information rows.
std::string depthText(double m) {
    std::string out = Units::number(m, UnitQuantity::depth);
    out += ' ';
    out += Units::label(UnitQuantity::depth);
    return out;
}

std::int64_t percent(double fraction) {
    return roundedInt64(fraction * 100.0).value_or(0);
}

// Returns the first candidate whose deepest depth, of whichever kind, reaches d within half a
// metre, so the candidates must run from shallow to deep. For 42 m the open-circuit list passes
// over ow (18), aow (30) and deep (40, short of 41.5) and stops at extRange (55). The result is
// empty when no candidate reaches d.
std::vector<std::string> deeperLevel(std::span<const std::string_view> candidates, double d) {
    for (const std::string_view key : candidates) {
        const CertLevelDef* row = CertificationRules::level(key);
        if (row == nullptr) {
            continue;
        }
        const double deepest =
            std::max({row->grant.depthM, row->grant.ccrDepthM, row->grant.scrDepthM});
        if (deepest >= d - 0.5) {
            return {std::string(key)};
        }
    }
    return {};
}

// Keep this in ascending depth, here 18, 30, 40, 55, 60 and 100 m, because deeperLevel takes the
// first match.
constexpr std::array<std::string_view, 6> ocLevels{
    "ow", "aow", "deep", "extRange", "trimixNormoxic", "trimix"};
constexpr std::array<std::string_view, 3> ccrLevels{"ccrAir", "ccrNormoxic", "ccrTrimix"};

/// Whole minutes of stops, the tolerance of a hundredth taken off first.
std::int64_t stopMinutes(double minutes) {
    // 10.005 minutes gives ceil(9.995) = 10, while 10.02 gives ceil(10.01) = 11; the lower bound
    // turns a negative result into 0.
    return clampedInt64(std::ceil(minutes - 0.01), 0, std::numeric_limits<std::int64_t>::max(), 0);
}

/// The stop time as the plan's totals write it: the rule counts whole-minute stop rows, but a
/// figure the result does not show would be a third decompression time beside TTS and stops.
std::string stopsText(const CertPlanFacts& f) {
    // Without a shown figure, the facts' own stop time rounded up to whole minutes stands in.
    const double shown = f.stopsShownMin.value_or(static_cast<double>(stopMinutes(f.decoStopMin)));
    return PlanFormatter::holdClock(shown);
}

bool hasKey(const std::vector<CertIssue>& issues, std::string_view key) {
    return std::any_of(issues.begin(), issues.end(),
                       [&](const CertIssue& i) { return i.key == key; });
}

void rebreatherIssues(const CertificationCapabilities& caps, const CertPlanFacts& f,
                      std::vector<CertIssue>& out) {
    const std::string depth = depthText(f.maxDepthM);
    // Without any rebreather rating a single issue replaces all further tests, which would only
    // repeat that the rating is missing.
    if (caps.ccr.empty()) {
        auto needed = deeperLevel(ccrLevels, f.maxDepthM);
        // Beyond 100.5 m no level in the list is deep enough, so the deepest one is named instead
        // of leaving the issue without a level.
        if (needed.empty()) {
            needed = {"ccrTrimix"};
        }
        out.push_back({"ccr", I18n::text(CertText::ccr), needed});
        return;
    }
    std::optional<std::string> unit = f.ccrUnit;
    // Ratings without a unit count for every unit, so this is reached only when neither the
    // planned unit nor a unit-less card is rated.
    if (unit && caps.ratings(unit).empty()) {
        std::string rated;
        for (const std::string& u : caps.ccrUnits()) {
            if (!rated.empty()) {
                rated += ", ";
            }
            rated += CertificationRules::unitLabel(u);
        }
        out.push_back({"ccrUnit",
                       I18n::text(CertText::ccrUnit, CertificationRules::unitLabel(unit), rated),
                       {}});
        // With the unit cleared, the tests below measure the plan against all ratings; keeping it
        // would compare against an empty set and add issues that merely follow from the unit.
        unit.reset();
    }
    const double ccrDepth = caps.ccrDepth(unit);
    // Half a metre of tolerance: with a 60 m rating, 60.5 m passes and 60.6 m raises the issue.
    if (f.maxDepthM > ccrDepth + 0.5) {
        out.push_back({"depth", I18n::text(CertText::depthCcr, depth, depthText(ccrDepth)),
                       deeperLevel(ccrLevels, f.maxDepthM)});
    }
    const HeliumAllowance dil = caps.ccrDiluent(unit);
    const auto heliumDiluent = std::find_if(f.diluents.begin(), f.diluents.end(),
                                            [](const Gas& g) { return g.fHe > 0.001; });
    // Normoxic and hypoxic allowances both pass here; how lean the diluent may be is decided by
    // the next test.
    if (heliumDiluent != f.diluents.end() && dil == HeliumAllowance::none) {
        out.push_back(
            {"helium", I18n::text(CertText::helium, heliumDiluent->name()), {"ccrNormoxic"}});
    }
    const double minO2 = caps.ccrMinDiluentO2(unit);
    // The tiny slack keeps a diluent mixed exactly to the minimum from failing through
    // floating-point error. A hypoxic allowance passes a leaner one too.
    const auto lean = std::find_if(f.diluents.begin(), f.diluents.end(),
                                   [&](const Gas& g) { return g.fO2 < minO2 - 1e-9; });
    if (lean != f.diluents.end() && dil != HeliumAllowance::hypoxic) {
        out.push_back({"hypoxic", I18n::text(CertText::hypoxic, lean->name()), {"ccrTrimix"}});
    }
    if (f.decoStopMin > 0.01 && !caps.ccrDeco(unit)) {
        out.push_back({"deco", I18n::text(CertText::deco, stopsText(f)), {"ccrAir"}});
    }
    // Bailout is breathed open circuit, so an open-circuit helium grant counts as well as the
    // diluent rating, whichever ranks higher. A trimix card beside a ccrAir rating therefore
    // covers a trimix bailout but not a trimix diluent.
    const HeliumAllowance bailout = rank(dil) >= rank(caps.grant.helium) ? dil : caps.grant.helium;
    // A diluent may have raised this key already; a second issue would name the same missing
    // training again.
    if (!hasKey(out, "helium")) {
        const auto it = std::find_if(f.bailouts.begin(), f.bailouts.end(),
                                     [](const Gas& g) { return g.fHe > 0.001; });
        if (it != f.bailouts.end() && bailout == HeliumAllowance::none) {
            out.push_back({"helium", I18n::text(CertText::helium, it->name()), {"ccrNormoxic"}});
        }
    }
    if (!hasKey(out, "hypoxic")) {
        // The figure lies just under 0.18, so a gas with 18 % oxygen does not count as hypoxic.
        const auto it = std::find_if(f.bailouts.begin(), f.bailouts.end(),
                                     [](const Gas& g) { return g.fO2 < 0.179999999; });
        if (it != f.bailouts.end() && rank(bailout) < rank(HeliumAllowance::hypoxic)) {
            out.push_back({"hypoxic", I18n::text(CertText::hypoxic, it->name()), {"ccrTrimix"}});
        }
    }
}

void openCircuitIssues(const CertificationCapabilities& caps, const CertPlanFacts& f,
                       std::vector<CertIssue>& out) {
    const CertGrant& g = caps.grant;
    const std::string depth = depthText(f.maxDepthM);
    // A semi-closed plan is measured against the scr depth alone, but its gases and stops still go
    // through the open-circuit tests below.
    if (f.scr) {
        if (g.scrDepthM <= 0) {
            out.push_back({"scr", I18n::text(CertText::scr), {"scr"}});
        } else if (f.maxDepthM > g.scrDepthM + 0.5) {
            out.push_back(
                {"depth", I18n::text(CertText::depthScr, depth, depthText(g.scrDepthM)), {}});
        }
    } else if (f.maxDepthM > g.depthM + 0.5) {
        // Cards with no open-circuit depth (a rebreather card alone) have no figure to name.
        out.push_back({"depth",
                       g.depthM > 0 ? I18n::text(CertText::depth, depth, depthText(g.depthM))
                                    : I18n::text(CertText::depthNoOpenCircuit, depth),
                       deeperLevel(ocLevels, f.maxDepthM)});
    }
    if (!f.ocGases.empty()) {
        // One oxygen issue is enough: if the richest gas is within the grant, so are the leaner
        // ones. On a tie the first gas listed is named.
        const Gas* richest = &f.ocGases.front();
        for (const Gas& gas : f.ocGases) {
            if (gas.fO2 > richest->fO2) {
                richest = &gas;
            }
        }
        const std::int64_t p = percent(richest->fO2);
        // Whole percents are compared. A 50 % gas against a grant of 40 raises the issue and names
        // advNitrox, since nitrox reaches only 40.
        if (g.o2 < p) {
            out.push_back({"oxygen",
                           I18n::text(CertText::oxygen, richest->name(), g.o2, p),
                           {p < 41 ? "nitrox" : "advNitrox"}});
        }
    }
    std::vector<const Gas*> heliumGases;
    for (const Gas& gas : f.ocGases) {
        if (gas.fHe > 0.001) {
            heliumGases.push_back(&gas);
        }
    }
    if (!heliumGases.empty()) {
        if (g.helium == HeliumAllowance::none) {
            // helitrox reaches 45 m, plus the usual half metre; a deeper plan needs trimixNormoxic
            // with its 60 m.
            out.push_back({"helium",
                           I18n::text(CertText::helium, heliumGases.front()->name()),
                           {f.maxDepthM > 45.5 ? "trimixNormoxic" : "helitrox"}});
        } else {
            const auto hmax = caps.heliumMaxPct();
            const auto omin = caps.heliumMinO2Pct();
            for (const Gas* gas : heliumGases) {
                // An absent limit restricts nothing, and a gas exactly at a limit passes. The loop
                // stops at the first gas outside, so the key appears once.
                if ((hmax && percent(gas->fHe) > *hmax) || (omin && percent(gas->fO2) < *omin)) {
                    out.push_back(
                        {"helium", I18n::text(CertText::helium, gas->name()), {"trimixNormoxic"}});
                    break;
                }
            }
        }
    }
    // Tested for every gas, with or without helium, and apart from the helium test, so a lean
    // trimix can raise both issues.
    const auto lean = std::find_if(f.ocGases.begin(), f.ocGases.end(),
                                   [](const Gas& gas) { return gas.fO2 < 0.179999999; });
    if (lean != f.ocGases.end() && g.helium != HeliumAllowance::hypoxic) {
        out.push_back({"hypoxic", I18n::text(CertText::hypoxic, lean->name()), {"trimix"}});
    }
    if (f.decoStopMin > 0.01) {
        const std::string n = stopsText(f);
        switch (g.deco) {
        case DecoAllowance::none:
            // tec40 is suggested only while it would suffice, with up to 10 minutes of stops and
            // one decompression gas; 8 minutes with one gas names tec40, 12 minutes names
            // decoProc.
            out.push_back({"deco",
                           I18n::text(CertText::deco, n),
                           {f.decoStopMin <= 10 && f.decoGasCount < 2 ? "tec40" : "decoProc"}});
            break;
        case DecoAllowance::limited:
            // A limited allowance that carries no minutes covers no stops at all, and the message
            // then shows a limit of 0.
            if (!g.decoLimitMin || f.decoStopMin > *g.decoLimitMin + 0.01) {
                const std::int64_t limit =
                    g.decoLimitMin ? truncatedInt64(*g.decoLimitMin).value_or(0) : 0;
                out.push_back({"deco", I18n::text(CertText::decoLimit, n, limit), {"decoProc"}});
            }
            break;
        case DecoAllowance::full:
            break;
        }
    }
    // Left out when there is no decompression allowance. Two gases point to decoProc, which grants
    // two; three or more point to trimix, which has no limit.
    if (g.deco != DecoAllowance::none && g.decoGases < CertGrant::unlimited &&
        g.decoGases < f.decoGasCount) {
        out.push_back({"decoGases",
                       I18n::text(CertText::decoGases, f.decoGasCount, g.decoGases),
                       {f.decoGasCount < 3 ? "decoProc" : "trimix"}});
    }
    if (f.sidemount && !g.sidemount) {
        out.push_back({"sidemount", I18n::text(CertText::sidemount), {"sidemount"}});
    }
}

} // namespace

std::string CertIssue::text() const {
    std::string names;
    for (const std::string& levelKey : needed) {
        // Keys absent from the level table are skipped, so an issue whose keys are all unknown
        // reads like one with no needed level.
        if (const CertLevelDef* row = CertificationRules::level(levelKey)) {
            if (!names.empty()) {
                names += " / ";
            }
            names += row->name();
        }
    }
    if (names.empty()) {
        return I18n::text(CertText::issueNoNeed, asClause(item));
    }
    return I18n::text(CertText::issue, asClause(item), names);
}

namespace CertCheck {

std::vector<CertIssue> check(const CertificationCapabilities& caps, const CertPlanFacts& f) {
    std::vector<CertIssue> out;
    // No card that counts (none at all, only lapsed ones, none recognised) holds no training:
    // the plan is checked against nothing rather than passing in silence.
    const CertificationCapabilities untrained;
    // Both sides are bound by reference without a copy, so the untrained object has to live as
    // long as this name is used.
    const CertificationCapabilities& held = caps.active() ? caps : untrained;
    if (f.ccr) {
        rebreatherIssues(held, f, out);
    } else {
        openCircuitIssues(held, f, out);
    }
    if (f.drysuit && !held.grant.drysuit) {
        out.push_back({"drysuit", I18n::text(CertText::drysuit), {"drysuit"}});
    }
    if (f.vizu) {
        // Cave issues are appended after the rest, which keeps them last as the header promises.
        auto cave = vizuIssues(held, *f.vizu, f.ccr, f.maxDepthM);
        out.insert(out.end(), std::make_move_iterator(cave.begin()),
                   std::make_move_iterator(cave.end()));
    }
    return out;
}

std::vector<CertIssue> check(const CertificationCapabilities& caps, const PlanInput& input,
                             const PlanResult* result, const std::optional<Rebreather>& rebreather,
                             const std::optional<CertVizuFacts>& cave) {
    // Reduces the plan to its facts first, so both overloads apply the same rules.
    return check(caps, facts(input, result, rebreather, cave));
}

std::vector<PlanIssues::Issue> planIssues(const std::vector<CertIssue>& issues) {
    std::vector<PlanIssues::Issue> rows;
    rows.reserve(issues.size());
    for (const CertIssue& issue : issues) {
        // Each text is built here, so the level names follow the language and units in force at
        // this call.
        rows.push_back(
            {WarningSeverity::info, PlanIssues::Category::certification, issue.text(), false});
    }
    return rows;
}

} // namespace CertCheck

} // namespace ostrakel
