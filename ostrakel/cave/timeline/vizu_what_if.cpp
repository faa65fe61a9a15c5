// The what-if table of a cave plan: the plan rerun under harsher assumptions, one row each.
#include "ostrakel/cave/timeline/vizu_what_if.hpp"

#include "ostrakel/cave/engine/vizu_calc.hpp"
#include "ostrakel/cave/plan/vizu_demo_line.hpp"
#include "ostrakel/cave/timeline/vizu_full_engine.hpp"
#include "ostrakel/cave/timeline/vizu_track.hpp"
#include "ostrakel/cave/timeline/vizu_verdict.hpp"
#include "ostrakel/cave/timeline/vizu_what_if_internal.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_limits.hpp"
#include "ostrakel/caveplan/vizu_line.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/caveroute/vizu_preparation.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/parallel_for.hpp"

#include <algorithm>

namespace ostrakel::VizuWhatIf {

namespace {

/// The point the farther target adds; fixed, so that a table is the same on every run.
constexpr std::string_view fartherId = "00000000-0000-0000-0000-0000000fa4e0";

/// Copies the input, drops the atlas route (the variant is no longer that route) and
/// recompiles the line after `change`.
template <class Change> PlanInput variant(const PlanInput& input, Change&& change) {
    PlanInput copy = input;
    if (copy.vizu) {
        copy.vizu.mutate().atlasRoute.reset();
    }
    change(copy);
    return Vizu::compiledLevels(copy);
}

Vizu::VizuResult run(const PlanInput& input, bool checks,
                     const std::optional<std::vector<TeamMember>>& team) {
    Vizu::CalcOptions options;
    options.team = team ? team : Vizu::planTeam(input);
    options.checks = checks;
    if (!checks) {
        options.rockBottom = true;
    }
    options.ndl = true;
    // The same seams as the plan's own calculation: without the rock-bottom search or the
    // scooter analysis a variant would be judged more kindly than the plan it varies.
    return Vizu::plan(input, options, VizuFullEngine::hooks());
}

Table failed(bool ccr, std::string error) {
    Table t;
    t.ccr = ccr;
    t.error = std::move(error);
    return t;
}

} // namespace

const Row* Table::base() const {
    const auto it =
        std::find_if(rows.begin(), rows.end(), [](const Row& r) { return r.kind == Kind::base; });
    return it == rows.end() ? nullptr : &*it;
}

PlanInput deeper(const PlanInput& input) {
    return variant(input, [](PlanInput& p) {
        if (p.vizu) {
            for (VizuPoint& point : p.vizu.mutate().points) {
                point.depthM = std::min(point.depthM + 3, 300.0);
            }
        }
    });
}

PlanInput longer(const PlanInput& input) {
    return variant(input, [](PlanInput& p) {
        if (!p.vizu) {
            return;
        }
        VizuPlan& cave = p.vizu.mutate();
        if (cave.points.size() >= 2) {
            VizuPoint& target = cave.points.back();
            const double far = std::min(target.distanceM * 1.1, vizuMaxDistanceM);
            if (far > target.distanceM) {
                // The line as planned stays as it is and goes on at the target's depth:
                // stretching its last leg would change the depths of the way already planned,
                // and with them every limit found on it.
                VizuPoint on{.id = std::string(fartherId),
                             .distanceM = far,
                             .depthM = target.depthM,
                             .kind = VizuPointKind::target,
                             .inFactor = target.inFactor,
                             .outFactor = target.outFactor,
                             .speedMpm = target.speedMpm,
                             .dpv = target.dpv,
                             .depthKnown = target.depthKnown};
                if (target.kind == VizuPointKind::target) {
                    target.kind = VizuPointKind::point;
                }
                cave.points.push_back(std::move(on));
            }
        }
        cave.targetHoldMin = std::min(cave.targetHoldMin * 1.1, 300.0);
    });
}

PlanInput slowerExit(const PlanInput& input, std::optional<double> onFromM) {
    return variant(input, [&](PlanInput& p) {
        if (p.vizu) {
            for (VizuPoint& point : p.vizu.mutate().points) {
                point.outFactor = std::min(point.outFactor / 0.7, 4.0);
                // A leg takes its factors from its far point: a leg that ends past the start
                // of the way on is swum slower, the whole of it.
                if (onFromM && point.distanceM > *onFromM + 1e-9) {
                    point.inFactor = std::min(point.inFactor / 0.7, 4.0);
                }
            }
        }
    });
}

PlanInput sacUp(const PlanInput& input) {
    return variant(input, [](PlanInput& p) {
        PlanSettings& s = p.settings;
        s.sacBottom *= 1.3;
        s.sacDeco *= 1.3;
        for (std::optional<double>* rate : {&s.sacBottomCalc, &s.sacDecoCalc, &s.bailoutSAC}) {
            if (*rate) {
                **rate *= 1.3;
            }
        }
        if (!p.vizu) {
            return;
        }
        VizuPlan& cave = p.vizu.mutate();
        cave.bailout.stressRmv = std::min(cave.bailout.stressRmv * 1.3, 200.0);
        if (cave.bailout.swimRmv) {
            cave.bailout.swimRmv = std::min(*cave.bailout.swimRmv * 1.3, 200.0);
        }
        if (cave.team) {
            for (VizuDiver& diver : *cave.team) {
                diver.sacLpm = std::min(diver.sacLpm * 1.3, 60.0);
            }
        }
    });
}

PlanInput gf100(const PlanInput& input) {
    return variant(input, [](PlanInput& p) {
        p.settings.model = DecoModel::buhlmannGF(gf, gf);
        p.settings.gfsHigh.reset();
    });
}

bool offersGf100(const PlanInput& input) {
    const auto* buhlmann = input.settings.model.buhlmann();
    return buhlmann && (buhlmann->low != gf || buhlmann->high != gf || input.settings.gfsHigh);
}

std::optional<double> heldTurnM(const PlanInput& input, const Vizu::VizuResult& result) {
    if (result.error || result.through || !input.vizu || input.isCCR() ||
        !(input.vizu->targetHoldMin > 0)) {
        return std::nullopt;
    }
    const auto track = VizuTrack::of(result);
    if (!track || VizuVerdict::of(*track, result).level != VizuVerdict::Level::red) {
        return std::nullopt;
    }
    return VizuVerdict::heldTurnM(input, VizuVerdict::searchBudget);
}

std::optional<std::vector<TeamMember>> sacTeam(const std::optional<std::vector<TeamMember>>& team) {
    if (!team) {
        return std::nullopt;
    }
    std::vector<TeamMember> out = *team;
    for (TeamMember& member : out) {
        member.sacLpm *= 1.3;
    }
    return out;
}

Table table(const PlanInput& input, const Vizu::VizuResult* base,
            const std::optional<std::vector<TeamMember>>& team, const Progress& progress,
            std::size_t maxThreads) {
    if (!input.vizu) {
        return failed(false, I18n::text(VizuText::errPoints));
    }
    const VizuPlan& cave = *input.vizu;
    const bool ccr = input.settings.mode == BreathingMode::ccr;
    const Vizu::VizuResult plain = run(input, false, team);
    if (plain.error) {
        return failed(ccr, *plain.error);
    }
    // A result the caller kept is reused only when it belongs to this very input: a screen's
    // last result may lag behind the plan being edited.
    std::optional<Vizu::VizuResult> own;
    const Vizu::VizuResult* checked = nullptr;
    if (base && base->checked && !base->error && base->source && base->source->vizu &&
        base->isFor(input)) {
        checked = base;
    } else {
        own = run(input, true, team);
        checked = &*own;
    }
    if (checked->error) {
        return failed(ccr, *checked->error);
    }
    const auto lost = static_cast<std::int64_t>(detail::lostStages(cave).size());
    const bool withGf100 = offersGf100(input);
    const std::int64_t total = (withGf100 ? 7 : 6) + std::max<std::int64_t>(lost, 1);
    const auto report = [&](std::int64_t done) {
        if (progress) {
            progress(done, total);
        }
    };
    detail::Dangers dangers;
    for (const auto* warnings : {&plain.warnings, &checked->warnings}) {
        for (const PlanWarning& w : *warnings) {
            if (w.severity == WarningSeverity::danger) {
                dangers.insert(w.text);
            }
        }
    }

    Table t;
    t.ccr = ccr;
    t.rows.push_back(detail::shownBase(
        detail::planned(Kind::base, VizuExtraText::text("WI_BASE"), input, checked, team, nullptr),
        *checked));
    report(1);

    const auto depth =
        Units::number(deeperM, UnitQuantity::depth) + " " + Units::label(UnitQuantity::depth);
    const auto sacTeamValue = sacTeam(team);
    // Past its point of no return a through-trip's way out is the swim on to the exit; without
    // one, the whole line is, or the line from where turning back stops holding.
    std::optional<double> onFrom;
    if (const auto& through = checked->through; through && cave.through()) {
        onFrom = through->pnrM ? *through->pnrM : through->valid ? 0.0 : through->backM;
    }
    // The pieces after the base row: four variants, the lost stages, gf 100/100 where it is
    // offered, out of gas.
    std::vector<std::vector<Row>> pieces(7);
    const auto variantRow = [&](Kind kind, const PlanInput& v,
                                const std::optional<std::vector<TeamMember>>& teamOf) {
        std::string label;
        switch (kind) {
        case Kind::deeper:
            label = VizuExtraText::text("WI_DEEPER", depth);
            break;
        case Kind::longer: {
            const double far =
                v.vizu && !v.vizu->points.empty() ? v.vizu->points.back().distanceM : 0.0;
            label = cave.targetHoldMin > 0
                        ? VizuExtraText::text("WI_LONGER_HOLD", VizuFormat::metres(far),
                                              PlanFormatter::clock(v.vizu->targetHoldMin))
                        : VizuExtraText::text("WI_LONGER", VizuFormat::metres(far));
            break;
        }
        case Kind::slowerExit:
            label = VizuExtraText::text("WI_SLOWER");
            break;
        case Kind::sacUp:
            label = VizuExtraText::text("WI_SAC");
            break;
        case Kind::gf100:
            label = VizuExtraText::text("WI_GF", static_cast<std::int64_t>(gf));
            break;
        case Kind::base:
        case Kind::lostStage:
        case Kind::outOfGas:
            break;
        }
        // Every variant runs every check the plan runs and is graded as the plan is.
        const Vizu::VizuResult r = run(v, true, teamOf);
        Row row =
            detail::shownBase(detail::planned(kind, std::move(label), v, &r, teamOf, &dangers), r);
        if (kind == Kind::gf100) {
            row = detail::withLessDecoReasons(std::move(row), t.rows.front(), *checked, r);
        }
        return row;
    };
    const auto piece = [&](std::size_t i) {
        switch (i) {
        case 0:
            pieces[i] = {variantRow(Kind::deeper, deeper(input), team)};
            break;
        case 1:
            pieces[i] = {variantRow(Kind::longer, longer(input), team)};
            break;
        case 2:
            pieces[i] = {variantRow(Kind::slowerExit, slowerExit(input, onFrom), team)};
            break;
        case 3:
            pieces[i] = {variantRow(Kind::sacUp, sacUp(input), sacTeamValue)};
            break;
        case 4:
            pieces[i] = detail::lostRows(input, cave, *checked);
            break;
        case 5:
            if (withGf100) {
                pieces[i] = {variantRow(Kind::gf100, gf100(input), team)};
            }
            break;
        default:
            pieces[i] = {detail::emergency(input, cave, *checked)};
            break;
        }
    };
    const auto finish = [&](std::size_t i) {
        t.rows.insert(t.rows.end(), pieces[i].begin(), pieces[i].end());
        if (i < 4) {
            report(static_cast<std::int64_t>(i) + 2);
        } else if (i == 4) {
            for (std::int64_t k = 0; k < std::max<std::int64_t>(lost, 1); ++k) {
                report(6 + k);
            }
        } else if (i == 5) {
            if (withGf100) {
                report(6 + std::max<std::int64_t>(lost, 1));
            }
        } else {
            report(total);
        }
    };
    if (maxThreads > 1) {
        parallelFor(pieces.size(), maxThreads, piece);
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            finish(i);
        }
    } else {
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            piece(i);
            finish(i);
        }
    }
    // A lost stage or a buddy out of gas happens on top of the plan as planned: such a row is
    // never graded better than the plan.
    const Row baseRow = t.rows.front();
    for (Row& row : t.rows) {
        // The row that says no stage is dropped inside is no emergency at all.
        const bool nothingLost = row.kind == Kind::lostStage && row.stage < 0;
        if ((row.kind == Kind::lostStage && !nothingLost) || row.kind == Kind::outOfGas) {
            row = detail::notBetterThan(std::move(row), baseRow);
        }
    }
    t.note = VizuLine::demoLine(input);
    return t;
}

} // namespace ostrakel::VizuWhatIf
