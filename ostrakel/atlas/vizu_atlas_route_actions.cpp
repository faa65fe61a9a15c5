// The timed actions of an atlas route: their standard minutes, generation from the sections,
// keeping them in step with the sections, travel estimates and the frames of a playthrough.
#include "ostrakel/atlas/vizu_atlas_route_actions.hpp"

#include "ostrakel/caveroute/vizu_atlas_route_compile.hpp"
#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/raw_enum.hpp"
#include "ostrakel/util/resource_bundle.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace ostrakel::VizuAtlasRoutes {

namespace {

/// Cookies at one junction beyond this are a broken resource, not a plan.
constexpr std::int64_t maxCookiesPerJunction = 1000;
constexpr double defaultSpeedMpm = 15.0;

// Changes the target only for a finite number, so a caller passes a field that already holds its
// built-in value and need not check the result.
void readNumber(const nlohmann::json& object, const char* key, double& into) {
    const auto found = object.find(key);
    if (found != object.end() && found->is_number() && std::isfinite(found->get<double>())) {
        into = found->get<double>();
    }
}

// A jump or a gap counts as laid line too, so a jump section gets both a "jump" and a "line"
// action in generateActions.
bool isLineLaid(VizuAtlasLine line) {
    switch (line) {
    case VizuAtlasLine::continuous:
    case VizuAtlasLine::jump:
    case VizuAtlasLine::gap:
        return true;
    case VizuAtlasLine::unknown:
    case VizuAtlasLine::none:
        return false;
    }
    // Reached only by a value outside the enumerators, which counts as no line laid.
    return false;
}

// Leaves minutes and label at the type's defaults; syncActions later fills them in from a matching
// old action.
VizuAtlasAction made(std::string type, std::int64_t section, std::string leg,
                     std::optional<double> distanceM, std::optional<std::int64_t> count = {}) {
    VizuAtlasAction a;
    a.type = std::move(type);
    a.section = section;
    a.leg = std::move(leg);
    a.distanceM = distanceM;
    a.count = count;
    return a;
}

// Identifies an action across regeneration without its id, which is new each time: the cookie of
// the third section on the way out gives "cookie/2/out".
std::string actionKey(const VizuAtlasAction& a) {
    return fmt::format("{}/{}/{}", a.type, a.section, a.leg);
}

// Turns an action's signed section number into an index that can be used on `sections`. The
// entry's -1 gives none, as does a number past the end, which an action list made for a longer
// route can hold.
std::optional<std::size_t> sectionIndex(const VizuAtlasRoute& route, std::int64_t section) {
    if (section < 0 || static_cast<std::uint64_t>(section) >= route.sections.size()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(section);
}

std::optional<double> depthOf(const VizuPoint& p) {
    return p.depthKnown ? std::optional<double>(p.depthM) : std::nullopt;
}

/// The depth at `d` metres along compiled points, interpolated inside a leg.
std::optional<double> depthAlong(const std::vector<VizuPoint>& points, double d) {
    if (points.empty()) {
        return std::nullopt;
    }
    // A distance at or before the entry takes the first point's depth, even when later points have
    // no known depth.
    if (d <= 0) {
        return depthOf(points.front());
    }
    for (std::size_t i = 1; i < points.size(); ++i) {
        const VizuPoint& a = points[i - 1];
        const VizuPoint& b = points[i];
        // Skips legs that end before `d`. The small tolerance lets a distance that exceeds a point
        // only by rounding still count as on the leg ending there.
        if (d > b.distanceM + 1e-6) {
            continue;
        }
        const double span = b.distanceM - a.distanceM;
        // Two points at practically the same distance would make the division below blow up, so
        // the later point's depth is taken as it is.
        if (span <= 1e-9) {
            return depthOf(b);
        }
        if (!a.depthKnown || !b.depthKnown) {
            return std::nullopt;
        }
        // With 3 m depth at distance 0 and 11 m at distance 40, `d` = 10 gives 3 + 8 * 10 / 40 = 5
        // m.
        return a.depthM + (b.depthM - a.depthM) * (d - a.distanceM) / span;
    }
    // A distance past the last point gets the last depth rather than none.
    return depthOf(points.back());
}

} // namespace

std::optional<ActionStandard> actionStandardFrom(std::string_view json) {
    // With exceptions turned off, the parser hands back a discarded value for bad text, which is
    // how a broken resource is told apart from a valid one.
    const auto doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded()) {
        return std::nullopt;
    }
    ActionStandard out;
    // Valid JSON of another shape, such as an array, still counts as read: it yields the built-in
    // values, and actionStandard then keeps them.
    if (!doc.is_object()) {
        return out;
    }
    if (const auto minutes = doc.find("minutes"); minutes != doc.end() && minutes->is_object()) {
        readNumber(*minutes, "entry", out.entry);
        readNumber(*minutes, "line_per_100m", out.linePer100m);
        readNumber(*minutes, "jump", out.jump);
        readNumber(*minutes, "cookie", out.cookie);
        readNumber(*minutes, "other", out.other);
    }
    if (const auto cookies = doc.find("cookiesPerJunction");
        cookies != doc.end() && cookies->is_number()) {
        const double value = cookies->get<double>();
        if (std::isfinite(value)) {
            out.cookiesPerJunction = clampedInt64(value, 0, maxCookiesPerJunction, 0);
        }
    }
    return out;
}

ActionStandard actionStandard() {
    static std::mutex lock;
    static std::optional<ActionStandard> cached;
    // The lock is held through the read as well, so concurrent first callers load the resource
    // once it succeeds and then share it. Callers get a copy, which they can use after the lock is
    // released.
    const std::lock_guard guard(lock);
    if (cached) {
        return *cached;
    }
    const auto bytes = ResourceBundle::shared().readBytes("vizu-atlas-route-actions", "json");
    if (!bytes) {
        return ActionStandard{};
    }
    // Bad text leaves `cached` empty, and that is what makes the next call try the resource again.
    cached = actionStandardFrom(*bytes);
    return cached.value_or(ActionStandard{});
}

// Lengths, depths and speeds are left out on purpose of the comparison in syncActions: changing
// one of them does not cause a new action list. A continuous section with a junction followed by a
// jump without one gives "continuous:1|jump:0".
std::string actionSignature(const VizuAtlasRoute& route) {
    std::string out;
    for (std::size_t i = 0; i < route.sections.size(); ++i) {
        const auto& s = route.sections[i];
        if (i > 0) {
            out += '|';
        }
        out += rawValue(s.line);
        out += s.junction ? ":1" : ":0";
    }
    return out;
}

std::vector<VizuAtlasAction> generateActions(const VizuAtlasRoute& route,
                                             const ActionStandard& standard) {
    // `ends[i]` is the distance from the entry to the end of section i, so a section starts where
    // the one before it ends, and the first at 0.
    const auto ends = cumulative(route);
    const auto startOf = [&](std::size_t i) -> std::optional<double> {
        return i == 0 ? std::optional<double>(0.0) : ends[i - 1];
    };
    std::vector<VizuAtlasAction> out;
    // Only a capacity hint: a jump section with a junction yields seven actions, four in and three
    // out, and the vector grows where needed.
    out.reserve(1 + 5 * route.sections.size());
    out.push_back(made("entry", -1, "in", 0.0));
    for (std::size_t i = 0; i < route.sections.size(); ++i) {
        const auto& s = route.sections[i];
        const auto n = static_cast<std::int64_t>(i);
        if (s.line == VizuAtlasLine::jump) {
            out.push_back(made("jump", n, "in", startOf(i)));
        }
        if (isLineLaid(s.line)) {
            out.push_back(made("line", n, "in", startOf(i)));
        }
        out.push_back(made("move", n, "in", ends[i]));
        if (s.junction) {
            out.push_back(made("cookie", n, "in", ends[i], standard.cookiesPerJunction));
        }
    }
    // The test runs before the decrement, so the unsigned index goes from the last section down to
    // 0 and the body is skipped for a route without sections.
    for (std::size_t k = route.sections.size(); k-- > 0;) {
        const auto& s = route.sections[k];
        const auto n = static_cast<std::int64_t>(k);
        // The way out mirrors the way in, so the cookie at the section's far end comes before the
        // swim back and the jump after it. Line is laid only on the way in and has no action here.
        if (s.junction) {
            out.push_back(made("cookie", n, "out", ends[k], standard.cookiesPerJunction));
        }
        out.push_back(made("move", n, "out", ends[k]));
        if (s.line == VizuAtlasLine::jump) {
            out.push_back(made("jump", n, "out", ends[k]));
        }
    }
    return out;
}

std::vector<VizuAtlasAction> generateActions(const VizuAtlasRoute& route) {
    return generateActions(route, actionStandard());
}

VizuAtlasRoute syncActions(VizuAtlasRoute route, bool force) {
    std::string signature = actionSignature(route);
    // Both the list and its signature must be there and current; actions without a matching
    // `actionsFor` are regenerated.
    if (!force && route.actions && route.actionsFor == signature) {
        return route;
    }
    const std::vector<VizuAtlasAction> existing =
        route.actions.value_or(std::vector<VizuAtlasAction>{});
    std::vector<VizuAtlasAction> next = generateActions(route);
    for (auto& fresh : next) {
        // The first old action with the same key wins. All three values are taken over even when
        // the old one is empty, so an emptied count replaces the generated one and actionMinutes
        // falls back on the standard count.
        const std::string key = actionKey(fresh);
        const auto old =
            std::find_if(existing.begin(), existing.end(),
                         [&](const VizuAtlasAction& a) { return actionKey(a) == key; });
        if (old != existing.end()) {
            fresh.minutes = old->minutes;
            fresh.count = old->count;
            fresh.label = old->label;
        }
    }
    // generateActions makes no actions of this kind, so without this loop the diver's own entries
    // would be lost at each regeneration. They keep their order and all their fields.
    for (const auto& a : existing) {
        if (a.isOther()) {
            next.push_back(a);
        }
    }
    route.actions = std::move(next);
    route.actionsFor = std::move(signature);
    return route;
}

std::optional<double> actionMinutes(const VizuAtlasRoute& route, const VizuAtlasAction& action,
                                    const ActionStandard& standard) {
    const std::string& t = action.type;
    if (t == "entry") {
        return action.minutes.value_or(standard.entry);
    }
    if (t == "jump") {
        return action.minutes.value_or(standard.jump);
    }
    if (t == "other") {
        return action.minutes.value_or(standard.other);
    }
    if (t == "line") {
        const auto i = sectionIndex(route, action.section);
        if (!i || !route.sections[*i].lengthM) {
            return std::nullopt;
        }
        // For a line the action's own minutes replace the rate per 100 m, not the total: 250 m at
        // 3 gives 7.5 minutes.
        return *route.sections[*i].lengthM / 100.0 * action.minutes.value_or(standard.linePer100m);
    }
    if (t == "cookie") {
        const auto count = action.count.value_or(standard.cookiesPerJunction);
        // Minutes are per cookie, so 2 cookies at 1 minute each take 2 minutes.
        return action.minutes.value_or(standard.cookie) * static_cast<double>(count);
    }
    return std::nullopt;
}

std::optional<double> actionMinutes(const VizuAtlasRoute& route, const VizuAtlasAction& action) {
    return actionMinutes(route, action, actionStandard());
}

MoveEstimates moveEstimates(const VizuAtlasRoute& route) {
    MoveEstimates out;
    out.perIn.reserve(route.sections.size());
    out.perOut.reserve(route.sections.size());
    for (const auto& s : route.sections) {
        // An unknown length still adds an empty entry to both lists, since moveMinutes looks
        // estimates up by section index.
        if (!s.lengthM) {
            out.perIn.emplace_back();
            out.perOut.emplace_back();
            continue;
        }
        // 90 m at the default 15 m/min is 6 minutes; an out factor of 1.5 makes the way back 9.
        const double swim = *s.lengthM / s.speedMpm.value_or(defaultSpeedMpm);
        out.perIn.emplace_back(swim * s.inFactor.value_or(1.0));
        out.perOut.emplace_back(swim * s.outFactor.value_or(1.0));
    }
    return out;
}

std::optional<double> depthAt(const VizuAtlasRoute& route, std::optional<double> distanceM) {
    if (!distanceM || !std::isfinite(*distanceM)) {
        return std::nullopt;
    }
    const auto points = compile(route);
    return points ? depthAlong(*points, *distanceM) : std::nullopt;
}

std::optional<double> moveMinutes(const VizuAtlasAction& action, const MoveEstimates& estimates) {
    if (action.type != "move" || action.section < 0) {
        return std::nullopt;
    }
    const auto& list = action.leg == "out" ? estimates.perOut : estimates.perIn;
    if (static_cast<std::uint64_t>(action.section) >= list.size()) {
        return std::nullopt;
    }
    return list[static_cast<std::size_t>(action.section)];
}

std::optional<double> actionTotal(const VizuAtlasRoute& route) {
    const VizuAtlasRoute synced = syncActions(route);
    if (!synced.actions) {
        return std::nullopt;
    }
    // Fetched once so that the whole sum uses the same standard and the lock is not taken for each
    // action.
    const ActionStandard standard = actionStandard();
    double total = 0;
    for (const auto& a : *synced.actions) {
        if (a.type == "move") {
            continue;
        }
        const auto minutes = actionMinutes(synced, a, standard);
        // One unknown time voids the whole total, since a partial sum would pass for the full one.
        if (!minutes) {
            return std::nullopt;
        }
        total += *minutes;
    }
    return total;
}

// Works from the current sections and not from the action's stored distance, because syncActions
// keeps the stored list when only lengths have changed.
ActionPoint actionPoint(const VizuAtlasRoute& route, const VizuAtlasAction& action) {
    const auto i = sectionIndex(route, action.section);
    if (!i) {
        return {0.0, -1};
    }
    const auto ends = cumulative(route);
    const std::optional<double> start = *i == 0 ? std::optional<double>(0.0) : ends[*i - 1];
    const std::optional<double> end = ends[*i];
    ActionPoint out{std::nullopt, action.section};
    if (action.type == "jump") {
        out.distanceM = start;
    } else if (action.type == "move") {
        if (start && end) {
            // A swim is placed at the middle of its section: from 20 m to 50 m it is shown at 35
            // m. Both ends must be known.
            out.distanceM = (*start + *end) / 2.0;
        }
    } else {
        out.distanceM = end;
    }
    return out;
}

std::vector<PlayFrame> playFrames(const VizuAtlasRoute& route) {
    const VizuAtlasRoute synced = syncActions(route);
    std::vector<PlayFrame> out;
    if (!synced.actions || synced.actions->empty()) {
        return out;
    }
    const ActionStandard standard = actionStandard();
    const MoveEstimates estimates = moveEstimates(synced);
    // Compiled once: every frame's depth reads the same line.
    const auto points = compile(synced);
    std::optional<double> running = 0.0;
    out.reserve(synced.actions->size());
    for (const auto& a : *synced.actions) {
        const auto minutes =
            a.type == "move" ? moveMinutes(a, estimates) : actionMinutes(synced, a, standard);
        // Once emptied, the running time stays empty, because this test needs it as well as the
        // new minutes. An entry of 2 and a line of 3 give 2 and 5; after an unknown move each
        // later frame has none.
        if (running && minutes) {
            *running += *minutes;
        } else {
            running.reset();
        }
        const ActionPoint place = actionPoint(synced, a);
        std::optional<double> depth;
        // A NaN distance would slip through the comparisons in depthAlong, so only finite ones are
        // passed on.
        if (points && place.distanceM && std::isfinite(*place.distanceM)) {
            depth = depthAlong(*points, *place.distanceM);
        }
        out.push_back(PlayFrame{a, place.distanceM, place.section, depth, running});
    }
    return out;
}

} // namespace ostrakel::VizuAtlasRoutes
