// What certification levels allow, how grants join, and the fixed table of levels.
#include "ostrakel/cert/cert_grant.hpp"

#include "ostrakel/cert/cert_text.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <algorithm>

namespace ostrakel {

namespace {

// Defines what each certification level allows and how the allowances of several cards combine
// into one. Joining works field by field, taking the larger number, the higher-ranked allowance or
// either flag, so one card can supply depth and another gas. The level table is built once on
// first use; lookups by key return pointers into it, and the position of a row also selects its
// display text.
template <class E> E higher(E a, E b) {
    return rank(a) >= rank(b) ? a : b;
}

} // namespace

// The fields join independently: ow with 18 m and nitrox with 40 % oxygen give a grant with both,
// though neither card has both. Neither operand is changed.
CertGrant CertGrant::unite(const CertGrant& b) const {
    const CertGrant& a = *this;
    CertGrant g;
    g.depthM = std::max(a.depthM, b.depthM);
    g.o2 = std::max(a.o2, b.o2);
    g.decoGases = std::max(a.decoGases, b.decoGases);
    g.ccrDepthM = std::max(a.ccrDepthM, b.ccrDepthM);
    g.scrDepthM = std::max(a.scrDepthM, b.scrDepthM);
    g.vizuStages = std::max(a.vizuStages, b.vizuStages);
    g.vizuDepthM = std::max(a.vizuDepthM, b.vizuDepthM);
    g.vizuCcrDepthM = std::max(a.vizuCcrDepthM, b.vizuCcrDepthM);
    g.vizuCcrMinSac = std::max(a.vizuCcrMinSac, b.vizuCcrMinSac);
    g.heliumMaxPct = std::max(a.heliumMaxPct, b.heliumMaxPct);
    // A larger minimum is the stricter one, so here the join keeps the tighter figure, unlike the
    // allowances above.
    g.heliumMinO2Pct = std::max(a.heliumMinO2Pct, b.heliumMinO2Pct);
    g.ccrDilMinO2Pct = std::max(a.ccrDilMinO2Pct, b.ccrDilMinO2Pct);
    g.deco = higher(a.deco, b.deco);
    g.helium = higher(a.helium, b.helium);
    g.ccrDiluent = higher(a.ccrDiluent, b.ccrDiluent);
    g.vizu = higher(a.vizu, b.vizu);
    g.ccrDeco = a.ccrDeco || b.ccrDeco;
    g.sidemount = a.sidemount || b.sidemount;
    g.drysuit = a.drysuit || b.drysuit;
    g.ice = a.ice || b.ice;
    g.wreck = a.wreck || b.wreck;
    g.wreckPenetration = a.wreckPenetration || b.wreckPenetration;
    g.vizuDpv = a.vizuDpv || b.vizuDpv;
    g.vizuCcr = a.vizuCcr || b.vizuCcr;
    g.pro = a.pro || b.pro;
    // This flag is a restriction, not an allowance, and it survives the join when either side sets
    // it.
    g.vizuNoStageDrop = a.vizuNoStageDrop || b.vizuNoStageDrop;
    // Runs after the allowances are joined, because a full allowance on one side makes the other
    // side's minutes irrelevant and leaves the limit unset.
    if (g.deco == DecoAllowance::limited) {
        for (const CertGrant* side : {&a, &b}) {
            if (side->deco == DecoAllowance::limited && side->decoLimitMin) {
                // Starting from the side's own figure lets the first limit found stand alone;
                // limits of 10 and 15 minutes give 15, and a side without minutes is passed over.
                g.decoLimitMin =
                    std::max(g.decoLimitMin.value_or(*side->decoLimitMin), *side->decoLimitMin);
            }
        }
    }
    return g;
}

std::string CertLevelDef::name() const {
    // A level normally has one kind of depth, and the largest picks it out. Levels without a
    // depth, such as nitrox, use their text without a figure.
    const double deepest = std::max({grant.depthM, grant.ccrDepthM, grant.scrDepthM});
    if (deepest > 0) {
        std::string depth = Units::number(deepest, UnitQuantity::depth);
        depth += ' ';
        depth += Units::label(UnitQuantity::depth);
        return I18n::text(nameId, depth);
    }
    return I18n::text(nameId);
}

namespace CertificationRules {

namespace {

std::vector<CertLevelDef> makeLevels() {
    using D = DecoAllowance;
    using H = HeliumAllowance;
    using V = VizuLevel;
    // Starts from a default grant, so a row states only what its level adds and all other fields
    // keep their defaults.
    auto g = [](auto&& set) {
        CertGrant grant;
        set(grant);
        return grant;
    };
    // The order of the rows is part of the data: each row's text number comes from its position,
    // so inserting or moving one shifts the names of those after it unless the texts move too.
    std::vector<std::pair<std::string, CertGrant>> rows{
        {"scuba", g([](CertGrant& x) { x.depthM = 12; })},
        {"ow", g([](CertGrant& x) { x.depthM = 18; })},
        {"aow", g([](CertGrant& x) { x.depthM = 30; })},
        {"deep", g([](CertGrant& x) { x.depthM = 40; })},
        {"pro", g([](CertGrant& x) {
             x.depthM = 40;
             x.pro = true;
         })},
        {"nitrox", g([](CertGrant& x) { x.o2 = 40; })},
        {"advNitrox", g([](CertGrant& x) {
             x.depthM = 40;
             x.o2 = 100;
         })},
        {"tec40", g([](CertGrant& x) {
             x.depthM = 40;
             x.o2 = 50;
             x.deco = D::limited;
             // The open-circuit check repeats this limit of 10 minutes and one gas when it decides
             // whether to suggest tec40, so the two must change together.
             x.decoLimitMin = 10;
             x.decoGases = 1;
         })},
        {"decoProc", g([](CertGrant& x) {
             x.depthM = 45;
             x.o2 = 100;
             x.deco = D::full;
             x.decoGases = 2;
         })},
        {"extRange", g([](CertGrant& x) {
             x.depthM = 55;
             x.o2 = 100;
             x.deco = D::full;
             x.decoGases = 2;
         })},
        {"helitrox", g([](CertGrant& x) {
             // The check changes its helium suggestion from helitrox to trimixNormoxic at 45.5 m,
             // which rests on this depth.
             x.depthM = 45;
             x.o2 = 100;
             x.deco = D::full;
             x.decoGases = 1;
             x.helium = H::normoxic;
         })},
        {"trimixNormoxic", g([](CertGrant& x) {
             x.depthM = 60;
             x.o2 = 100;
             x.deco = D::full;
             x.decoGases = 2;
             x.helium = H::normoxic;
         })},
        {"trimix", g([](CertGrant& x) {
             x.depthM = 100;
             x.o2 = 100;
             x.deco = D::full;
             // The gas-count test compares against this constant and is skipped when the grant
             // holds it.
             x.decoGases = CertGrant::unlimited;
             x.helium = H::hypoxic;
         })},
        {"ccrRec", g([](CertGrant& x) { x.ccrDepthM = 30; })},
        {"ccrAir", g([](CertGrant& x) {
             // Rebreather levels set their own depth field and leave the open-circuit depth alone,
             // so such a card by itself covers no open-circuit dive.
             x.ccrDepthM = 40;
             x.ccrDeco = true;
         })},
        {"ccrNormoxic", g([](CertGrant& x) {
             x.ccrDepthM = 60;
             x.ccrDiluent = H::normoxic;
             x.ccrDeco = true;
         })},
        {"ccrTrimix", g([](CertGrant& x) {
             x.ccrDepthM = 100;
             x.ccrDiluent = H::hypoxic;
             x.ccrDeco = true;
         })},
        {"scr", g([](CertGrant& x) { x.scrDepthM = 40; })},
        {"sidemount", g([](CertGrant& x) { x.sidemount = true; })},
        {"drysuit", g([](CertGrant& x) { x.drysuit = true; })},
        {"ice", g([](CertGrant& x) { x.ice = true; })},
        {"wreck", g([](CertGrant& x) { x.wreck = true; })},
        {"wreckPenetration", g([](CertGrant& x) {
             x.wreck = true;
             x.wreckPenetration = true;
         })},
        {"cavern", g([](CertGrant& x) { x.vizu = V::cavern; })},
        {"introVizu", g([](CertGrant& x) { x.vizu = V::intro; })},
        {"apprenticeVizu", g([](CertGrant& x) { x.vizu = V::apprentice; })},
        {"fullVizu", g([](CertGrant& x) {
             x.vizu = V::full;
             x.vizuStages = 1;
         })},
        {"techVizu", g([](CertGrant& x) {
             // Carries gas and decompression allowances but no depth, which has to come from
             // another card in the join.
             x.o2 = 100;
             x.deco = D::full;
             x.decoGases = 2;
             x.vizu = V::technical;
             x.vizuStages = CertGrant::unlimited;
         })},
        {"ccrVizu", g([](CertGrant& x) {
             // No rebreather depth is set, so this level alone does not supply a rebreather
             // rating.
             x.vizu = V::full;
             x.vizuStages = 1;
             x.vizuCcr = true;
         })},
        {"dpvVizu", g([](CertGrant& x) {
             x.vizu = V::full;
             x.vizuStages = 1;
             x.vizuDpv = true;
         })},
        {"stageVizu", g([](CertGrant& x) {
             x.vizu = V::full;
             x.vizuStages = CertGrant::unlimited;
         })},
    };
    std::vector<CertLevelDef> table;
    table.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The key is moved out of its row while the grant is copied; the first row gets levelBase
        // itself, the second levelBase + 1.
        table.push_back(CertLevelDef{std::move(rows[i].first),
                                     CertText::levelBase + static_cast<int>(i), rows[i].second});
    }
    return table;
}

} // namespace

const std::vector<CertLevelDef>& levels() {
    // The table is never changed after this first call, so pointers handed out by the key lookup
    // stay valid while the program runs.
    static const std::vector<CertLevelDef> table = makeLevels();
    return table;
}

const CertLevelDef* level(std::string_view key) {
    for (const CertLevelDef& row : levels()) {
        if (row.key == key) {
            return &row;
        }
    }
    // An unknown key yields null, which callers must test before using the row.
    return nullptr;
}

std::string vizuName(VizuLevel vizu) {
    if (vizu == VizuLevel::none) {
        return {};
    }
    // Subtracting one makes a rank of 1 land on the base text, since the level none has no name
    // and returned above.
    return I18n::text(CertText::vizuNameBase - 1 + rank(vizu));
}

} // namespace CertificationRules

} // namespace ostrakel
