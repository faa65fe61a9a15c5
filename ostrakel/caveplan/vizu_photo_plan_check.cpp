// What keeps a cave plan traced from a map photo from being calculated, and its gate text.
#include "ostrakel/caveplan/vizu_photo_plan_check.hpp"

#include "ostrakel/caveplan/vizu_photo_plan_text.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"

#include <cmath>
#include <cstdint>

namespace ostrakel::VizuPhotoPlan {

namespace {

/// A value read from the photo counts only once confirmed; one the diver typed counts at once.
bool trusted(const Value& value) {
    return value.origin == Origin::user || value.confirmed;
}

// Both ends of the range pass, so a depth of exactly 0 or 300 is accepted. NaN and infinity are
// turned away before the bounds are compared.
bool inRange(double v, double hi) {
    return std::isfinite(v) && v >= 0 && v <= hi;
}

// Sets both the diver's origin and the confirmed flag, so `trusted` accepts the result, and leaves
// `errM` empty.
Value diverValue(double v) {
    return Value{.v = v, .errM = std::nullopt, .origin = Origin::user, .confirmed = true};
}

} // namespace

std::vector<Problem> blockers(const Draft& draft,
                              std::optional<std::span<const std::string>> planPointIds) {
    // Problems are collected to the end instead of stopping at the first. The order of the pushes
    // matters to callers: `gateText` and `gateKey` show only the front one.
    std::vector<Problem> problems;
    if (draft.points.empty()) {
        problems.push_back({Blocker::NO_POINTS});
    }
    // Unlike `inRange`, this test refuses 0: a scale must be above 0 and at most 100.
    if (!draft.mPerPx) {
        problems.push_back({Blocker::NO_SCALE});
    } else if (!(std::isfinite(*draft.mPerPx) && *draft.mPerPx > 0 && *draft.mPerPx <= maxMPerPx)) {
        problems.push_back({Blocker::BAD_SCALE});
    }
    for (const auto& point : draft.points) {
        const auto& depth = point.depth;
        // The tests exclude each other, so a depth gives at most one problem. An unconfirmed 400 m
        // is reported as BAD_DEPTH alone; DEPTH_UNCONFIRMED appears only for a value within range.
        if (!depth.v) {
            problems.push_back({Blocker::NO_DEPTH, point.pointId});
        } else if (!inRange(*depth.v, maxDepthM)) {
            problems.push_back({Blocker::BAD_DEPTH, point.pointId});
        } else if (!trusted(depth)) {
            problems.push_back({Blocker::DEPTH_UNCONFIRMED, point.pointId});
        }
        const auto& distance = point.distance;
        if (!distance.v) {
            // A point may lack a distance.
        } else if (!inRange(*distance.v, maxDistanceM)) {
            problems.push_back({Blocker::BAD_DISTANCE, point.pointId});
        } else if (!trusted(distance)) {
            problems.push_back({Blocker::DISTANCE_UNCONFIRMED, point.pointId});
        }
    }
    // An absent list skips this check, and an empty one finds nothing. An id listed twice without
    // a point draft is reported twice.
    if (planPointIds) {
        for (const auto& id : *planPointIds) {
            bool found = false;
            for (const auto& point : draft.points) {
                if (point.pointId == id) {
                    found = true;
                    break;
                }
            }
            if (!found) {
                problems.push_back({Blocker::POINT_NOT_IN_DRAFT, id});
            }
        }
    }
    return problems;
}

bool canCalculate(const Draft& draft, std::optional<std::span<const std::string>> planPointIds) {
    return blockers(draft, planPointIds).empty();
}

std::vector<Problem> gate(bool photoMade, const Draft* draft,
                          std::optional<std::span<const std::string>> planPointIds) {
    if (!photoMade) {
        return {};
    }
    // Must stay ahead of the dereference below.
    if (draft == nullptr) {
        return {Problem{Blocker::NO_DRAFT}};
    }
    return blockers(*draft, planPointIds);
}

std::optional<Draft> effective(const VizuPlan& plan) {
    if (!plan.photoPlan) {
        return std::nullopt;
    }
    const Draft& stored = *plan.photoPlan;
    // Built as a new draft with an empty point list, so the stored one stays untouched and point
    // drafts whose plan point is gone drop out.
    Draft result{
        .capture = stored.capture,
        .rulerM = stored.rulerM,
        .mPerPx = stored.mPerPx,
        .errRel = stored.errRel,
        .points = {},
        .version = stored.version,
        .source = stored.source,
    };
    result.points.reserve(plan.points.size());
    for (const auto& point : plan.points) {
        // Of two point drafts with one identifier the later one counts.
        const PointDraft* found = nullptr;
        for (auto it = stored.points.rbegin(); it != stored.points.rend(); ++it) {
            if (it->pointId == point.id) {
                found = &*it;
                break;
            }
        }
        // A plan point without a point draft is skipped silently, so the result may hold fewer
        // points than the plan.
        if (found == nullptr) {
            continue;
        }
        PointDraft draft = *found;
        // A missing depth is compared with 0, so it stays missing while the plan has the point
        // within 0.05 m of the surface. With 12.0 stored, a plan depth of 12.3 replaces it as the
        // diver's value, while 12.04 keeps the stored value and its confirmation state.
        if ((!draft.depth.v && std::abs(point.depthM) > 0.05) ||
            (draft.depth.v && std::abs(point.depthM - *draft.depth.v) > 0.05)) {
            draft.depth = diverValue(point.depthM);
        }
        // A missing distance stays missing whatever the plan says, which `blockers` accepts.
        if (draft.distance.v && std::abs(point.distanceM - *draft.distance.v) > 0.05) {
            draft.distance = diverValue(point.distanceM);
        }
        result.points.push_back(std::move(draft));
    }
    return result;
}

std::vector<Problem> planBlockers(const VizuPlan& plan) {
    const auto draft = effective(plan);
    if (!draft) {
        return {};
    }
    // No plan ids are passed, so POINT_NOT_IN_DRAFT cannot come up on this path.
    auto problems = blockers(*draft);
    // The effective draft is also empty when the plan has points but none has a point draft;
    // NO_POINTS is kept in that case.
    if (plan.points.empty()) {
        std::erase_if(problems, [](const Problem& p) { return p.kind == Blocker::NO_POINTS; });
    }
    return problems;
}

std::optional<std::string> gateText(const VizuPlan& plan) {
    const auto problems = planBlockers(plan);
    if (problems.empty()) {
        return std::nullopt;
    }
    return problemText(plan, problems.front());
}

std::optional<ProblemKey> gateKey(const VizuPlan& plan) {
    const auto problems = planBlockers(plan);
    if (problems.empty()) {
        return std::nullopt;
    }
    return problemKey(plan, problems.front());
}

ProblemKey problemKey(const VizuPlan& plan, const Problem& first) {
    // Stays 0 when the problem names no point or the id is not among the plan's points.
    std::int64_t number = 0;
    if (first.pointId) {
        for (std::size_t i = 0; i < plan.points.size(); ++i) {
            if (plan.points[i].id == *first.pointId) {
                number = static_cast<std::int64_t>(i) + 1;
                break;
            }
        }
    }
    switch (first.kind) {
    case Blocker::NO_POINTS:
    case Blocker::NO_DRAFT:
        return {"GATE_NO_POINTS"};
    case Blocker::NO_SCALE:
    case Blocker::BAD_SCALE:
        return {"GATE_SCALE"};
    case Blocker::NO_DEPTH:
        return {"GATE_DEPTH_MISSING", number};
    case Blocker::BAD_DEPTH:
        return {"GATE_DEPTH_BAD", number};
    case Blocker::DEPTH_UNCONFIRMED:
        return {"GATE_DEPTH_UNCONFIRMED", number};
    case Blocker::BAD_DISTANCE:
    case Blocker::DISTANCE_UNCONFIRMED:
        return {"GATE_DISTANCE_UNCONFIRMED", number};
    case Blocker::POINT_NOT_IN_DRAFT:
        return {"GATE_POINT", number};
    }
    // Reached only by a value outside the enumerators, since the switch handles each of them.
    return {"GATE_NO_POINTS"};
}

std::string problemText(const VizuPlan& plan, const Problem& first) {
    const ProblemKey key = problemKey(plan, first);
    // Keys that carry a number take the form with an argument, even when that number is 0.
    return key.point ? Text::text(key.key, *key.point) : Text::text(key.key);
}

std::size_t photoCount(const Draft& draft) {
    std::size_t count = 0;
    for (const auto& point : draft.points) {
        // One point counts once even if both values come from the photo, confirmed or not. Values
        // that `effective` replaced have the diver's origin and no longer count.
        if ((point.depth.v && point.depth.origin == Origin::photo) ||
            (point.distance.v && point.distance.origin == Origin::photo)) {
            ++count;
        }
    }
    return count;
}

} // namespace ostrakel::VizuPhotoPlan
