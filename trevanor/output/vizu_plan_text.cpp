// The text page of a cave plan's print.
#include "trevanor/output/vizu_plan_text.hpp"

#include "trevanor/texts/vizu_playback_text.hpp"
#include "trevanor/texts/vizu_ux_text.hpp"

#include "ostrakel/atlas/vizu_atlas_map_provenance.hpp"
#include "ostrakel/cave/route/vizu_rock_bottom.hpp"
#include "ostrakel/cave/timeline/vizu_through_text.hpp"
#include "ostrakel/cave/timeline/vizu_track.hpp"
#include "ostrakel/cave/timeline/vizu_verdict.hpp"
#include "ostrakel/caveplan/vizu_depths.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_entry_drop.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/deco/set_name.hpp"
#include "ostrakel/docs/platform_wording_plans.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/platform_wording.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/text_case.hpp"

#include <charconv>

namespace trevanor::PlanPrint {

namespace {

constexpr std::string_view dot = " \u00B7 ";

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& part : parts) {
        // The separator depends on the text so far, not on the index, so empty parts at the start
        // leave no stray dot. "a" and "b" become "a · b".
        out += (out.empty() ? "" : std::string(dot)) + part;
    }
    return out;
}

// Shortest round-trip form with at least one fractional digit: 0.1, 1.0.
std::string cropNumber(double value) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text = error == std::errc{} ? std::string(buffer, end) : std::string("0");
    // Text with a point, an exponent or the "n" of "inf" and "nan" stays as it is; only a bare
    // whole number gets the ending, so 1 becomes "1.0" while 0.00001 stays "1e-05".
    if (text.find_first_of(".en") == std::string::npos) {
        text += ".0";
    }
    return text;
}

std::string pressure(double bar) {
    return ostrakel::Units::number(bar, ostrakel::UnitQuantity::pressure) + " " +
           ostrakel::Units::label(ostrakel::UnitQuantity::pressure);
}

/// What a stage holds at its drop, as the stage table reads it: never above the fill's figure.
std::string pressureLeft(double bar, double fillBar) {
    return ostrakel::VizuFormat::pressureLeft(bar, fillBar) + " " +
           ostrakel::Units::label(ostrakel::UnitQuantity::pressure);
}

std::string roleText(ostrakel::GasRole role) {
    switch (role) {
    case ostrakel::GasRole::bottom:
        return ostrakel::I18n::text(45);
    case ostrakel::GasRole::deco:
        return ostrakel::I18n::text(212);
    case ostrakel::GasRole::diluent:
        return ostrakel::I18n::text(874);
    case ostrakel::GasRole::bailout:
        return ostrakel::I18n::text(875);
    }
    // Reached only by a value outside the four roles; the switch has no default, so a compiler can
    // warn when a role is added without its word.
    return {};
}

void addIf(std::vector<std::string>& parts, std::string_view head, const std::string& value) {
    if (!value.empty()) {
        parts.push_back(std::string(head) + value);
    }
}

void addIf(std::vector<std::string>& parts, std::string_view head,
           const std::optional<std::string>& value) {
    if (value) {
        // Goes through the string overload, so a value that is present but empty is left out just
        // like a missing one.
        addIf(parts, head, *value);
    }
}

} // namespace

// Gives at most two lines, the photo's source before the atlas route's, and none for a null
// `cave`. Each line gathers its known fields in `parts` and joins them behind a label.
std::vector<std::string> citationLines(const ostrakel::VizuPlan* cave) {
    std::vector<std::string> out;
    if (!cave) {
        return out;
    }
    if (cave->photoPlan && cave->photoPlan->source) {
        const auto& source = *cave->photoPlan->source;
        // The provenance line is put in unconditionally, so a photo with a source gets its
        // citation even when all the optional fields are missing.
        std::vector<std::string> parts{ostrakel::VizuAtlasMap::provenanceLine(source)};
        if (source.sha256 && !source.sha256->empty()) {
            parts.push_back(VizuPlaybackText::text("HASH") + ": " + *source.sha256);
        }
        addIf(parts, "rights: ", source.rightsMode);
        if (source.crop) {
            const auto& c = *source.crop;
            // Left and top, then right and bottom: 0.1, 0, 1 and 0.75 read "crop:
            // 0.1,0.0–1.0,0.75".
            parts.push_back("crop: " + cropNumber(c.l) + "," + cropNumber(c.t) + "\u2013" +
                            cropNumber(c.r) + "," + cropNumber(c.b));
        }
        addIf(parts, "publisher: ", source.publisher);
        out.push_back(VizuPlaybackText::text("PHOTO_SOURCE") + ": " + joined(parts));
    }
    if (cave->atlasRoute) {
        const auto& ref = cave->atlasRoute->source;
        std::vector<std::string> parts;
        // Title, author and place stand without a head; the fields after them carry one that tells
        // them apart.
        addIf(parts, "", ref.planTitle);
        addIf(parts, "", ref.planBy);
        addIf(parts, "", ref.placeName);
        addIf(parts, "record: ", ref.recordId);
        addIf(parts, "plan: ", ref.planId);
        addIf(parts, "atlas ", ref.atlasVersion);
        addIf(parts, "catalog ", ref.catalogVersion);
        addIf(parts, "checked ", ref.planCheckedDate);
        addIf(parts, "rights: ", ref.planRightsKey);
        // With no field filled in, the label would stand alone, so the line is dropped.
        if (!parts.empty()) {
            out.push_back(VizuPlaybackText::text("ATLAS_SOURCE") + ": " + joined(parts));
        }
    }
    return out;
}

// Collects the page as a list of lines, where an empty string is a blank line between sections,
// and joins them at the end. The order of the pushes is the order on the page: name, map sources,
// time and distance, verdict, cylinders, reserve, stages.
std::string vizuPlanText(const ostrakel::PlanInput& input, const ostrakel::Vizu::VizuResult& result,
                         const ostrakel::VizuTrack& track, bool calibrated) {
    // Points into `input`, and is null for a plan without a cave; every use below has to allow for
    // that.
    const ostrakel::VizuPlan* cave = input.vizu ? &*input.vizu : nullptr;
    // Puts the verdict, the warning and the route check into the gas wording that suits this
    // input; the other lines are added without it.
    const auto display = [&](std::string_view text) {
        return ostrakel::PlatformWording::gasWords(text, input);
    };
    std::vector<std::string> lines;
    lines.push_back(VizuPlaybackText::text("PLAN") + ": " + ostrakel::PlanCodes::shownName(input));
    lines.emplace_back();
    lines.push_back(VizuPlaybackText::text("MAP"));
    // The loop keeps the returned vector alive until it ends, so its strings can be moved out.
    for (auto& line : citationLines(cave)) {
        lines.push_back(std::move(line));
    }
    // The note concerns the photo only, so a plan without one never gets it, whatever `calibrated`
    // says.
    if (cave && cave->photoPlan && !calibrated) {
        lines.push_back(VizuPlaybackText::text("REFERENCE"));
    }
    lines.emplace_back();
    lines.push_back(ostrakel::PlanFormatter::clock(track.totalMin()) + std::string(dot) +
                    ostrakel::VizuFormat::metres(cave ? cave->target().distanceM : 0.0));
    lines.emplace_back();
    const auto verdict = ostrakel::VizuVerdict::shown(track, result);
    std::string prefix = "\u2713 ";
    switch (verdict.level) {
    case ostrakel::VizuVerdict::Level::red:
        prefix = "\u203C ";
        break;
    case ostrakel::VizuVerdict::Level::yellow:
        prefix = "! ";
        break;
    case ostrakel::VizuVerdict::Level::green:
    case ostrakel::VizuVerdict::Level::unknown:
        break;
    }
    lines.push_back(prefix + display(verdict.headline));
    for (const auto& warning : result.warnings) {
        if (warning.severity != ostrakel::WarningSeverity::danger) {
            continue;
        }
        // Both texts are compared before `display` rewords them, so a difference in wording cannot
        // hide a repeat. A warning already contained in the headline is not printed twice.
        if (verdict.headline.find(warning.text) == std::string::npos) {
            lines.push_back(display(warning.text));
        }
        // Ends the search at the first danger warning, even when it was left out as a repeat:
        // later ones are not printed here.
        break;
    }
    if (const auto check = ostrakel::VizuRouteKinds::checkLine(input, result)) {
        lines.push_back(display(*check));
    }
    if (cave) {
        if (const auto depth = ostrakel::VizuDepths::label(*cave)) {
            lines.push_back(*depth);
        }
    }
    // Found out beforehand so that the blank line is added only when a list follows it.
    bool anyEnabled = false;
    for (const auto& c : input.cylinders) {
        anyEnabled = anyEnabled || c.enabled;
    }
    if (anyEnabled) {
        lines.emplace_back();
        for (std::size_t i = 0; i < input.cylinders.size(); ++i) {
            const auto& c = input.cylinders[i];
            if (!c.enabled) {
                continue;
            }
            // The number is the cylinder's place in the input, disabled ones counted: with the
            // second of three disabled, the list reads "1." and "3.".
            lines.push_back(std::to_string(i + 1) + ". " + ostrakel::GasWords::shown(c.gas.name()) +
                            " (" + ostrakel::lowerCased(roleText(c.role)) +
                            "): " + ostrakel::SetName::of(c) + std::string(dot) +
                            pressure(c.startPressureBar));
        }
    }
    // Follows the cylinder list without a blank line; a track that gives no reserve adds nothing.
    if (const auto reserve = track.backReserveBar()) {
        lines.push_back(VizuPlaybackText::text("RESERVE") + ": " + pressure(*reserve));
    }
    const auto& stages = track.stages();
    // Point names and entry labels are read from the cave, so stages are listed only when there is
    // one.
    if (cave && !stages.empty()) {
        lines.emplace_back();
        // Signed, so that a negative `dropPoint` or cylinder index is compared as negative instead
        // of wrapping to a huge number.
        const auto points = std::int64_t(cave->points.size());
        for (const auto& s : stages) {
            // Guards each lookup in `input.cylinders` below; a stage whose index is out of range
            // takes 0 as its fill and its own number as its name.
            const bool inside =
                s.cylinder >= 0 && s.cylinder < std::int64_t(input.cylinders.size());
            // Stages count from 0 in the track and from 1 on paper: stage 0 is "S1".
            const std::string number = "S" + std::to_string(s.stage + 1);
            const double fill =
                inside ? input.cylinders[std::size_t(s.cylinder)].startPressureBar : 0.0;
            const std::string name =
                inside
                    ? ostrakel::GasWords::shown(input.cylinders[std::size_t(s.cylinder)].gas.name())
                    : number;
            // Point 0 is the entry and is handled by the two branches further down; any other
            // value gets the full line with place, times and pressures.
            if (s.dropPoint != 0) {
                // Only an index inside the route has a name to show. With 5 points, 4 is named,
                // while 5 or -1 reads as carried.
                const std::string place =
                    s.dropPoint > 0 && s.dropPoint < points
                        ? VizuUxText::text("SLIDER_LEFT", cave->pointName(s.dropPoint))
                        : VizuPlaybackText::text("CARRIED");
                std::string line =
                    number + " " + name + std::string(dot) + place + std::string(dot) +
                    ostrakel::PlatformWording::text(
                        "PRINT_STAGE_TIMES", ostrakel::PlanFormatter::momentClock(s.dropMin),
                        ostrakel::PlanFormatter::momentClock(s.pickupMin)) +
                    std::string(dot) +
                    ostrakel::PlatformWording::text(
                        "PRINT_STAGE_BARS",
                        ostrakel::VizuFormat::onArrival(pressureLeft(s.barAtDrop, fill)),
                        ostrakel::VizuFormat::dropPressure(s.ruleBar, fill));
                if (s.overBreathed) {
                    line += std::string(dot) + VizuPlaybackText::text("ALERT_STAGE_OVER");
                }
                lines.push_back(std::move(line));
            } else if (const auto label = ostrakel::VizuEntryDrop::labelOf(input, *cave, s.stage)) {
                lines.push_back(*label + std::string(dot) + pressureLeft(s.barAtDrop, fill));
            } else {
                lines.push_back(ostrakel::PlatformWording::text("PRINT_AT_ENTRY", name,
                                                                pressureLeft(s.barAtDrop, fill)));
            }
        }
    }
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Goes by index, unlike `joined`, so empty lines keep their line feed: "a", "" and "b"
        // give "a", a blank line and "b", with no line feed at the end.
        out += (i > 0 ? "\n" : "") + lines[i];
    }
    return out;
}

} // namespace trevanor::PlanPrint
