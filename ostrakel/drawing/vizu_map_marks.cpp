// What both cave map views draw along the route: marks, label boxes, time-track layers, legend.
#include "ostrakel/drawing/vizu_map.hpp"

#include "ostrakel/cave/engine/vizu_stage_label.hpp"
#include "ostrakel/cave/plan/vizu_draw_items.hpp"
#include "ostrakel/cave/timeline/vizu_track.hpp"
#include "ostrakel/caveplan/vizu_drawing_text.hpp"
#include "ostrakel/caveplan/vizu_gas_text.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/caveroute/vizu_entry_drop.hpp"
#include "ostrakel/caveroute/vizu_max_turn.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/text/digit_groups.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel::VizuMap {

namespace {

using VizuDraw::Style;

// Turns a calculated result into a list of route marks and finds room for their labels. marks()
// reads the result and, when a track is given, the cylinder pressures; the plan and section views
// then draw each mark at its distance and ask place() for a label position. A view keeps one
// Labels object per drawing, whose list of taken boxes grows as labels are placed, so earlier
// labels get the nearer slots. trackLayers() adds the red stretch and the position at a chosen
// minute, while the view supplies the mapping from route distance to page.
constexpr double psiPerBar = 14.503773773020923;

std::string pressureText(double bar) {
    const double shown = Units::system() == UnitSystem::imperial ? bar * psiPerBar : bar;
    const auto whole = roundedInt64(shown);
    std::string out = whole ? Units::grouped(std::to_string(*whole)) : std::string("\u2014");
    out += ' ';
    out += Units::label(UnitQuantity::pressure);
    return out;
}

// The label of a stage cached at the entry names its gas and cache depth.
std::string stageName(const PlanInput& input, const VizuPlan& cave, std::int64_t stage) {
    // The range test has to come before the cast, since a negative stage would turn into a huge
    // index. A stage outside the list, one without an entry cache depth and one with no cylinder
    // found fall through to the common stage label.
    if (stage >= 0 && stage < static_cast<std::int64_t>(cave.stages.size())) {
        const VizuStage& s = cave.stages[static_cast<std::size_t>(stage)];
        if (s.externalCacheDepthM) {
            if (const auto cylinder = VizuEntryDrop::cylinder(input, s)) {
                return VizuExtraText::text(
                    "ED_LABEL", GasWords::shown(cylinder->gas.name()),
                    Units::format(*s.externalCacheDepthM, UnitQuantity::depth));
            }
        }
    }
    return Vizu::stageLabel(input, cave, stage);
}

// With a state, the pressure must come from that minute: the cylinder has to belong to this stage
// and have been left at this very drop point, or the label shows the name alone. The track's own
// pressure at the drop is read only when there is no state; it is no fallback for a state without
// a match.
std::optional<double> dropPressure(const Vizu::StageInfo& row, const VizuTrack* track,
                                   const std::optional<VizuTrack::State>& state) {
    if (state) {
        for (const auto& cyl : state->cylinders) {
            if (cyl.stage == row.stage && cyl.leftAt && *cyl.leftAt == row.dropPoint) {
                return cyl.bar;
            }
        }
    } else if (track) {
        for (const auto& line : track->stages()) {
            if (line.stage == row.stage) {
                return line.barAtDrop;
            }
        }
    }
    return std::nullopt;
}

// Returns a reference into the range argument, which must outlive it. With no mode set, the team
// range counts only if the plan's team setting holds as well. Self mode, and a mode whose own
// range is absent, end at the single range; hybrid does not try the team range first.
const Vizu::RangeInfo& chosenRange(const VizuPlan& cave, const Vizu::BailoutRange& range) {
    const auto& bailout = cave.bailout;
    const Vizu::RangeInfo* chosen = nullptr;
    if (!bailout.mode) {
        chosen = bailout.team && range.team ? &*range.team : nullptr;
    } else {
        switch (*bailout.mode) {
        case VizuBailoutMode::hybrid:
            chosen = range.hybrid ? &*range.hybrid : nullptr;
            break;
        case VizuBailoutMode::team:
            chosen = range.team ? &*range.team : nullptr;
            break;
        case VizuBailoutMode::self:
            break;
        }
    }
    return chosen ? *chosen : range.single;
}

// Bailout rows win whenever they exist, even as an empty list; the out-of-gas rows are read only
// without them. The pointer leads into the result and is null when neither list exists.
const std::vector<Vizu::ScenarioRow>* failureRows(const Vizu::VizuResult& result) {
    if (result.bailout) {
        return &*result.bailout;
    }
    return result.outOfGas ? &*result.outOfGas : nullptr;
}

} // namespace

// Tries the slots in order and takes the first whose box hits none of the recorded ones; if all
// collide, the last slot is used and the label overlaps. A slot is neither the box edge nor the
// baseline: with font 20 and slot 100 the box spans 72 to 97 and the baseline lies at 92.
LabelSpot place(Labels& labels, std::string_view text, double x, double font, double gap,
                const std::vector<double>& slots) {
    const double w = static_cast<double>(graphemeCount(text)) * font * VizuDraw::charW;
    // Past 800 the label goes to the left of its point, so that it does not run off the right side
    // of the 1000-wide page. The variable left is the box's left edge in both cases, while the
    // returned x is the text end next to the point.
    const bool leftward = x > 800;
    const double left = leftward ? x - gap - w : x + gap;
    const auto collides = [&](double u) {
        const double top = u - 1.4 * font;
        const double bottom = u - 0.15 * font;
        // The comparisons are strict, so boxes that merely share an edge do not collide.
        return std::any_of(labels.rects.begin(), labels.rects.end(), [&](const auto& r) {
            return left < r[2] && left + w > r[0] && top < r[3] && bottom > r[1];
        });
    };
    // Reading slots.back() needs at least one element. Without slots a default spot is returned
    // and no box is recorded.
    if (slots.empty()) {
        return {};
    }
    double u = slots.back();
    for (double slot : slots) {
        if (!collides(slot)) {
            u = slot;
            break;
        }
    }
    // Recorded even when it overlaps another box, so that later labels on the same drawing keep
    // off this one too.
    labels.rects.push_back({left, u - 1.4 * font, left + w, u - 0.15 * font});
    return {leftward ? x - gap : x + gap, u - 0.4 * font,
            leftward ? VizuDraw::Anchor::end : VizuDraw::Anchor::start};
}

// The order of the blocks matters: the views place labels in the order of this list, so where
// marks crowd together the earlier ones get the nearer slots. Distances run along the route and
// may lie past its end; the views hold such marks at the end.
std::vector<Mark> marks(const PlanInput& input, const Vizu::VizuResult& result,
                        const VizuTrack* track, std::optional<double> atMin, bool hideStages) {
    std::vector<Mark> out;
    if (!input.vizu || input.vizu->points.empty()) {
        return out;
    }
    const VizuPlan& cave = *input.vizu;
    const auto n = static_cast<std::int64_t>(cave.points.size());
    const double lastM = cave.points.back().distanceM;
    std::optional<VizuTrack::State> state;
    if (track && atMin) {
        // Worked out once for all stages. Without a minute it stays empty, which sends
        // dropPressure() to the track's own lines.
        state = track->at(*atMin);
    }

    if (!hideStages) {
        for (const auto& row : result.stages) {
            // The drop point indexes cave.points below, so a row outside 0 to n - 1 gets no mark.
            if (row.dropPoint < 0 || row.dropPoint >= n) {
                continue;
            }
            std::string label = stageName(input, cave, row.stage);
            if (const auto bar = dropPressure(row, track, state)) {
                label += " \u2b07";
                label += pressureText(*bar);
            }
            const bool valid =
                row.stage >= 0 && row.stage < static_cast<std::int64_t>(cave.stages.size());
            std::optional<double> depth;
            // Only a stage dropped at the first point carries its cache depth. The section view
            // then sets the circle at that depth instead of on the route line; the plan view does
            // not read it.
            if (row.dropPoint == 0 && valid) {
                depth = cave.stages[static_cast<std::size_t>(row.stage)].externalCacheDepthM;
            }
            out.push_back({cave.points[static_cast<std::size_t>(row.dropPoint)].distanceM,
                           std::move(label), Style::stage, depth});
        }
    }

    // Numbers follow the position in the nav list, counting entries that get no mark, and manual
    // jumps carry on after them. A junction, a gap and a tee give G2 and T3, and the first manual
    // jump is then J4.
    std::size_t navJumps = 0;
    if (cave.nav) {
        navJumps = cave.nav->jumps.size();
        for (std::size_t k = 0; k < cave.nav->jumps.size(); ++k) {
            const VizuNavJump& jump = cave.nav->jumps[k];
            // The negated test also skips a NaN distance. Jumps at or past the end of the line get
            // no mark.
            if (!(jump.atM < lastM - 1e-6)) {
                continue;
            }
            std::string label;
            switch (jump.kind) {
            case VizuNavJumpKind::junction:
                // This continue acts on the for loop, not the switch, so a junction uses up its
                // number without being drawn.
                continue;
            case VizuNavJumpKind::gap:
                label = "G";
                break;
            case VizuNavJumpKind::tee:
                label = "T";
                break;
            case VizuNavJumpKind::jump:
                label = "J";
                break;
            }
            label += std::to_string(k + 1);
            out.push_back({jump.atM, std::move(label), Style::jump, std::nullopt});
        }
    }
    if (cave.manualJumps) {
        for (std::size_t l = 0; l < cave.manualJumps->size(); ++l) {
            const auto from = cave.pointIndex((*cave.manualJumps)[l].fromPointId);
            // A negative index must not reach the array access below; the jump is passed over but
            // still uses up its number.
            if (from < 0) {
                continue;
            }
            const double d = cave.points[static_cast<std::size_t>(from)].distanceM;
            if (d < lastM - 1e-6) {
                std::string label = "J";
                label += std::to_string(navJumps + l + 1);
                out.push_back({d, std::move(label), Style::jump, std::nullopt});
            }
        }
    }

    if (result.heldTurnM) {
        // The time at the target sets the turn nearer than the gas alone: the one turn drawn.
        out.push_back({*result.heldTurnM, I18n::text(VizuText::evTurn), Style::turn, std::nullopt});
    } else if (result.turn && result.turn->beforeTarget) {
        const bool rockBottom = result.turn->limit == Vizu::TurnLimit::rockBottom;
        // A team, scooter or current limit nearer than the gas limit is the one turn the diver
        // acts on; the gas limit is only how far the gas alone would carry.
        if (VizuMax::limitingTurn(result.max, result.turn->maxPenetrationM).label) {
            out.push_back({result.turn->maxPenetrationM,
                           I18n::text(rockBottom ? VizuMaxText::mapRockBottomAlone
                                                 : VizuMaxText::mapGasAlone),
                           Style::stop, std::nullopt});
        } else {
            out.push_back(
                {result.turn->maxPenetrationM,
                 rockBottom ? VizuRouteKinds::text("MAP_RB") : I18n::text(VizuText::evTurn),
                 Style::turn, std::nullopt});
        }
    }

    // A rebreather turns where its nearest supply runs out; a nearer team limit is drawn below.
    const bool ccrTurns = result.ccrTurn && result.ccrTurn->beforeTarget;
    if (ccrTurns && !VizuMax::limitingTurn(result.max, result.ccrTurn->atM).label) {
        out.push_back(
            {result.ccrTurn->atM, I18n::text(VizuText::evTurn), Style::turn, std::nullopt});
    }

    if (result.through) {
        const auto& through = *result.through;
        const Mark forward{through.forwardM, VizuRouteKinds::text("MAP_FWD"), Style::stop,
                           std::nullopt};
        // Without a point of no return, the forward mark is drawn only if it lies strictly inside
        // the trip; a forward reach equal to the whole length says nothing new.
        if (!through.pnrM) {
            if (through.forwardM > 1e-6 && through.forwardM < through.lengthM - 1e-6) {
                out.push_back(forward);
            }
        } else {
            out.push_back(
                {*through.pnrM, VizuRouteKinds::text("MAP_PNR"), Style::turn, std::nullopt});
            // Two marks within a metre would sit on each other: with the point of no return at 300
            // m, a forward reach of 300.5 m is left out and one of 302 m is drawn.
            if (std::fabs(through.forwardM - *through.pnrM) > 1) {
                out.push_back(forward);
            }
        }
    }

    // These limits are tested one by one, so a trip can show several of them beside the turns
    // above.
    if (result.max) {
        const auto& max = *result.max;
        const auto turnMark = [&out](double atM, TextId label) {
            out.push_back({atM, I18n::text(label), Style::turn, std::nullopt});
        };
        if (max.currentTurnM) {
            turnMark(*max.currentTurnM, VizuMaxText::mapCurrentTurn);
        }
        if (max.dpv) {
            if (max.dpv->batteryTurnM) {
                turnMark(*max.dpv->batteryTurnM, VizuMaxText::mapBattery);
            }
            // The battery turn and the scooter limit are independent, so both may appear. A limit
            // that reaches far enough is not drawn.
            if (!max.dpv->limitReaches && max.dpv->limitM) {
                turnMark(*max.dpv->limitM, VizuMaxText::mapDpvLimit);
            }
        }
        if (max.team && !max.team->reachesTarget) {
            turnMark(max.team->turnM, VizuMaxText::mapTeamTurn);
        }
    }

    if (result.bailoutRange) {
        const Vizu::RangeInfo& range = chosenRange(cave, *result.bailoutRange);
        // The bailout reach that is the turn is drawn once, as the turn.
        const bool isTurn = ccrTurns && result.ccrTurn->limit == Vizu::CcrLimit::bailout &&
                            std::abs(range.distanceM - result.ccrTurn->atM) < 0.5;
        // Farther in than a nearer supply's turn, the reach is only how far the bailout carries.
        const bool beyondTurn = ccrTurns && range.distanceM > result.ccrTurn->atM + 0.5;
        // With a rebreather turn at 400 m set by the bailout, a reach of 400.3 m adds nothing, 390
        // m is drawn as a turn and 450 m in the stop style. Without such a turn both flags are
        // false and a reach short of the target is drawn as a turn.
        if (!range.reachesTarget && !isTurn) {
            out.push_back({range.distanceM, I18n::text(VizuText::rangeLimit),
                           beyondTurn ? Style::stop : Style::turn, std::nullopt});
        }
    }

    if (const auto* rows = failureRows(result)) {
        const auto worst =
            std::find_if(rows->begin(), rows->end(), [](const auto& r) { return r.worst; });
        if (worst != rows->end()) {
            // The empty label makes the views draw the mark without text or a label box; legend()
            // explains it instead. If several rows are flagged, the first one is used.
            out.push_back({worst->distanceM, "", Style::danger, std::nullopt});
        }
    }
    return out;
}

// Works in route distances and leaves the geometry to placeAt, which lets both views share it. The
// distances are the bends of the view's line and may come in any order, since the inner ones are
// sorted here. Call it before placing point names if its label is to have first choice of a slot.
void trackLayers(const VizuTrack* track, std::optional<double> atMin, double endM,
                 const std::vector<double>& distances,
                 const std::function<std::pair<double, double>(double)>& placeAt,
                 std::vector<VizuDraw::Item>& items, Labels& labels, double font) {
    if (!track) {
        return;
    }
    const auto redFrom = track->redFromM();
    if (redFrom && *redFrom < endM - 1e-6) {
        // A through-trip's red stretch ends where the way on is safe again.
        const double redTo = track->redToM().value_or(endM);
        // The bends between the two ends are kept so that the red line follows the route instead
        // of cutting corners. Red from 120 to 300 over bends at 0, 100, 200 and 300 gives 120,
        // 200, 300; the tolerance keeps the end from appearing twice.
        std::vector<double> along{*redFrom};
        std::vector<double> inner;
        for (double d : distances) {
            if (d > *redFrom + 1e-6 && d < redTo - 1e-6) {
                inner.push_back(d);
            }
        }
        std::sort(inner.begin(), inner.end());
        along.insert(along.end(), inner.begin(), inner.end());
        along.push_back(redTo);
        std::vector<double> pts;
        for (double d : along) {
            const auto [x, y] = placeAt(d);
            pts.push_back(x);
            pts.push_back(y);
        }
        items.push_back(VizuDraw::poly(pts, Style::danger, 6, false));
        const auto [x, y] = placeAt(*redFrom);
        // The first corner is repeated at the end to close the diamond, whose corners lie 12 units
        // from the centre.
        items.push_back(VizuDraw::poly({x, y - 12, x + 12, y, x, y + 12, x - 12, y, x, y - 12},
                                       Style::turn, 3, false));
        std::string label;
        if (const auto source = track->redSource()) {
            switch (*source) {
            case VizuTrack::RedSource::allGas:
                label = I18n::text(VizuText::evTurn);
                break;
            case VizuTrack::RedSource::noReturn:
                label = VizuRouteKinds::text("MAP_PNR");
                break;
            // Both sources leave the label empty, so the diamond stands without text and takes no
            // label box.
            case VizuTrack::RedSource::turnRule:
            case VizuTrack::RedSource::rockBottom:
                break;
            }
        }
        if (!label.empty()) {
            const double size = 0.9 * font;
            std::vector<double> slots;
            for (int k = 0; k < 7; ++k) {
                // The step follows the full font, though the text is set at nine tenths of it:
                // with font 22 the slots are y - 14, y + 10.2, y + 34.4 and so on downward.
                slots.push_back(y - 14 + 1.1 * font * k);
            }
            const LabelSpot spot = place(labels, label, x, size, 0.5 * size, slots);
            items.push_back(VizuDraw::text(spot.x, spot.baseline, label, size, Style::turn, false,
                                           spot.anchor));
        }
    }
    // Independent of the red stretch: a track without one still shows the position at the chosen
    // minute.
    if (atMin) {
        const auto [x, y] = placeAt(track->at(*atMin).distanceM);
        items.push_back(VizuDraw::circle(x, y, 10, Style::ink));
        items.push_back(VizuDraw::circle(x, y, 5, Style::fill));
    }
}

// Tests the same rows as marks() does for its unlabelled danger mark, so the two must change
// together. No flagged row gives an empty list.
std::vector<std::string> legend(const Vizu::VizuResult& result) {
    const auto* rows = failureRows(result);
    if (rows && std::any_of(rows->begin(), rows->end(), [](const auto& r) { return r.worst; })) {
        return {I18n::text(VizuGasText::worstLegend)};
    }
    return {};
}

// Uses the same match as dropPressure(): right stage, and left at exactly this point in the state
// of that minute. A cylinder with no leftAt does not count.
bool stageOnLine(const VizuTrack& track, std::int64_t stage, std::int64_t point, double minute) {
    // Kept in a local so that both iterators below come from the same vector.
    const auto state = track.at(minute);
    return std::any_of(state.cylinders.begin(), state.cylinders.end(), [&](const auto& c) {
        return c.stage == stage && c.leftAt && *c.leftAt == point;
    });
}

} // namespace ostrakel::VizuMap
