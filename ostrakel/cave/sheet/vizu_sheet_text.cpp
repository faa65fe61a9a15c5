/*
 * Turns a cave dive plan and its navigation into the words of a sheet, and joins a filled sheet
 * into one plain text. Small formatters make strings of metres, shares, sides and names; the route
 * and jump functions put these into translated sentences, and tidy clears the blanks that an
 * absent side leaves. The text function takes a Sheet whose lines are already worded, so it
 * settles headings and order but works out no figures. Nothing is stored between calls, though the
 * wording follows the current language.
 */
#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/edit/vizu_free.hpp"
#include "ostrakel/cave/sheet/vizu_sheet_internal.hpp"
#include "ostrakel/caveplan/vizu_atlas_route.hpp"
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/caveplan/vizu_depths.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_gas_text.hpp"
#include "ostrakel/caveplan/vizu_ids_internal.hpp"
#include "ostrakel/caveplan/vizu_nav.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <cmath>

namespace ostrakel::VizuSheet {

namespace detail {

// Closes the holes that empty arguments leave in a translated sentence. Double blanks go first, so
// at most one blank is left before a comma for the second loop.
std::string tidy(std::string text) {
    for (std::size_t at; (at = text.find("  ")) != std::string::npos;) {
        // Erasing one blank and searching again shrinks a run of any length to a single blank.
        text.erase(at, 1);
    }
    for (std::size_t at; (at = text.find(" ,")) != std::string::npos;) {
        text.erase(at, 1);
    }
    return text;
}

std::string depth(double metres) {
    return Units::number(metres, UnitQuantity::depth) + " " + Units::label(UnitQuantity::depth);
}

// A stored name wins unless it is blank; then the first plan point within 0.05 m of atM lends its
// name. With no such point, a place at the very start is called the entry, and elsewhere the blank
// name comes back as it is.
std::string stationName(const VizuPlan& plan, const std::string& stored, double atM) {
    if (stored.find_first_not_of(" \t\n\r") != std::string::npos) {
        return stored;
    }
    for (std::size_t i = 0; i < plan.points.size(); ++i) {
        if (std::abs(plan.points[i].distanceM - atM) < 0.05) {
            return plan.pointName(static_cast<std::ptrdiff_t>(i));
        }
    }
    return atM < 0.05 ? I18n::text(VizuText::entry) : stored;
}

std::string range(double from, double to) {
    return VizuFormat::group(Units::display(from, UnitQuantity::depth)) + "–" +
           VizuFormat::metres(to);
}

std::string whole(double x) {
    return std::to_string(VizuFormat::toInt(x));
}

// dec gives one decimal, so a whole figure ends in two characters that can go: 3 becomes "3.0" and
// then "3", while 12.5 keeps its decimal.
std::string decWhole(double x) {
    std::string text = dec(x);
    if (text.ends_with(",0") || text.ends_with(".0")) {
        text.resize(text.size() - 2);
    }
    return text;
}

} // namespace detail

using namespace detail;

namespace {

bool isBlankText(std::string_view text) {
    return text.find_first_not_of(" \t\n\r") == std::string_view::npos;
}

std::string sideText(const std::optional<VizuSide>& side) {
    if (!side) {
        return {};
    }
    return I18n::text(*side == VizuSide::left ? Id::sideLeft : Id::sideRight);
}

std::string lengthText(const std::optional<double>& lengthM) {
    return lengthM ? I18n::text(Id::lengthAbout, VizuFormat::metres(*lengthM))
                   : I18n::text(Id::lengthUnknown);
}

// Builds the route as phrases in travel order: start, then each run followed by the jump at its
// end, then the end point. The plan must hold at least one point, since the last one sets the
// line's length.
std::string routeWords0(const VizuPlan& c, const VizuNav& nav) {
    const double lineM = c.points.back().distanceM;
    std::vector<std::string> words;
    const VizuNavRun* first = nav.runs.empty() ? nullptr : &nav.runs.front();
    words.push_back(I18n::text(
        Id::routeStart, first ? stationName(c, first->fromName, first->startM) : c.pointName(0),
        VizuFormat::metres(0), depth(first ? first->fromDepthM : c.points.front().depthM)));
    std::vector<const VizuNavRun*> runs;
    for (const auto& run : nav.runs) {
        // Runs that start beyond the last point are left out; the small margin keeps one that
        // starts exactly there despite rounding.
        if (run.startM <= lineM + 1e-6) {
            runs.push_back(&run);
        }
    }
    bool open = false;
    double groupStart = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const VizuNavRun& r = *runs[i];
        const VizuNavRun* next = i + 1 < runs.size() ? runs[i + 1] : nullptr;
        const VizuNavJump* atEnd = nullptr;
        // A jump is looked for only where the run stops short of the line's end. The first one
        // within 0.05 m counts, if its name matches the run's end name or that name is blank;
        // junctions are passed over.
        if (r.endM < lineM - 1e-6) {
            for (const auto& j : nav.jumps) {
                if (std::abs(j.atM - r.endM) < 0.05 &&
                    (j.atName == r.toName || isBlankText(r.toName)) &&
                    j.kind != VizuNavJumpKind::junction) {
                    atEnd = &j;
                    break;
                }
            }
        }
        // Neighbouring runs on the same line merge into one phrase unless a jump parts them: 0 to
        // 30 m and 30 to 55 m on one line read as 0 to 55 m.
        const bool continues = !atEnd && next && r.kind == VizuLegKind::line &&
                               next->kind == VizuLegKind::line && next->line == r.line;
        if (r.kind == VizuLegKind::gap) {
            words.push_back(I18n::text(Id::routeGap, VizuFormat::metres(r.endM - r.startM)));
        } else if (r.kind == VizuLegKind::line) {
            if (!open) {
                // Set only by the first run of a group, so the phrase written at the group's last
                // run still begins where the group began.
                groupStart = r.startM;
            }
            if (continues) {
                open = true;
            } else {
                // The last run may reach past the final point, so its end is cut to lineM.
                words.push_back(
                    I18n::text(Id::routeRun, lineName(r.line),
                               VizuFormat::group(Units::display(groupStart, UnitQuantity::depth)),
                               VizuFormat::metres(std::min(lineM, r.endM))));
                open = false;
                groupStart = 0;
            }
        }
        if (atEnd) {
            if (atEnd->kind == VizuNavJumpKind::gap) {
                words.push_back(I18n::text(Id::routeGapAt, atEnd->atName));
            } else {
                words.push_back(
                    I18n::text(atEnd->kind == VizuNavJumpKind::tee ? Id::routeTee : Id::routeJump,
                               atEnd->atName, sideText(atEnd->side), lineName(atEnd->toLine)));
            }
        }
    }
    words.push_back(I18n::text(Id::routeEnd, c.pointName(c.lastIndex()), VizuFormat::metres(lineM),
                               depth(c.points.back().depthM)));
    std::string joined;
    for (std::size_t i = 0; i < words.size(); ++i) {
        joined += (i ? " → " : "") + words[i];
    }
    return tidy(std::move(joined));
}

} // namespace

std::string lineName(const std::string& name) {
    return isBlankText(name) ? I18n::text(Id::mainLine) : I18n::text(Id::quoted, name);
}

// The navigation is put into a copy of the plan, so that presentationVizu handles both together
// and the caller's plan stays unchanged. If the result carries no navigation, the one passed in is
// used.
std::string routeWords(const VizuPlan& cave, const VizuNav& nav) {
    VizuPlan c = cave;
    c.nav = nav;
    const VizuPlan shown = VizuDepths::presentationVizu(c);
    return routeWords0(shown, shown.nav ? *shown.nav : nav);
}

std::string jumpText(const VizuNavJump& j) {
    const std::string place =
        j.atName + " (" + VizuFormat::metres(j.atM) + ", " + depth(j.depthM) + ")";
    const std::string length = lengthText(j.lengthM);
    const std::string side = sideText(j.side);
    switch (j.kind) {
    case VizuNavJumpKind::jump:
        return tidy(I18n::text(Id::jumpLine, place, side, lineName(j.fromLine), lineName(j.toLine),
                               length));
    case VizuNavJumpKind::gap:
        return tidy(I18n::text(Id::gapLine, place, lineName(j.fromLine), length));
    case VizuNavJumpKind::tee:
        return tidy(I18n::text(Id::teeLine, place, side, lineName(j.toLine)));
    // Junctions leave the switch for the return below, where a missing side reads as straight on;
    // for a jump or tee a missing side is simply dropped by tidy.
    case VizuNavJumpKind::junction:
        break;
    }
    return tidy(I18n::text(Id::junctionLine, place, j.side ? side : I18n::text(Id::sideStraight),
                           lineName(j.toLine)));
}

// Lists the manual jumps whose two points exist and whose starting point lies before lineM.
std::vector<ManualJump> manualUsed(const VizuPlan& cave, double lineM) {
    std::vector<ManualJump> out;
    if (!cave.manualJumps) {
        return out;
    }
    const auto navJumps = static_cast<std::int64_t>(cave.nav ? cave.nav->jumps.size() : 0);
    const auto indexOf = [&](std::string_view id) -> std::int64_t {
        for (std::size_t i = 0; i < cave.points.size(); ++i) {
            // The full qualification is needed: inside this namespace, a bare detail would find
            // VizuSheet::detail first.
            if (ostrakel::detail::sameIdText(cave.points[i].id, id)) {
                return static_cast<std::int64_t>(i);
            }
        }
        return -1;
    };
    std::int64_t k = 0;
    for (const auto& jump : *cave.manualJumps) {
        // Counted before any jump is skipped, so a jump keeps its number whichever others drop
        // out. With 3 navigation jumps, the second manual jump is number 5 even if the first is
        // left out.
        const std::int64_t position = k++;
        const std::int64_t from = indexOf(jump.fromPointId);
        const std::int64_t to = indexOf(jump.toPointId);
        // The test for a missing point must come first, because -1 cast to an index would read
        // outside the points.
        if (from < 0 || to < 0 ||
            cave.points[static_cast<std::size_t>(from)].distanceM >= lineM - 1e-6) {
            continue;
        }
        out.push_back({navJumps + position + 1, from, to,
                       jump.lengthM ? jump.lengthM : VizuFree::spanM(cave, jump)});
    }
    return out;
}

std::string manualText(const VizuPlan& cave, const ManualJump& m) {
    return tidy(I18n::text(VizuGasText::jumpSheet, m.number, cave.pointName(m.from),
                           cave.pointName(m.to), lengthText(m.lengthM)));
}

std::string share(double x) {
    static constexpr std::pair<double, const char*> named[] = {
        {1.0 / 3.0, "1/3"}, {0.25, "1/4"}, {1.0 / 6.0, "1/6"}, {0.5, "1/2"}};
    for (const auto& [value, text] : named) {
        if (std::abs(x - value) < 1e-6) {
            return text;
        }
    }
    return std::to_string(VizuFormat::toInt(100 * x)) + " %";
}

// Works in tenths: 2.5 becomes 25, split into "2" and "5".
std::string dec(double x) {
    const std::int64_t b = VizuFormat::toInt(10 * x);
    std::string text = std::to_string(b / 10) + "." + std::to_string(b % 10);
    const std::string language = I18n::language();
    if (language != "en" && !language.starts_with("zh")) {
        // One digit follows the separator, so it is the second character from the end.
        text[text.size() - 2] = ',';
    }
    return text;
}

std::string text(const Sheet& sheet) {
    std::vector<std::string> lines{sheet.title};
    if (sheet.source) {
        lines.push_back(*sheet.source);
    }
    // Adds a blank line, the heading and the body; an empty body adds nothing, so no heading
    // stands alone.
    const auto section = [&](TextId heading, const std::vector<std::string>& body) {
        if (body.empty()) {
            return;
        }
        lines.emplace_back();
        lines.push_back(I18n::text(heading));
        lines.insert(lines.end(), body.begin(), body.end());
    };
    const auto with = [](std::vector<std::string> list, const std::optional<std::string>& extra) {
        if (extra) {
            list.push_back(*extra);
        }
        return list;
    };
    std::vector<std::string> route;
    if (sheet.routeWords) {
        route.push_back(*sheet.routeWords);
    }
    for (const auto& row : sheet.runs) {
        std::string line;
        for (const auto& cell : row) {
            // Empty cells are skipped before the separator is added, so no dot stands at an end or
            // doubled.
            if (!cell.empty()) {
                line += (line.empty() ? "" : " · ") + cell;
            }
        }
        route.push_back(line);
    }
    section(Id::hRoute, route);
    section(Id::hJumps, with(sheet.jumps, sheet.spools));
    std::vector<std::string> turn;
    if (sheet.rule) {
        turn.push_back(*sheet.rule);
    }
    turn.insert(turn.end(), sheet.turn.begin(), sheet.turn.end());
    section(Id::hTurn, with(turn, sheet.limitingDiver));
    section(Id::hCcr, sheet.ccr);
    section(Id::hStages, with(sheet.stages, sheet.deco));
    // Level issues come before the advisories under the shared notes heading.
    std::vector<std::string> notes = sheet.levelIssues;
    notes.insert(notes.end(), sheet.advisories.begin(), sheet.advisories.end());
    section(Id::hNotes, notes);
    section(Id::hAssume, with(sheet.assumptions, sheet.sensitivity));
    if (!sheet.whatIf.empty()) {
        lines.emplace_back();
        lines.push_back(VizuExtraText::text("WI_TITLE"));
        lines.insert(lines.end(), sheet.whatIf.begin(), sheet.whatIf.end());
    }
    // The disclaimer is added outside the section helper, so it closes even a sheet with no other
    // content.
    lines.emplace_back();
    lines.push_back(I18n::text(Id::disclaimer));
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out += (i ? "\n" : "") + lines[i];
    }
    return out;
}

} // namespace ostrakel::VizuSheet
