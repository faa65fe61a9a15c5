// What the guided plan's profile chart draws.
#include "trevanor/guided/prov_profile_geometry.hpp"

#include "trevanor/guided/plan_summary_text.hpp"

#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/deco/gas_remaining.hpp"
#include "ostrakel/deco/schedule_display.hpp"
#include "ostrakel/docs/four_section_nav.hpp"
#include "ostrakel/docs/profile_chart_geometry.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_result.hpp"
#include "ostrakel/model/schedule_times.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace trevanor::ProvProfileGeometry {

namespace {

using ostrakel::UnitQuantity;

std::string depthLabel(double metres) {
    return ostrakel::Units::number(metres, UnitQuantity::depth, 0) + " " +
           ostrakel::Units::label(UnitQuantity::depth);
}

std::string replaced(std::string text, std::string_view key, const std::string& value) {
    if (const auto at = text.find(key); at != std::string::npos) {
        text.replace(at, key.size(), value);
    }
    return text;
}

std::size_t codePoints(std::string_view text) {
    return std::size_t(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

struct Box {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

// Liang-Barsky: whether the segment a-b enters the box.
bool crosses(const Point& a, const Point& b, const Box& box) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    double t0 = 0;
    double t1 = 1;
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {a.x - box.left, box.right - a.x, a.y - box.top, box.bottom - a.y};
    for (int i = 0; i < 4; ++i) {
        if (std::fabs(p[i]) < 1e-12) {
            if (q[i] < 0) {
                return false;
            }
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
        if (t0 > t1) {
            return false;
        }
    }
    return true;
}

/// The centre of a `size` label near `mark`, inside the plot and clear of the profile and of
/// the labels placed before it; the nearest candidate below the mark when none is clear.
Point clearPlace(const Point& mark, TextSize size, const std::vector<Line>& profile,
                 const std::vector<Box>& taken, double W, double H) {
    // The line's own width and a little air on each side.
    constexpr double pad = 2;
    const double halfW = size.width / 2 + pad;
    const double halfH = size.height / 2 + pad;
    const double minX = halfW;
    const double maxX = std::max(minX, W - halfW);
    const double minY = halfH;
    const double maxY = std::max(minY, H - 16 - halfH);
    const auto clamped = [&](Point c) {
        return Point{std::clamp(c.x, minX, maxX), std::clamp(c.y, minY, maxY)};
    };
    const auto clear = [&](const Point& c) {
        const Box box{c.x - halfW, c.y - halfH, c.x + halfW, c.y + halfH};
        for (const auto& line : profile) {
            if (crosses(line.a, line.b, box)) {
                return false;
            }
        }
        return std::none_of(taken.begin(), taken.end(), [&](const Box& other) {
            return box.left < other.right && other.left < box.right && box.top < other.bottom &&
                   other.top < box.bottom;
        });
    };
    const Point first = clamped({mark.x, mark.y + 6 + halfH});
    // Nearest first: below, above, then to the right and the left of the mark, ever further.
    for (double away = 6; away <= H + W; away += 6) {
        const double dy = away + halfH;
        const double dx = away + halfW;
        for (const Point c : {Point{mark.x, mark.y + dy}, Point{mark.x, mark.y - dy},
                              Point{mark.x + dx, mark.y + dy}, Point{mark.x - dx, mark.y + dy},
                              Point{mark.x + dx, mark.y - dy}, Point{mark.x - dx, mark.y - dy},
                              Point{mark.x + dx, mark.y}, Point{mark.x - dx, mark.y}}) {
            const Point placed = clamped(c);
            if (clear(placed)) {
                return placed;
            }
        }
    }
    return first;
}

} // namespace

std::optional<std::int64_t> slotOf(std::int64_t cylinder, const std::vector<std::int64_t>& order) {
    const auto it = std::find(order.begin(), order.end(), cylinder);
    if (it == order.end()) {
        return std::nullopt;
    }
    return std::int64_t(it - order.begin());
}

std::vector<ShortMark> shortMarks(const ostrakel::PlanResult& result,
                                  const ostrakel::PlanInput* input) {
    std::map<std::int64_t, std::pair<double, double>> last;
    for (const auto& step : result.steps) {
        last[step.cylinderIndex] = {step.runtimeMin, step.endDepth};
    }
    std::pair<double, double> fallback{0, 0};
    if (!result.profile().empty()) {
        fallback = {result.profile().back().timeMin, result.profile().back().depthM};
    }
    const std::string language = ostrakel::I18n::language();
    std::vector<ShortMark> out;
    std::optional<std::vector<ostrakel::GasRemaining::Row>> rows;
    for (const auto& usage : result.gasUsage) {
        if (usage.sufficient) {
            continue;
        }
        const auto kept = last.find(usage.cylinderIndex);
        const auto [t, d] = kept != last.end() ? kept->second : fallback;
        const double shortfall = usage.barRemaining <= 0 ? -usage.barRemaining : 0.0;
        double volume = 0;
        if (input) {
            const auto i = usage.cylinderIndex;
            volume = i >= 0 && i < std::int64_t(input->cylinders.size())
                         ? input->cylinders[std::size_t(i)].volumeL
                         : input->settings.ccrO2CylinderL;
        }
        // A cylinder breathed to nothing is out of gas, whatever its reserve; one breathed
        // beyond it is short by what it lacks.
        if (std::fabs(usage.barRemaining) <= 1e-9) {
            out.push_back({t, d, ostrakel::I18n::text(ostrakel::VizuText::oogLine)});
            continue;
        }
        // Gas left under the reserve is said as the gas-left lines say it, by how much it is
        // below.
        if (input && !(shortfall > 0)) {
            const double reserve = ostrakel::GasRemaining::reserveBar(*input, usage.cylinderIndex);
            const double below = reserve - usage.barRemaining;
            // The line's own text: litres worked from the unrounded pressure named a second
            // figure for the one shortfall beside the line's.
            if (!rows) {
                rows = ostrakel::GasRemaining::rows(*input, result,
                                                    ostrakel::GasRemaining::Scenario::plan);
            }
            const auto row = std::find_if(rows->begin(), rows->end(), [&](const auto& r) {
                return r.index == usage.cylinderIndex;
            });
            if (std::isfinite(below) && below > 0 && row != rows->end() && row->belowReserve() &&
                !row->empty()) {
                out.push_back({t, d, ostrakel::GasRemaining::reserveText(*row)});
                continue;
            }
            if (std::isfinite(below) && below > 0) {
                out.push_back(
                    {t, d,
                     ostrakel::I18n::text(
                         ostrakel::GasLeftText::below,
                         ostrakel::Units::format(reserve, UnitQuantity::pressure),
                         ostrakel::Units::format(below, UnitQuantity::pressure),
                         ostrakel::Units::format(below * volume, UnitQuantity::gasVolume))});
                continue;
            }
        }
        std::string label = ostrakel::FourSectionNav::text("profShort", language);
        // A shortfall is taken up to the shown step, as the gas lines and the warnings name it.
        label =
            replaced(label, "{0}", ostrakel::Units::formatUp(shortfall, UnitQuantity::pressure));
        label =
            replaced(label, "{1}", ostrakel::GasRemaining::shortfallVolumeText(shortfall, volume));
        out.push_back({t, d, std::move(label)});
    }
    return out;
}

std::string shortGas(const std::string& name) {
    std::vector<std::string> words;
    std::size_t from = 0;
    while (from < name.size()) {
        const std::size_t space = name.find(' ', from);
        const std::size_t end = space == std::string::npos ? name.size() : space;
        if (end > from) {
            words.push_back(name.substr(from, end - from));
        }
        from = end + 1;
    }
    if (words.size() < 2) {
        return name;
    }
    std::string out = words[1];
    for (std::size_t i = 2; i < words.size(); ++i) {
        out += " " + words[i];
    }
    return out;
}

std::string chartGas(const std::string& gasName, bool loop) {
    const std::string label = ostrakel::GasWords::label(gasName, loop);
    // The loop's name is its diluent with the setpoint: without its first word it would name
    // no gas at all.
    return loop ? label : shortGas(label);
}

std::string ariaValue(const ostrakel::PlanResult& result, const ostrakel::PlanInput* input) {
    using PlanSummaryText::Word;
    // Spoken as the chart's run-time label and the tile show it: a cave dive's to the second.
    const bool cave = input != nullptr && input->vizu;
    std::string out = PlanSummaryText::word(Word::runtime) + " " +
                      PlanSummaryText::tileTime(result.runtimeMin, cave) + " " +
                      PlanSummaryText::tileTimeUnit(cave) + " \u00B7 " +
                      depthLabel(result.maxDepthM);
    const auto switches = ostrakel::ProfileChartGeometry::switchMarks(result.steps).size();
    if (switches > 0) {
        out +=
            " \u00B7 " + std::to_string(switches) + " " + PlanSummaryText::word(Word::switchWord);
    }
    return out;
}

std::string legendGasName(const ostrakel::PlanResult& result, std::int64_t cylinder) {
    // Named as the chart names the gas on the bottom, in the diver's language: a loop's first
    // row is the descent on its low setpoint, while its bottom and the mark at the descent
    // switch read the high one.
    const ostrakel::PlanStep* first = nullptr;
    for (const auto& step : result.steps) {
        if (step.cylinderIndex != cylinder) {
            continue;
        }
        if (step.kind == ostrakel::StepKind::level) {
            return chartGas(step.gasName, step.isLoop);
        }
        first = first ? first : &step;
    }
    return first ? chartGas(first->gasName, first->isLoop) : "\u2013";
}

Scene scene(const ostrakel::PlanResult& result, const ostrakel::PlanInput* input, double W,
            double H, const Measure& measure) {
    namespace G = ostrakel::ProfileChartGeometry;
    Scene s;
    const auto& profile = result.profile();
    double deepest = 0;
    for (const auto& p : profile) {
        deepest = std::max(deepest, p.depthM);
    }
    s.maxT = std::max(profile.empty() ? 1.0 : profile.back().timeMin, 1.0);
    s.maxD = std::max(deepest, 1.0);
    if (!std::isfinite(s.maxT)) {
        s.maxT = 1;
    }
    if (!std::isfinite(s.maxD)) {
        s.maxD = 1;
    }
    const double maxT = s.maxT;
    const double maxD = s.maxD;
    const auto sized = [&](const std::string& text, bool bold) {
        return measure ? measure(text, bold) : TextSize{6.5 * double(codePoints(text)), 12};
    };
    // The depth marks stand left of the depth axis, never across it: the axis moves right for a
    // wide mark.
    const std::string deepestMark = depthLabel(maxD);
    const double left = std::max(36.0, sized(deepestMark, false).width + 10);
    const auto at = [&](double t, double d) {
        return Point{left + t / maxT * (W - left - 10), 12 + std::min(d, maxD) / maxD * (H - 28)};
    };
    s.order = G::gasOrder(result.steps);
    const auto ink = [&](std::int64_t cylinder) {
        const auto slot = slotOf(cylinder, s.order);
        return std::pair{slot ? Ink::slot : Ink::accent, slot.value_or(0)};
    };
    s.axes = {{left, 12}, {left, H - 16}, {W - 10, H - 16}};
    // Every label lies clear of the lines and of the labels placed before it.
    std::vector<Box> taken;
    const auto keep = [&](const Label& label) {
        const TextSize size = sized(label.text, label.bold);
        const double x0 = label.trailing ? label.at.x - size.width : label.at.x - size.width / 2;
        taken.push_back(
            {x0, label.at.y - size.height / 2, x0 + size.width, label.at.y + size.height / 2});
        s.labels.push_back(label);
    };
    keep({{left - 4, 14}, "0", Ink::secondary, false, true});
    keep({{left - 4, H - 16}, deepestMark, Ink::secondary, false, true});
    // Under the time axis, which would cross it at the axis's height.
    // The run time reads as its tile does, a cave dive's to the second, under the stops table's
    // name for it.
    keep({{W - 10, H - 8},
          PlanSummaryText::word(PlanSummaryText::Word::runtimeHeader) + " " +
              PlanSummaryText::tileTime(result.runtimeMin, input != nullptr && input->vizu),
          Ink::secondary,
          false,
          true});
    if (!profile.empty()) {
        s.ceiling.reserve(profile.size() + 1);
        s.ceiling.push_back(at(0, profile.front().ceilingM));
        for (const auto& p : profile) {
            s.ceiling.push_back(at(p.timeMin, p.ceilingM));
        }
    }
    const auto segments = G::segments(profile, result.steps);
    s.profile.reserve(segments.size());
    for (const auto& seg : segments) {
        if (seg.from >= profile.size() || seg.to >= profile.size()) {
            continue;
        }
        const auto [kind, slot] = ink(seg.cylinder);
        s.profile.push_back({at(profile[seg.from].timeMin, profile[seg.from].depthM),
                             at(profile[seg.to].timeMin, profile[seg.to].depthM), kind, slot});
    }
    std::vector<Line> lines = s.profile;
    lines.push_back({s.axes[0], s.axes[1]});
    lines.push_back({s.axes[1], s.axes[2]});
    std::vector<std::pair<Point, std::string>> switches;
    for (const auto& mark : G::switchMarks(result.steps)) {
        const Point p = at(mark.t, mark.d);
        const auto [kind, slot] = ink(mark.cylinder);
        s.dots.push_back({p, 5, kind, slot});
        // Named as the stops table names the gas: in the language, the setpoint with its
        // decimal sign.
        switches.emplace_back(p, chartGas(mark.gasName, mark.loop));
    }
    const std::string minutes = PlanSummaryText::word(PlanSummaryText::Word::minutes);
    // The stops as the stops table shows them: a hold without the ascent to it, in the table's
    // own figure (m:ss when the table has seconds), so the chart and the table read one time.
    const auto steps = ostrakel::ScheduleDisplay::steps(result);
    const auto times = ostrakel::PlanFormatter::scheduleTimes(steps);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const auto& step = steps[i];
        if (step.kind != ostrakel::StepKind::stop) {
            continue;
        }
        const double t0 = step.runtimeMin - step.durationMin;
        const double t1 = step.runtimeMin;
        const Point p = at((t0 + t1) / 2, step.endDepth);
        s.dots.push_back({p, 3.2, Ink::primary, 0});
        const std::string held =
            times.exact
                ? times.duration[i]
                : ostrakel::I18n::number(double(times.durationWholeMinutes(i))) + " " + minutes;
        const std::string text = depthLabel(step.endDepth) + " \u00B7 " + held;
        // A rough width: the label only shows where the stop leaves room for it.
        const double w = 3.2 * double(codePoints(text));
        if (at(t1, 0).x - at(t0, 0).x >= w + 8) {
            keep({{std::min(W - 10 - w / 2, std::max(p.x, left + w / 2)), p.y + 11}, text});
        }
    }
    // A switch's gas, or its setpoint, is read beside the line, never across it.
    for (const auto& [p, text] : switches) {
        const Point c = clearPlace(p, sized(text, false), lines, taken, W, H);
        keep({c, text});
    }
    // A shortage is read against the line, so its label never lies over it.
    for (const auto& mark : shortMarks(result, input)) {
        const Point p = at(mark.t, mark.d);
        s.dots.push_back({p, 6, Ink::shortage, 0});
        const TextSize size = sized(mark.label, true);
        const Point c = clearPlace(p, size, lines, taken, W, H);
        taken.push_back({c.x - size.width / 2, c.y - size.height / 2, c.x + size.width / 2,
                         c.y + size.height / 2});
        s.labels.push_back({c, mark.label, Ink::shortage, true});
    }
    return s;
}

} // namespace trevanor::ProvProfileGeometry
