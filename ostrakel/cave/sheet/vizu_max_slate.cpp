// Slate lines of the analysis and the slate text as bold and heading lines.
#include "ostrakel/cave/sheet/vizu_max_slate.hpp"

#include "ostrakel/cave/engine/vizu_formatter.hpp"
#include "ostrakel/cave/sheet/vizu_sheet.hpp"
#include "ostrakel/cave/team/vizu_emergency.hpp"
#include "ostrakel/cave/team/vizu_max.hpp"
#include "ostrakel/cave/team/vizu_max_internal.hpp"
#include "ostrakel/cave/team/vizu_scrubber.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_max_text.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_profile_text.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/text_trim.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace ostrakel::VizuMaxSlate {

namespace {

constexpr double stillWater = 1.000000001;

std::string trimmed(std::string_view text) {
    return trimmedSpace(text);
}

std::string without(std::string text, char a, char b) {
    std::erase_if(text, [&](char c) { return c == a || c == b; });
    return text;
}

std::vector<std::string> splitLines(std::string text) {
    std::string unified;
    unified.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            unified += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            unified += text[i];
        }
    }
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = unified.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(unified.substr(start));
            break;
        }
        lines.push_back(unified.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

/// Rounded up in the unit shown after a hair is taken off, as every other output names it.
std::string turnBar(double bar) {
    if (!std::isfinite(bar)) {
        return "—";
    }
    return bar < 0 ? Units::number(std::ceil(bar - 1e-9), UnitQuantity::pressure)
                   : Units::numberUp(bar, UnitQuantity::pressure);
}

std::string teamPhaseName(const VizuMax::TeamInfo& team) {
    if (team.limiting < 0) {
        return "—";
    }
    const auto at = static_cast<std::size_t>(team.limiting);
    for (const auto& row : team.phases) {
        if (row.limiting != team.limiting) {
            continue;
        }
        const double limit = at < row.limits.size() && row.limits[at]
                                 ? *row.limits[at]
                                 : std::numeric_limits<double>::max();
        if (limit <= team.turnM + 1e-6) {
            return VizuMax::phaseName(row.phase);
        }
    }
    return "—";
}

} // namespace

std::string dpvVerdict(const PlanInput& input, const VizuMax::DpvRow& row) {
    if (row.error) {
        return *row.error;
    }
    std::vector<std::string> parts;
    if (input.isCCR()) {
        parts.push_back(I18n::text(VizuMaxText::dpvRt, PlanFormatter::clock(row.runtimeMin),
                                   VizuMax::detail::whole(row.scrubberMin.value_or(0))));
    } else {
        // What the way out leaves in the back gas; a negative pressure is no pressure but a
        // shortage, counted in the back gas's own fills.
        const GasWords::Fill fill =
            input.vizu ? VizuFormatter::backShortFill(input, *input.vizu) : GasWords::Fill(0.0);
        parts.push_back(
            I18n::text(VizuMaxText::dpvSwimBar, GasWords::left(row.swimBar.value_or(0), fill)));
        parts.push_back(
            I18n::text(VizuMaxText::dpvTowBar, GasWords::left(row.towBar.value_or(0), fill)));
    }
    parts.push_back(I18n::text(VizuMaxText::dpvTowBattery, PlanFormatter::clock(row.towNeedMin),
                               PlanFormatter::clock(PlanFormatter::minutesLeft(row.towHaveMin))));
    return VizuMax::detail::joined(parts, " · ") + (row.towOk && row.swimOk ? " ✓" : " ✗");
}

std::vector<std::string> extraLines(const PlanInput& input, const Vizu::VizuResult& result) {
    if (!input.vizu || !result.max) {
        return {};
    }
    const VizuPlan& plan = *input.vizu;
    const VizuMax::Result& m = *result.max;
    std::vector<std::string> lines;
    std::vector<std::string> currents;
    for (const auto& leg : m.legs) {
        if (leg.inFactor > stillWater) {
            currents.push_back(leg.from + "→" + leg.to + " ×" + VizuFormat::factor(leg.inFactor) +
                               " " + I18n::text(VizuText::in));
        } else if (leg.outFactor > stillWater) {
            currents.push_back(leg.to + "→" + leg.from + " ×" + VizuFormat::factor(leg.outFactor) +
                               " " + I18n::text(VizuText::out));
        }
    }
    if (!currents.empty()) {
        lines.push_back(
            I18n::text(VizuMaxText::slCurrent, VizuMax::detail::joined(currents, " · ")));
    }
    if (m.currentTurnM) {
        lines.push_back(
            I18n::text(VizuMaxText::slCurrentTurn, VizuFormat::metres(*m.currentTurnM)));
    }
    if (plan.dpv && m.dpv) {
        const VizuMax::DpvInfo& d = *m.dpv;
        const auto [inMin, outMin] = VizuMax::detail::dpvMinutes(input, result, d);
        lines.push_back(I18n::text(
            VizuMaxText::slDpv, inMin, outMin, VizuMax::detail::whole(d.burnMin),
            VizuMax::shareText(plan.dpv->batteryShare), PlanFormatter::clock(d.allowedInMin),
            VizuFormat::speed(plan.dpv->towSpeedMpm),
            VizuFormat::speed(plan.dpv->swimSpeedMpm.value_or(plan.swimSpeedMpm))));
        if (d.batteryTurnM) {
            lines.push_back(
                I18n::text(VizuMaxText::slDpvTurn, VizuFormat::metres(*d.batteryTurnM)));
        }
        const auto worst =
            std::find_if(d.rows.begin(), d.rows.end(), [](const auto& row) { return row.worst; });
        if (worst != d.rows.end()) {
            lines.push_back(I18n::text(VizuMaxText::slDpvWorst,
                                       where_(plan, worst->point, worst->inbound),
                                       dpvVerdict(input, *worst)));
        }
        lines.push_back(I18n::text(VizuMaxText::slDpvCount, std::to_string(d.divers),
                                   std::to_string(d.spares)));
    }
    if (m.bailoutPlans) {
        std::vector<std::string> parts;
        for (const auto& row : *m.bailoutPlans) {
            std::string part = modeName(row.mode) + " ";
            if (row.range.reachesTarget) {
                part += I18n::text(VizuMaxText::toTargetShort);
            } else {
                part +=
                    VizuFormat::group(Units::display(row.range.distanceM, UnitQuantity::depth)) +
                    " " + Units::label(UnitQuantity::depth);
            }
            if (row.active) {
                part += " ●";
            }
            parts.push_back(std::move(part));
        }
        lines.push_back(
            I18n::text(VizuMaxText::slBailoutPlans, VizuMax::detail::joined(parts, " · ")));
    }
    if (m.scrubberMin) {
        lines.push_back(I18n::text(
            VizuMaxText::slScrubber, VizuMax::detail::whole(*m.scrubberMin),
            scrubberSourceName(m.scrubberSource.value_or(VizuMax::ScrubberSource::typical))));
    }
    if (m.team) {
        const VizuMax::TeamInfo& t = *m.team;
        const bool inside =
            t.limiting >= 0 && static_cast<std::size_t>(t.limiting) < t.divers.size();
        lines.push_back(I18n::text(VizuMaxText::slTeam, VizuFormat::metres(t.turnM),
                                   inside ? t.divers[static_cast<std::size_t>(t.limiting)].name
                                          : std::string("—"),
                                   teamPhaseName(t)));
        std::vector<std::string> divers;
        for (const auto& diver : t.divers) {
            if (diver.turnBars.empty()) {
                continue;
            }
            std::vector<std::string> bars;
            for (const double b : diver.turnBars) {
                bars.push_back(turnBar(b));
            }
            divers.push_back(diver.name + " " + VizuMax::detail::joined(bars, "/"));
        }
        if (!divers.empty()) {
            lines.push_back(
                I18n::text(VizuMaxText::slTeamTurns, VizuMax::detail::joined(divers, " · ")));
        }
    }
    return lines;
}

std::vector<Line> printLines(const PlanInput& input, const Vizu::VizuResult& result,
                             const std::optional<std::string>& slate) {
    const std::vector<std::string> text =
        splitLines(slate ? *slate : VizuSheet::slate(input, result));
    const std::string head = without(I18n::text(VizuText::slateHead), '|', ' ');
    const std::string emergency = I18n::text(VizuMaxText::emTitle);
    const std::optional<std::string> title =
        result.error ? std::nullopt : std::optional(VizuFormatter::title(input, result));
    std::set<std::string> checklistTitles;
    for (const auto& list : VizuEmergency::checklists()) {
        checklistTitles.insert(list.title);
    }
    const std::string name = trimmed(input.name);
    std::vector<Line> out;
    const bool nameAdded = !name.empty() && !text.empty() && trimmed(text.front()) != name;
    if (nameAdded) {
        out.push_back(Line{name, true, false});
    }
    const std::string banner = I18n::text(VizuText::betaBanner);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::string& t = text[i];
        // Rows of the point and schedule tables are padded into columns with runs of blanks;
        // a sentence has none.
        const std::string inner = trimmed(t);
        const bool row = inner.find("  ") != std::string::npos;
        if ((i == 0 && (!nameAdded || t == banner)) || (title && t == *title)) {
            out.push_back(Line{t, true, false});
        } else if (t == "—") {
            out.push_back(Line{"", false, true});
        } else if (without(t, ' ', ' ') == head) {
            out.push_back(Line{t, true, false});
        } else if (t == emergency) {
            out.push_back(Line{t, true, true});
        } else if (checklistTitles.contains(t)) {
            out.push_back(Line{t, true, false});
        } else {
            out.push_back(Line{t, false, false});
        }
        out.back().keep = row;
    }
    return out;
}

std::vector<VizuDraw::Drawing> pages(const PlanInput& input, const Vizu::VizuResult& result,
                                     std::optional<VizuSlateFormat> format,
                                     const std::optional<std::string>& slate, bool pageNumbers) {
    if (!format && input.vizu && input.vizu->slate) {
        format = input.vizu->slate->format;
    }
    // The name keeps its blanks in the header; only a blank name falls back.
    std::string header = trimmed(input.name).empty() ? std::string("Trevanor") : input.name;
    header += " · ";
    header += I18n::text(VizuProfileText::beta);
    return VizuSlateLayout::pages(printLines(input, result, slate),
                                  format.value_or(VizuSlateFormat::a5), header, pageNumbers);
}

} // namespace ostrakel::VizuMaxSlate
