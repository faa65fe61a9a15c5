// The cave side of the certification check, and the stage limit offered to the cave planner.
#include "ostrakel/cert/cert_check.hpp"

#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/cert/cert_text.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <algorithm>

namespace ostrakel::CertCheck {

namespace {

// Compares the cave facts of a plan with the joined grant of the cards and lists each shortfall as
// a key, a text and the levels that would cover it. Without a cave level vizuIssues returns one
// issue at once; otherwise its checks run independently and append in a fixed order, so one plan
// can raise several. stageLimit feeds both that check and vizuStageCap, which keeps the planner's
// cap in line with what the check accepts.
std::string withLabel(double metricValue, UnitQuantity quantity) {
    std::string out = Units::number(metricValue, quantity);
    out += ' ';
    out += Units::label(quantity);
    return out;
}

// Below full cave the answer is 0 whatever the grant's own stage count says, so an apprentice
// grant with vizuStages 2 still allows none.
std::int64_t stageLimit(const CertGrant& g) {
    return rank(g.vizu) < rank(VizuLevel::full) ? 0 : g.vizuStages;
}

} // namespace

std::vector<CertIssue> vizuIssues(const CertificationCapabilities& caps, const CertVizuFacts& cave,
                                  bool ccr, double depthM) {
    const CertGrant& g = caps.grant;
    std::vector<CertIssue> out;
    // Returns here because the later checks would only restate the missing level in other words.
    if (g.vizu == VizuLevel::none) {
        out.push_back({"vizu",
                       I18n::text(CertText::vizu),
                       {cave.penetrationM > cavernPenetrationM ? "introVizu" : "cavern"}});
        return out;
    }
    // Only the cavern level has a penetration limit here. The half metre absorbs small excesses:
    // 0.4 m over passes, 0.6 m over is reported.
    if (g.vizu == VizuLevel::cavern && cave.penetrationM > cavernPenetrationM + 0.5) {
        out.push_back({"vizuPenetration",
                       I18n::text(CertText::vizuPenetration,
                                  withLabel(cave.penetrationM, UnitQuantity::depth),
                                  CertificationRules::vizuName(VizuLevel::cavern)),
                       {"introVizu"}});
    }
    const std::int64_t limit = stageLimit(g);
    if (cave.stages > limit) {
        out.push_back({"vizuStages",
                       limit > 0 ? I18n::text(CertText::vizuStages, cave.stages, limit)
                                 : I18n::text(CertText::vizuNoStages, cave.stages),
                       {cave.stages < 2 ? "fullVizu" : "stageVizu"}});
    }
    // Lower levels are left out because their stage limit is 0, so the check above already reports
    // the stages.
    if (cave.stagesDropped > 0 && rank(g.vizu) >= rank(VizuLevel::full) &&
        caps.vizuStageDropBarred()) {
        // The key "fullVizu" must stay in the level table: level returns null for an unknown key
        // and its result is dereferenced here.
        out.push_back({"vizuStageRemoval",
                       I18n::text(CertText::stageRemoval,
                                  CertificationRules::level("fullVizu")->name(), tdiFullVizuSource),
                       {"stageVizu"}});
    }
    // An absent cap means no check. With a cap of 30 m, 30.5 passes and 30.6 is reported; the
    // level list stays empty, so no level is suggested.
    if (const auto cap = caps.vizuDepthCap(ccr); cap && depthM > *cap + 0.5) {
        out.push_back({"vizuDepth",
                       I18n::text(CertText::depth, withLabel(depthM, UnitQuantity::depth),
                                  withLabel(*cap, UnitQuantity::depth)),
                       {}});
    }
    if (cave.dpv && !g.vizuDpv) {
        out.push_back({"vizuDpv", I18n::text(CertText::vizuDpv), {"dpvVizu"}});
    }
    // Highest navigation figure the level covers. The none case cannot occur after the early
    // return and only completes the switch. A route of 1 on an intro card suggests apprentice, one
    // of 2 or more suggests full cave.
    std::int64_t navigation = 0;
    switch (g.vizu) {
    case VizuLevel::none:
    case VizuLevel::cavern:
    case VizuLevel::intro:
        navigation = 0;
        break;
    case VizuLevel::apprentice:
        navigation = 1;
        break;
    case VizuLevel::full:
    case VizuLevel::technical:
        navigation = 2;
        break;
    }
    if (cave.navigation > navigation) {
        out.push_back({"vizuNav",
                       I18n::text(CertText::vizuNav),
                       {cave.navigation < 2 ? "apprenticeVizu" : "fullVizu"}});
    }
    // Needs both a full cave level and some deco allowance; a limited one is enough here, as its
    // minutes are not compared.
    if (cave.decoInVizu &&
        (rank(g.vizu) < rank(VizuLevel::full) || g.deco == DecoAllowance::none)) {
        out.push_back({"vizuDeco", I18n::text(CertText::vizuDeco), {"techVizu"}});
    }
    if (ccr) {
        if (!g.vizuCcr) {
            out.push_back({"vizuCcr", I18n::text(CertText::vizuCcr), {"ccrVizu"}});
        }
        if (const auto min = caps.vizuCcrMinSac()) {
            // The lower of the rates present decides: exit 30 and deco 18 against a minimum of 20
            // report 18. With neither rate nothing is compared, and the tiny tolerance keeps
            // rounding from failing an equal rate.
            std::optional<double> least;
            for (const auto& rate : {cave.bailoutExitSac, cave.bailoutDecoSac}) {
                if (rate) {
                    least = least ? std::min(*least, *rate) : *rate;
                }
            }
            if (least && *least < *min - 1e-9) {
                out.push_back({"ccrBailoutSac",
                               VizuExtraText::text("CERT_BAILOUT_SAC",
                                                   withLabel(*least, UnitQuantity::gasRate),
                                                   withLabel(*min, UnitQuantity::gasRate)),
                               {}});
            }
            // Added whenever the cards set a minimum, even if the plan's rates meet it.
            out.push_back({"ccrBailoutSacCo2",
                           VizuExtraText::text("CERT_BAILOUT_SAC_CO2",
                                               withLabel(*min, UnitQuantity::gasRate)),
                           {}});
        }
    }
    return out;
}

// An empty result means no cap, whereas 0 means no stages at all, so callers must keep the two
// apart.
std::optional<std::int64_t> vizuStageCap(bool on, const CertificationCapabilities& caps) {
    if (!on || !caps.active()) {
        return std::nullopt;
    }
    const std::int64_t limit = stageLimit(caps.grant);
    if (limit >= CertGrant::unlimited) {
        return std::nullopt;
    }
    return limit;
}

} // namespace ostrakel::CertCheck
