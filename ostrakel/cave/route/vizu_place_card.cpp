// The place card printed with a cave plan, and the log entry made from the plan after the dive.
#include "ostrakel/cave/route/vizu_place_card.hpp"

#include "ostrakel/caveplan/vizu_atlas_catalog.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/water_density_units.hpp"
#include "ostrakel/physics/gas_text_internal.hpp"
#include "ostrakel/places/place_ui_text.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/text/vizu_fix181_text.hpp"
#include "ostrakel/util/grapheme.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace ostrakel::VizuFix181Cards {

namespace {

// Turns a cave plan into the label and value rows of its place card and into a dive log entry.
// placeRows() takes the cave's name from placeName() and shows water and altitude figures from the
// plan's environment, with the diver's answers only adding a remark beside them. logEntry() starts
// from the general entry made of the plan and then overwrites the site, depth, duration and notes
// with what the cave plan knows.
constexpr std::size_t siteLength = 200;

std::string waterKey(VizuWater water) {
    switch (water) {
    case VizuWater::fresh:
        return "WATER_FRESH";
    case VizuWater::salt:
        return "WATER_SALT";
    case VizuWater::halocline:
        return "WATER_HALOCLINE";
    }
    // Reached only for a value outside the enumerators; it gives each path a return.
    return "WATER_FRESH";
}

// Joins the entrance's label and its coordinates with " · ", leaving out whichever is missing;
// with neither, the text says that nothing is set. Five decimals of a degree are about a metre of
// latitude.
std::string entranceValue(const VizuPlan& cave) {
    std::vector<std::string> parts;
    if (cave.entrance) {
        if (!cave.entrance->label.empty()) {
            parts.push_back(cave.entrance->label);
        }
        if (const auto& fix = cave.entrance->fix) {
            parts.push_back(fmt::format("{:.5f}, {:.5f} ({})", fix->latitude, fix->longitude,
                                        PlaceUIText::sourceLabel(*fix)));
        }
    }
    if (parts.empty()) {
        return VizuFix181Text::text("PR_NOT_SET");
    }
    std::string value = parts.front();
    for (std::size_t i = 1; i < parts.size(); ++i) {
        value.append(" · ").append(parts[i]);
    }
    return value;
}

} // namespace

// Tries the sources in order: the site name unless blank, the name of the catalogue record the
// plan refers to, then the name kept in the atlas route. An empty result means none of them had
// one.
std::string placeName(const PlanInput& input, const std::optional<std::string>& siteName,
                      const VizuAtlasCatalog* catalog) {
    if (siteName) {
        const std::string trimmed(detail::trimBlanks(*siteName));
        if (!trimmed.empty()) {
            return trimmed;
        }
    }
    if (!input.vizu) {
        return {};
    }
    const VizuPlan& cave = *input.vizu;
    std::optional<std::string> recordId;
    // The entrance's record goes before the route's, the same order as VizuPick::reference(), so
    // card and picker mean the same cave.
    if (cave.entrance && cave.entrance->atlasRecordId && !cave.entrance->atlasRecordId->empty()) {
        recordId = cave.entrance->atlasRecordId;
    } else if (cave.atlasRoute && !cave.atlasRoute->source.recordId.empty()) {
        recordId = cave.atlasRoute->source.recordId;
    }
    if (recordId && catalog) {
        if (const VizuAtlasRecord* record = catalog->record(*recordId)) {
            return record->name;
        }
    }
    // Also reached when there is no catalogue or it lacks the record, so a plan with an atlas
    // route can still show a name.
    if (cave.atlasRoute) {
        return cave.atlasRoute->source.placeName;
    }
    return {};
}

std::vector<std::pair<std::string, std::string>>
placeRows(const PlanInput& input, const std::optional<std::string>& siteName,
          const VizuAtlasCatalog* catalog) {
    if (!input.vizu) {
        return {};
    }
    const VizuPlan& cave = *input.vizu;
    const auto text = [](const char* key) { return VizuFix181Text::text(key); };
    std::vector<std::pair<std::string, std::string>> rows;
    // The name row is left out when there is no name; the other four rows are there for every cave
    // plan.
    if (std::string name = placeName(input, siteName, catalog); !name.empty()) {
        rows.emplace_back(text("PR_VIZU"), std::move(name));
    }
    rows.emplace_back(text("PR_ENTRANCE"), entranceValue(cave));

    const std::optional<VizuEnvAnswer>& answer = cave.envAnswer;
    // Both the answer as a whole and its water part may be missing, and either case reads as
    // unanswered.
    const std::string water = answer && answer->water
                                  ? VizuFix181Text::text(waterKey(*answer->water))
                                  : text("PR_UNANSWERED");
    rows.emplace_back(
        text("PR_WATER"),
        fmt::format(
            "{} {} · {}", WaterDensityUnits::text(input.env.shownDensity(), Units::system()),
            Units::isImperial() ? WaterDensityUnits::label(Units::system()) : text("KG_L"), water));
    // The altitude is printed even when unanswered; the remark tells whether the diver stated it.
    rows.emplace_back(
        text("PR_ALTITUDE"),
        fmt::format("{} {} · {}", Units::number(input.env.altitudeM(), UnitQuantity::depth),
                    Units::label(UnitQuantity::depth),
                    answer && answer->altitude ? text("PR_STATED") : text("PR_UNANSWERED")));
    rows.emplace_back(text("PR_ACCESS"), text("PR_ACCESS_CHECK"));
    return rows;
}

// The duration is rounded up to whole minutes after taking off 0.01, so a tiny excess does not add
// a minute: 47.005 gives 47, while 47.2 gives 48. A missing run time gives 0.
DiveLogEntry logEntry(const PlanInput& input, const std::string& place,
                      std::optional<double> runtimeMin) {
    DiveLogEntry entry = DiveLogEntry::from(input, nullptr);
    // Whole characters only, so the log keeps valid text.
    entry.site = firstGraphemes(place, siteLength);

    std::optional<double> deepest;
    std::optional<VizuDepthAssumption> assumption;
    if (input.vizu) {
        for (const auto& p : input.vizu->points) {
            // Unknown or non-finite depths are kept out of the maximum. The first usable point
            // starts it, so depths of 12, 31 and 24 give 31, and no usable point leaves it unset.
            if (p.depthKnown && std::isfinite(p.depthM)) {
                deepest = std::max(deepest.value_or(p.depthM), p.depthM);
            }
        }
        assumption = input.vizu->depthAssumption;
    }
    const auto assumed = [&assumption](VizuDepthMode mode) -> std::optional<double> {
        if (assumption && assumption->mode == mode && assumption->depthM) {
            return assumption->depthM;
        }
        return std::nullopt;
    };
    // Measured points win over an assumed depth. The assumption counts as a maximum only when its
    // mode says so; otherwise the entry gets 0.
    entry.maxDepthM = deepest ? *deepest : assumed(VizuDepthMode::max).value_or(0);
    // An assumed average is used only when no point has a usable depth; otherwise the average
    // stays as the general entry set it.
    if (!deepest) {
        if (const auto avg = assumed(VizuDepthMode::avg)) {
            entry.avgDepthM = avg;
        }
    }
    // A run time that is not finite could not be stored with the log.
    entry.durationMin =
        runtimeMin && std::isfinite(*runtimeMin) ? std::ceil(*runtimeMin - 0.01) : 0;
    // An unnamed plan is noted under the place, here in full and not cut to the site's length.
    entry.notes = VizuFix181Text::text("LOG_NOTE", input.name.empty() ? place : input.name);
    return entry;
}

} // namespace ostrakel::VizuFix181Cards
