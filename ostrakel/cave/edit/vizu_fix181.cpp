// The switch of the cave screens' feature batch and the small rules it needs: how a new cave
// plan starts, duplicate surveys, consent to keep a found site, the atlas note, dialog texts.
#include "ostrakel/cave/edit/vizu_fix181.hpp"

#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/places/dive_site.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/vizu_atlas_text.hpp"
#include "ostrakel/text/vizu_fix181_text.hpp"
#include "ostrakel/text/vizu_ui181_text.hpp"
#include "ostrakel/util/settings.hpp"

#include <algorithm>

namespace ostrakel::VizuFix181 {

namespace {

/// The cave atlas's own keyed texts, read once.
const VizuAtlasText& atlasTable() {
    static const VizuAtlasText table = VizuAtlasText::load("vizu-atlas-text");
    return table;
}

} // namespace

bool isOn(const Settings& defaults) {
    return defaults.boolValue(gateKey).value_or(true);
}

PlanInput startVizu(const PlanInput& input, bool on) {
    return on ? VizuEdit::empty(input) : VizuEdit::enable(input);
}

bool sameSurvey(const VizuProfile& a, const VizuProfile& b) {
    return !a.stations.empty() && a.stations == b.stations && a.legs == b.legs;
}

std::optional<VizuProfile> duplicate(const VizuProfile& next, const std::vector<VizuProfile>& in) {
    const auto found = std::find_if(in.begin(), in.end(),
                                    [&next](const VizuProfile& p) { return sameSurvey(p, next); });
    if (found == in.end()) {
        return std::nullopt;
    }
    return *found;
}

std::optional<VizuProfile> resolve(const VizuProfile& next, const VizuProfile& existing,
                                   DupChoice choice) {
    switch (choice) {
    case DupChoice::replace: {
        VizuProfile replacing = next;
        replacing.id = existing.id;
        return replacing;
    }
    case DupChoice::copy:
        return next;
    case DupChoice::cancel:
        return std::nullopt;
    }
    return std::nullopt;
}

bool needsConsent(const DiveSite& site, const std::vector<DiveSite>& own) {
    if (site.source != SiteSource::osm && site.source != SiteSource::wikidata) {
        return false;
    }
    return std::none_of(own.begin(), own.end(),
                        [&site](const DiveSite& mine) { return mine.id == site.id; });
}

std::string sourceName(const DiveSite& site) {
    return site.source == SiteSource::osm ? "OpenStreetMap" : "Wikidata";
}

std::string atlasNote() {
    return atlasTable().renderIn(I18n::language(), "MENU", TextArgs{}) + ": " +
           VizuUi181Text::text("alsoAtlas");
}

std::string text(std::string_view key, TextArgs args) {
    return VizuFix181Text::table().render(key, args);
}

} // namespace ostrakel::VizuFix181
