// What the cave check and result screens say about a calculated dive: summary, slider, legend.
#include "trevanor/cave/ux/vizu_ux_fix.hpp"

#include "trevanor/texts/vizu_ux_text.hpp"

#include "ostrakel/cave/timeline/vizu_verdict.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_gas_text.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/platform_wording.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>

namespace trevanor::VizuUxFix {

namespace {

using ostrakel::UnitQuantity;
using ostrakel::Units::label;
using ostrakel::Units::number;

constexpr ostrakel::TextId redFromEntryText{31643};

std::string depth(double metres) {
    return number(metres, UnitQuantity::depth) + " " + label(UnitQuantity::depth);
}

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (const auto& part : parts) {
        if (!out.empty()) {
            out += separator;
        }
        out += part;
    }
    return out;
}

} // namespace

std::vector<ostrakel::VizuTrackText::Line> summary(const ostrakel::VizuTrack& track) {
    auto lines = ostrakel::VizuTrackText::summary(track);
    const auto bar = ostrakel::VizuTrackText::orderShiftBar(track);
    if (!bar) {
        return lines;
    }
    // The core words the shift for the calculation; the slider counts it the divers' way, with
    // the core's figure.
    const auto shift = ostrakel::Units::formatUp(*bar, UnitQuantity::pressure);
    const auto marker = ostrakel::I18n::text(ostrakel::VizuGasText::ownerOrder, shift);
    for (auto& line : lines) {
        if (line.text == marker) {
            line.text = VizuUxText::text("ORDER_STAGE_FIRST", shift);
        }
    }
    return lines;
}

std::string sliderValue(const ostrakel::VizuTrack& track, const ostrakel::VizuTrack::State& state,
                        const ostrakel::VizuPlan& cave) {
    std::vector<std::string> parts;
    parts.push_back(ostrakel::PlanFormatter::clock(std::max(state.timeMin, 0.0)));
    parts.push_back(ostrakel::VizuFormat::metres(state.distanceM) + ", " +
                    depth(track.depthNow(state.timeMin)));
    for (const auto& cylinder : state.cylinders) {
        if (cylinder.role == ostrakel::VizuTrack::Role::other &&
            !(cylinder.bar < cylinder.startBar - 0.000001)) {
            continue;
        }
        auto name = track.label(cylinder.index);
        if (cylinder.breathing) {
            name = VizuUxText::text("SLIDER_BREATHING", name);
        }
        auto part = name + " " + ostrakel::VizuTrackText::nowText(cylinder);
        if (cylinder.leftAt) {
            part +=
                " (" +
                VizuUxText::text("SLIDER_LEFT",
                                 cave.pointName(static_cast<std::ptrdiff_t>(*cylinder.leftAt))) +
                ")";
        }
        parts.push_back(std::move(part));
    }
    if (state.red) {
        parts.push_back(VizuUxText::text("SLIDER_RED"));
    }
    return joined(parts, ", ");
}

std::optional<std::string> legend(const ostrakel::VizuTrack& track,
                                  const std::vector<std::pair<double, double>>& reds,
                                  double totalMin) {
    using ostrakel::PlanFormatter::momentClock;
    std::vector<std::string> parts;
    if (!reds.empty() && ostrakel::VizuVerdict::redFromEntry(track)) {
        // No minute to name: a start of 0:00 would read as a turn to make.
        parts.push_back(ostrakel::I18n::text(redFromEntryText));
    } else if (!reds.empty()) {
        const auto [start, end] = reds.front();
        // The red zone starts at the turn: its moment is the one the turn is named by; a span
        // names its unit once, after its end.
        parts.push_back(
            end >= totalMin - 0.05
                ? VizuUxText::text("LEGEND_RED_FROM", ostrakel::VizuFormat::turnMinutes(start))
                : VizuUxText::text("LEGEND_RED", ostrakel::VizuFormat::turnMinute(start),
                                   momentClock(end)));
    }
    for (const auto& line : track.stages()) {
        if (line.dropPoint > 0) {
            // Moments of the run, read as the point table reads them.
            parts.push_back(VizuUxText::text("LEGEND_STAGE", track.label(line.cylinder),
                                             momentClock(line.dropMin),
                                             momentClock(line.pickupMin)));
        }
    }
    if (parts.empty()) {
        return std::nullopt;
    }
    return joined(parts, " · ");
}

std::optional<std::string> dangerReason(const ostrakel::VizuVerdict::Verdict& verdict,
                                        const ostrakel::Vizu::VizuResult& result) {
    if (verdict.level != ostrakel::VizuVerdict::Level::red) {
        return std::nullopt;
    }
    // When rock bottom or another limit sets the turn, the turn rule's own (farther) turn is not
    // the reason: the reason names the limit that binds, as the headline does.
    std::optional<std::string> ruleTurn;
    std::optional<std::string> binding;
    const auto& turn = result.turn;
    if (turn && turn->limit == ostrakel::Vizu::TurnLimit::rockBottom && result.input.vizu &&
        !result.input.vizu->points.empty()) {
        const auto& cave = *result.input.vizu;
        ruleTurn =
            ostrakel::I18n::text(ostrakel::VizuText::r1, ostrakel::VizuFormat::ruleName(cave),
                                 ostrakel::VizuFormat::metres(turn->ruleM),
                                 ostrakel::VizuFormat::metres(cave.points.back().distanceM));
        binding = ostrakel::VizuFormat::metres(turn->maxPenetrationM);
    }
    // The warning that speaks of the verdict's own turn is its reason, whichever limit sets it.
    if (result.input.vizu && !result.input.vizu->points.empty() && verdict.turnM > 0 &&
        verdict.turnM < result.input.vizu->points.back().distanceM - 1e-6) {
        binding = ostrakel::VizuFormat::metres(verdict.turnM);
    }
    const auto isDanger = [&](const ostrakel::PlanWarning& warning) {
        return warning.severity == ostrakel::WarningSeverity::danger &&
               !(ruleTurn && warning.text == *ruleTurn);
    };
    auto danger = result.warnings.end();
    if (binding) {
        danger = std::find_if(result.warnings.begin(), result.warnings.end(), [&](const auto& w) {
            return isDanger(w) && w.text.find(*binding) != std::string::npos;
        });
    }
    if (danger == result.warnings.end()) {
        danger = std::find_if(result.warnings.begin(), result.warnings.end(), isDanger);
    }
    if (danger == result.warnings.end() ||
        verdict.headline.find(danger->text) != std::string::npos) {
        return std::nullopt;
    }
    return VizuUxText::text("V_REASON", ostrakel::PlatformWording::display(
                                            danger->text, ostrakel::VizuRouteKinds::table().text));
}

} // namespace trevanor::VizuUxFix

namespace trevanor::VizuUxWarning {

std::string text(std::string_view code, const ostrakel::PlanCodes::Names& names,
                 const std::vector<ostrakel::PlanCylinderGas>& gas) {
    constexpr std::string_view head = "Reserve(";
    if (code.size() > head.size() && code.starts_with(head) && code.ends_with(')')) {
        const auto inner = code.substr(head.size(), code.size() - head.size() - 1);
        const auto comma = inner.find(',');
        if (comma != std::string_view::npos) {
            auto second = inner.substr(comma + 1);
            second = second.substr(0, second.find(','));
            const auto bar = ostrakel::parseDouble(second);
            if (bar && *bar < 0) {
                const auto id = inner.substr(0, comma);
                double left = *bar;
                const auto line = std::find_if(gas.begin(), gas.end(), [&](const auto& g) {
                    return g.id == id && std::isfinite(g.endPressure) &&
                           std::abs(std::floor(g.endPressure + 0.5) - *bar) < 0.5;
                });
                if (line != gas.end()) {
                    left = line->endPressure;
                }
                return VizuUxText::text(
                    "W_RESERVE_SHORT", ostrakel::PlanCodes::cylinder(id, names),
                    ostrakel::Units::numberUp(-left, ostrakel::UnitQuantity::pressure),
                    ostrakel::Units::isImperial() ? std::string("psi")
                                                  : VizuUxText::text("UNIT_BAR"));
            }
        }
    }
    return ostrakel::PlanCodes::warning(code, names, ostrakel::PlanCodes::isRu());
}

} // namespace trevanor::VizuUxWarning
