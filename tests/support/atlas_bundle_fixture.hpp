// A small atlas bundle for the route builder tests: three places, a plans layer and a table.
#pragma once

#include "ostrakel/atlas/vizu_atlas_bundle.hpp"

#include <string>
#include <utility>
#include <vector>

namespace ostrakel::tests {

/// "cave-a" has an ordinary plan listing two entrances and, after it, its best plan listing
/// one ("Main"); "cave-b" has one plan without entrances, not marked best; "cave-c" has none.
/// "vizu-orda" has one plan "vizu-orda-speleo2010-fig1" listing "Вход".
inline VizuAtlasBundle atlasBundleFixture() {
    // Fills in what the plans have in common, so they differ in id, title and mode. Scale and
    // depths keep their defaults unless set afterwards.
    const auto plan = [](std::string id, std::string title, std::string mode) {
        VizuAtlasPlan p;
        p.id = std::move(id);
        p.title = std::move(title);
        p.kind = "passage-plan";
        p.mode = std::move(mode);
        p.licence = "none-stated";
        p.author = "Speleo club";
        return p;
    };
    // An entry points to its plan by id alone, so each id used here must also appear in the list
    // of plans given to the layer below.
    const auto entry = [](std::string planId, std::vector<std::string> entrances) {
        VizuAtlasPlanEntry e;
        e.planId = std::move(planId);
        e.covers = "yes-whole-cave";
        e.entrancesShown = std::move(entrances);
        return e;
    };
    VizuAtlasPlansRecord a;
    a.recordId = "cave-a";
    a.tier = "scaled-plan";
    a.coverage = "whole";
    // Names the second entry on purpose: code that simply takes the first plan gets "a-other" with
    // East and West instead of "a-best" with Main.
    a.bestPlanId = "a-best";
    a.plans = {entry("a-other", {"East", "West"}), entry("a-best", {"Main"})};
    // `bestPlanId` stays unset here and in `orda`, so both have a plan to offer but none marked as
    // best.
    VizuAtlasPlansRecord b;
    b.recordId = "cave-b";
    b.tier = "unscaled-plan";
    b.coverage = "whole";
    b.plans = {entry("b-only", {})};
    VizuAtlasPlansRecord orda;
    orda.recordId = "vizu-orda";
    orda.tier = "scaled-plan";
    orda.coverage = "whole";
    orda.plans = {entry("vizu-orda-speleo2010-fig1", {"Вход"})};
    // Kept in a variable because it is the only plan given a scale and printed depths.
    auto bOnly = plan("b-only", "Sketch B", "link-only");
    bOnly.scale = "1:500";
    bOnly.depths.printed = true;
    bOnly.depths.units = "m";
    // There is no record for "cave-c", although the catalogue below lists it: that is how a place
    // without plans looks.
    VizuAtlasPlans layer("2025.1", "2025-03-01", {a, b, orda},
                         {plan("a-other", "Old survey A", "link-only"),
                          plan("a-best", "Survey A 2019", "bundled"), bOnly,
                          plan("vizu-orda-speleo2010-fig1", "Orda 2010", "link-only")});

    const auto record = [](std::string id, std::string name) {
        VizuAtlasRecord r;
        r.id = std::move(id);
        r.name = std::move(name);
        r.country = "RU";
        r.type = "vizu";
        return r;
    };
    VizuAtlasCatalog catalog({record("cave-a", "Cave A"), record("cave-b", "Cave B"),
                              record("cave-c", "Cave C"), record("vizu-orda", "Орда")},
                             {});
    // The same version as the plans layer above; change the two together.
    catalog.setCatalogVersion("2025.1");

    VizuAtlasText::Table texts;
    // Both languages hold the same three keys, so a lookup finds its text in either.
    texts["en"] = {{"PLAN_MODE_LINK_ONLY", "link only"},
                   {"PLAN_MODE_BUNDLED", "plan in the app"},
                   {"DEPTHS_M", "depths in metres"}};
    texts["ru"] = {{"PLAN_MODE_LINK_ONLY", "только ссылка"},
                   {"PLAN_MODE_BUNDLED", "план в приложении"},
                   {"DEPTHS_M", "глубины в метрах"}};
    VizuAtlasBundle bundle;
    // The parts are moved into the bundle, so the local variables must not be used after this.
    bundle.catalog = std::move(catalog);
    bundle.table = VizuAtlasText(std::move(texts), "ru");
    bundle.plans = std::move(layer);
    return bundle;
}

} // namespace ostrakel::tests
