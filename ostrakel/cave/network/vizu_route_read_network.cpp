// Turns a map reading into a surveyed network in metres with questions for the diver.
#include "ostrakel/cave/network/vizu_route_read.hpp"

#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_route_text.hpp"
#include "ostrakel/util/grapheme.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace ostrakel::VizuRouteRead {

namespace {

using Pt = std::pair<double, double>;

constexpr std::size_t maxStations = 2000;
// simplify stops as soon as it has kept more than this, and convertEdge refuses a stroke with
// more, so both must use the same bound.
constexpr std::size_t maxSimplified = 200;
constexpr std::size_t lineNameChars = 40;
constexpr std::size_t profileNameChars = 120;
constexpr std::size_t readerTextChars = 200;
constexpr std::size_t depthTextChars = 20;

// Rounds to 0.1 with halves going up for negative values too: 1.25 gives 1.3 and -1.25 gives -1.2,
// where std::round would give -1.3.
double tenth(double v) {
    return std::floor(v * 10 + 0.5) / 10;
}

/// North from a pixel row: the row is turned before rounding, so halves still go up.
double turned(double y, double mPerPx) {
    // Row 5 at 0.25 m per pixel is 1.25 m down: floor(0.5 - 12.5) / 10 = -1.2. Rounding first and
    // turning the sign afterwards would give -1.3.
    return std::floor(0.5 - y * mPerPx * 10) / 10;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// An empty text counts as blank.
bool blank(std::string_view s) {
    return std::all_of(s.begin(), s.end(), isSpace);
}

bool contains(const std::vector<std::string>& list, std::string_view id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Sets `n` to 0 and `blocking` to false for every question made in this conversion; the caller
// chooses the rest.
VizuRoutePlans::Question question(std::string id, std::string kind, std::optional<double> x,
                                  std::optional<double> y, std::string text, double confidence,
                                  std::vector<std::string> options, bool changesRoute,
                                  bool answered) {
    VizuRoutePlans::Question q;
    q.id = std::move(id);
    q.n = 0;
    q.kind = std::move(kind);
    q.x = x;
    q.y = y;
    q.text = std::move(text);
    q.confidence = confidence;
    q.options = std::move(options);
    q.changesRoute = changesRoute;
    q.blocking = false;
    q.answered = answered;
    return q;
}

// Holds the state of one conversion. Nodes become stations, edges become chains of legs between
// them, and the later passes add features, depths and questions to those. It keeps references to
// the reading and the fixes, so both must outlive it, and run may be called only once because it
// moves the results out.
class Conversion {
public:
    Conversion(const Reading& reading, double mPerPx, const Fixes& fix)
        : reading_(reading), mPerPx_(mPerPx), fix_(fix) {}

    // The order matters. Node ids are reserved first so that no made-up id can take one, every
    // node gets its station before edges and labels look it up, and arrows come after the edges
    // because they split finished legs. Questions come out in the order of the passes: edges,
    // junctions, depths, reader.
    Network run(std::string_view name) {
        checks();
        for (const auto& node : reading_.nodes) {
            nodes_.emplace(node.id, &node);
            used_.insert(node.id);
        }
        for (const auto& edge : reading_.edges) {
            addLine(edge.a, edge.line);
            addLine(edge.b, edge.line);
        }
        // Nodes without an edge become stations too. A reading with 2000 nodes uses up the station
        // limit, so any bend, split or arrow station on top of it is refused.
        for (const auto& node : reading_.nodes) {
            station(node.id, node.x, node.y);
        }
        for (const auto& edge : reading_.edges) {
            convertEdge(edge);
        }
        junctions();
        depthLabels();
        arrows();
        readerQuestions();
        Network out;
        out.profile.id = "plan-reading";
        out.profile.version = 1;
        out.profile.name = firstGraphemes(name, profileNameChars);
        out.profile.stations = std::move(stations_);
        out.profile.legs = std::move(legs_);
        out.profile.source = VizuProfileSource::manual;
        out.profile.visibility = VizuVisibility::mine;
        out.profile.createdAt = vizuNowMs();
        out.profile.updatedAt = vizuNowMs();
        out.profile.provenance = VizuProvenance{"photo", std::nullopt, std::nullopt};
        out.questions = std::move(questions_);
        return out;
    }

private:
    // Repeats the size caps of readReading because a Reading can also be built directly. Nodes and
    // edges are checked for duplicates separately, so a node and an edge may share an id.
    void checks() const {
        if (!std::isfinite(mPerPx_) || !(mPerPx_ > 0)) {
            throw InvalidReading("scale");
        }
        if (reading_.nodes.size() > MAX_NODES || reading_.edges.size() > MAX_EDGES) {
            throw InvalidReading("size");
        }
        std::unordered_set<std::string_view> ids;
        for (const auto& node : reading_.nodes) {
            if (!ids.insert(node.id).second) {
                throw InvalidReading("duplicate reading ids");
            }
        }
        ids.clear();
        for (const auto& edge : reading_.edges) {
            if (!ids.insert(edge.id).second) {
                throw InvalidReading("duplicate reading ids");
            }
        }
    }

    // Keeps each line once, in order of first appearance among the edges. nodeOf uses that
    // position as an index, so the order decides which line keeps the node's own station.
    void addLine(const std::string& nodeId, const std::string& line) {
        auto& lines = linesAt_[nodeId];
        if (!contains(lines, line)) {
            lines.push_back(line);
        }
    }

    // A taken "e1.2" becomes "e1.2~1", then "e1.2~2" and so on. The result is reserved at once, so
    // two calls with the same base never give the same id.
    std::string freshId(const std::string& base) {
        std::string id = base;
        for (std::uint64_t counter = 1; used_.contains(id); ++counter) {
            id = base + "~" + std::to_string(counter);
        }
        used_.insert(id);
        return id;
    }

    // Pixel (30, 50) at 0.5 m per pixel becomes (15, -25): x stays east, and rows counted
    // downwards turn into negative north.
    Pt metres(double x, double y) const {
        const Pt p{tenth(x * mPerPx_), turned(y, mPerPx_)};
        // Finite pixels far beyond any picture would give positions no file can hold.
        if (!std::isfinite(p.first) || !std::isfinite(p.second)) {
            throw InvalidReading("path point");
        }
        return p;
    }

    // The index is taken just before the push, so it equals the new station's place. Stations are
    // only appended while converting, never removed or reordered, which keeps every entry of
    // index_ valid. Depth 0 is a filler until depthLabels sets a value and depthKnown.
    void appendStation(const std::string& id, Pt at) {
        if (stations_.size() >= maxStations) {
            throw InvalidReading("route path is too complex");
        }
        index_.emplace(id, stations_.size());
        VizuStation s{id};
        s.depthM = 0;
        s.x = at.first;
        s.y = at.second;
        s.depthKnown = false;
        stations_.push_back(std::move(s));
    }

    // Does nothing for a known id, so convertEdge can call it for both ends of each edge; the
    // first position given stays.
    void station(const std::string& id, double x, double y) {
        if (index_.contains(id)) {
            return;
        }
        if (stations_.size() >= maxStations) {
            throw InvalidReading("route path is too complex");
        }
        appendStation(id, metres(x, y));
    }

    // Chooses the station an edge uses at a node. If "n" carries the lines "main" and "jump" in
    // that order and is marked separate, edges of "main" keep "n" while those of "jump" go to
    // "n~x1". Without the mark all share "n". Lines are told apart by name only, so edges with the
    // same name, even an empty one, stay joined.
    std::string nodeOf(const std::string& nodeId, const Edge& edge) {
        const auto lines = linesAt_.find(nodeId);
        if (lines == linesAt_.end()) {
            return nodeId;
        }
        const auto it = std::find(lines->second.begin(), lines->second.end(), edge.line);
        if (it == lines->second.end()) {
            return nodeId;
        }
        const auto i = static_cast<std::size_t>(it - lines->second.begin());
        if (i > 0 && contains(fix_.separate, nodeId)) {
            // The id made for a line is remembered, so all edges of that line at this node meet in
            // one station instead of each getting its own.
            auto& split = split_[nodeId];
            if (const auto found = split.find(i); found != split.end()) {
                return found->second;
            }
            std::string id = freshId(nodeId + "~x" + std::to_string(i));
            split.emplace(i, id);
            return id;
        }
        return nodeId;
    }

    // A station holds at most one feature of a kind and the first one stays: a second arrow on the
    // same station is dropped together with its target. Unknown stations are ignored.
    void withFeature(const std::string& stationId, VizuFeature feature) {
        const auto it = index_.find(stationId);
        if (it == index_.end()) {
            return;
        }
        auto& features = stations_[it->second].features;
        for (const auto& f : features) {
            if (f.kind == feature.kind) {
                return;
            }
        }
        features.push_back(std::move(feature));
    }

    void convertEdge(const Edge& edge) {
        const auto na = nodes_.find(edge.a);
        const auto nb = nodes_.find(edge.b);
        // An edge whose end is not in the reading is left out without an error, before its other
        // members are checked.
        if (na == nodes_.end() || nb == nodes_.end()) {
            return;
        }
        const Node& a = *na->second;
        const Node& b = *nb->second;
        const std::string sa = nodeOf(edge.a, edge);
        const std::string sb = nodeOf(edge.b, edge);
        // Every node has its own station already, so these calls add one only for a split id, at
        // the same position as its node.
        station(sa, a.x, a.y);
        station(sb, b.x, b.y);
        if (edge.path.size() > maxPathPoints) {
            throw InvalidReading("route path is too complex");
        }
        if ((edge.status != "laid" && edge.status != "explored") ||
            (edge.style != "solid" && edge.style != "dashed")) {
            throw InvalidReading("line semantics");
        }
        if (edge.onInk && !(std::isfinite(*edge.onInk) && *edge.onInk >= 0 && *edge.onInk <= 1)) {
            throw InvalidReading("ink confidence");
        }
        // The points stay in pixels until simplified, since the tolerance is in pixels. The path
        // leaves out its ends, so the node positions are added around it.
        std::vector<Pt> points;
        points.reserve(edge.path.size() + 2);
        points.emplace_back(a.x, a.y);
        for (const auto& p : edge.path) {
            if (p.size() != 2 || !std::isfinite(p[0]) || !std::isfinite(p[1])) {
                throw InvalidReading("path point");
            }
            points.emplace_back(p[0], p[1]);
        }
        points.emplace_back(b.x, b.y);
        const auto simple = simplify(points);
        // At least the two end points are always kept, so the subtraction cannot wrap. The ends
        // are stations already and only the inner points count: five kept points add three
        // stations and four legs.
        if (simple.size() > maxSimplified || stations_.size() + simple.size() - 2 > maxStations) {
            throw InvalidReading("route path is too complex");
        }
        // A fix outranks the reading, and an edge listed in both fixes is taken as explored. The
        // drawn style is validated above but does not decide the status.
        const bool explored =
            contains(fix_.explored, edge.id)
                ? true
                : (contains(fix_.laid, edge.id) ? false : edge.status == "explored");
        const VizuLineStatus status = explored ? VizuLineStatus::explored : VizuLineStatus::laid;
        const std::string line = firstGraphemes(edge.line, lineNameChars);
        std::string previous = sa;
        for (std::size_t i = 1; i < simple.size(); ++i) {
            std::string end;
            if (i == simple.size() - 1) {
                end = sb;
            } else {
                // Inner points of edge "e7" become "e7.1", "e7.2" and so on, numbered after
                // simplification, so the numbers do not refer to places in the original path.
                end = freshId(edge.id + "." + std::to_string(i));
                station(end, simple[i].first, simple[i].second);
            }
            const double dx = simple[i].first - simple[i - 1].first;
            const double dy = simple[i].second - simple[i - 1].second;
            // The length comes from the unrounded pixels, not the rounded stations, so it can
            // differ slightly from the distance between them. A step of 30 by 40 pixels at 0.05 m
            // per pixel gives 2.5 m; one shorter than 0.05 m gives 0.
            VizuLeg leg{previous, end, tenth(std::hypot(dx, dy) * mPerPx_)};
            if (!std::isfinite(leg.lengthM)) {
                throw InvalidReading("path point");
            }
            leg.line = line;
            leg.kind = VizuLegKind::line;
            leg.status = status;
            legs_.push_back(std::move(leg));
            previous = std::move(end);
        }
        edgeQuestions(edge, simple, status);
    }

    // Places its questions at the middle kept point. A straight stroke has only two points, and 2
    // / 2 = 1 picks its far end `b`. The id suffix keeps the two possible questions of one edge
    // apart.
    void edgeQuestions(const Edge& edge, const std::vector<Pt>& simple, VizuLineStatus status) {
        const Pt& mid = simple[simple.size() / 2];
        const Pt at = metres(mid.first, mid.second);
        const bool answered = contains(fix_.explored, edge.id) || contains(fix_.laid, edge.id);
        if (edge.conf < VizuRoutePlans::CONF_MIN) {
            questions_.push_back(question("edge:" + edge.id + ":style", "lineStyle", at.first,
                                          at.second, VizuRouteText::text("Q_LINE_STYLE"), edge.conf,
                                          {"OPT_SOLID", "OPT_DASHED"}, true, answered));
        }
        // Asked only while the edge counts as laid after the fixes. A fix to explored therefore
        // removes the question, and a fix to laid keeps it, marked answered. A share of 0.125 is
        // shown as 13 percent.
        if (edge.onInk && *edge.onInk < INK_MIN && status == VizuLineStatus::laid) {
            const auto percent = static_cast<std::int64_t>(std::floor(*edge.onInk * 100 + 0.5));
            questions_.push_back(question("edge:" + edge.id + ":ink", "ink", at.first, at.second,
                                          VizuRouteText::text("Q_INK", percent), *edge.onInk,
                                          {"OPT_ACCEPT", "OPT_REMOVE"}, true, answered));
        }
    }

    // Counts the laid leg ends at each station: a line passing through gives 2, a branch makes it
    // 3. Explored legs do not count. Only the reading's own nodes are examined, not the stations
    // split from them.
    void junctions() {
        std::unordered_map<std::string, int> degree;
        std::unordered_map<std::string, std::set<std::string>> lineSet;
        for (const auto& leg : legs_) {
            if (leg.status != VizuLineStatus::laid) {
                continue;
            }
            ++degree[leg.from];
            ++degree[leg.to];
            lineSet[leg.from].insert(leg.line);
            lineSet[leg.to].insert(leg.line);
        }
        const auto degreeOf = [&](const std::string& id) {
            const auto it = degree.find(id);
            return it == degree.end() ? 0 : it->second;
        };
        for (const auto& node : reading_.nodes) {
            // When two lines cross with four leg ends and the node is marked separate, the split
            // leaves two ends here and the question goes away. It stays, as answered, only if more
            // than two remain.
            if ((node.kind == "tee" || node.kind == "cross") &&
                node.conf < VizuRoutePlans::CONF_MIN && degreeOf(node.id) > 2) {
                const Pt at = metres(node.x, node.y);
                questions_.push_back(question("node:" + node.id + ":tee", "tee", at.first,
                                              at.second, VizuRouteText::text("Q_TEE"), node.conf,
                                              {"OPT_JOINED", "OPT_CROSS"}, true,
                                              contains(fix_.separate, node.id)));
            }
        }
        for (const auto& node : reading_.nodes) {
            if (degreeOf(node.id) < 3) {
                continue;
            }
            const auto lines = lineSet.find(node.id);
            // Three or more laid ends make a tee if different lines meet or the reader called the
            // node a tee. A "cross" where a single line meets itself gets none.
            const bool manyLines = lines != lineSet.end() && lines->second.size() > 1;
            if (manyLines || node.kind == "tee") {
                withFeature(node.id, VizuFeature{VizuFeatureKind::tee});
            }
        }
    }

    // Labels are known by their place in the reading, which is also their key in the fixes. The
    // question shows the value as read, even when a fix has changed or removed it.
    void depthLabels() {
        for (std::size_t i = 0; i < reading_.depths.size(); ++i) {
            const Depth& label = reading_.depths[i];
            std::optional<double> depth = label.valueM;
            bool answered = false;
            if (const auto fixIt = fix_.depths.find(std::to_string(i));
                fixIt != fix_.depths.end()) {
                depth = fixIt->second;
                answered = true;
            }
            if (label.conf < VizuRoutePlans::CONF_MIN) {
                const std::string shown =
                    blank(label.text) ? VizuFormat::metres(label.valueM) : label.text;
                const Pt at = metres(label.x, label.y);
                questions_.push_back(question(
                    "depth:" + std::to_string(i), "depth", at.first, at.second,
                    VizuRouteText::text("Q_DEPTH_READ", firstGraphemes(shown, depthTextChars)),
                    label.conf, {"OPT_ACCEPT", "OPT_FIX"}, false, answered));
            }
            // Applies to corrected values as well; 0 and 300 themselves pass. A removed or
            // out-of-range depth sets nothing, though the question above has already been asked.
            if (!depth || !std::isfinite(*depth) || *depth < 0 || *depth > 300 ||
                reading_.nodes.empty()) {
                continue;
            }
            // The distance is measured in pixels, so the reach does not depend on the scale. On a
            // tie the earlier node wins.
            const Node* nearest = nullptr;
            double best = std::numeric_limits<double>::infinity();
            for (const auto& node : reading_.nodes) {
                const double d = std::hypot(node.x - label.x, node.y - label.y);
                if (d < best) {
                    best = d;
                    nearest = &node;
                }
            }
            if (nearest == nullptr || !(best <= DEPTH_RADIUS_PX)) {
                continue;
            }
            // The lookup cannot fail because run made a station for every node. If two labels are
            // nearest to the same node, the later one replaces the earlier. A station split from
            // the node keeps its unknown depth.
            auto& s = stations_[index_.at(nearest->id)];
            s.depthM = tenth(*depth);
            s.depthKnown = true;
        }
    }

    Pt positionOf(const std::string& id) const {
        const auto& s = stations_[index_.at(id)];
        return {s.x.value_or(0), s.y.value_or(0)};
    }

    // Puts each arrow on the nearest leg, at an end if close enough, otherwise at a new station
    // that splits the leg. Later arrows search the legs as already split.
    void arrows() {
        for (std::size_t i = 0; i < reading_.arrows.size(); ++i) {
            const Arrow& arrow = reading_.arrows[i];
            // Written as a negated comparison so that a confidence of NaN is skipped as well.
            if (!(arrow.conf >= VizuRoutePlans::CONF_MIN) || legs_.empty()) {
                continue;
            }
            const Pt p = metres(arrow.x, arrow.y);
            // Legs are in metres here, so the pixel radius is scaled: 30 pixels at 0.1 m per pixel
            // reach 3 m.
            double best = ARROW_RADIUS_PX * mPerPx_;
            std::optional<std::size_t> candidate;
            double bestT = 0;
            for (std::size_t k = 0; k < legs_.size(); ++k) {
                const Pt a = positionOf(legs_[k].from);
                const Pt b = positionOf(legs_[k].to);
                const double dx = b.first - a.first;
                const double dy = b.second - a.second;
                const double len2 = dx * dx + dy * dy;
                // Share of the way along the leg at which it is nearest to the arrow. For a leg
                // from (0, 0) to (10, 0) and an arrow at (4, 1), t is 40 / 100 = 0.4 and the
                // distance is 1. A leg without length uses its start, which avoids dividing by
                // zero.
                double t = len2 < 1e-12
                               ? 0
                               : ((p.first - a.first) * dx + (p.second - a.second) * dy) / len2;
                t = std::clamp(t, 0.0, 1.0);
                const double d =
                    std::hypot(p.first - (a.first + t * dx), p.second - (a.second + t * dy));
                // The small margin keeps the earlier leg when two are equally near, as at a shared
                // station, instead of letting rounding noise decide.
                if (d < best - 1e-9) {
                    best = d;
                    candidate = k;
                    bestT = t;
                }
            }
            if (!candidate) {
                continue;
            }
            const VizuLeg leg = legs_[*candidate];
            const Pt a = positionOf(leg.from);
            const Pt b = positionOf(leg.to);
            const double dx = b.first - a.first;
            const double dy = b.second - a.second;
            const double length = std::hypot(dx, dy);
            std::string anchor;
            // Using an existing end avoids tiny legs. On a leg so short that both ends qualify,
            // the start wins.
            if (bestT * length <= VizuRoutePlans::SNAP_M) {
                anchor = leg.from;
            } else if (length * (1 - bestT) <= VizuRoutePlans::SNAP_M) {
                anchor = leg.to;
            } else {
                if (stations_.size() >= maxStations) {
                    throw InvalidReading("route path is too complex");
                }
                anchor = freshId("arrow" + std::to_string(i));
                appendStation(anchor, {tenth(a.first + dx * bestT), tenth(a.second + dy * bestT)});
                VizuLeg first = leg;
                first.to = anchor;
                // The stored length is shared out by t instead of measured again: 10 m at t 0.4
                // gives 4 and 6. Each half is rounded, so their sum may differ from the whole by a
                // tenth.
                first.lengthM = tenth(bestT * leg.lengthM);
                first.side.reset();
                VizuLeg second = leg;
                second.from = anchor;
                second.lengthM = tenth((1 - bestT) * leg.lengthM);
                second.side.reset();
                // The halves take the place of the old leg, one after the other, so the legs of an
                // edge stay in order from `a` to `b`.
                legs_[*candidate] = std::move(first);
                legs_.insert(legs_.begin() + static_cast<std::ptrdiff_t>(*candidate) + 1,
                             std::move(second));
            }
            VizuFeature mark{VizuFeatureKind::arrow};
            // An unknown target is dropped, but the arrow itself is still marked.
            if (arrow.toward && index_.contains(*arrow.toward)) {
                mark.towardId = arrow.toward;
            }
            withFeature(anchor, std::move(mark));
        }
    }

    // A position is given only when both coordinates are present. These questions always come out
    // unanswered, since the fixes have no entry for them.
    void readerQuestions() {
        for (std::size_t i = 0; i < reading_.questions.size(); ++i) {
            const Ask& ask = reading_.questions[i];
            std::optional<double> x;
            std::optional<double> y;
            if (ask.x && ask.y) {
                const Pt at = metres(*ask.x, *ask.y);
                x = at.first;
                y = at.second;
            }
            questions_.push_back(question("reader:" + std::to_string(i), "reader", x, y,
                                          firstGraphemes(ask.text, readerTextChars), ask.conf,
                                          {"OPT_ACCEPT", "OPT_FIX"}, true, false));
        }
        if (!reading_.lineDrawn) {
            questions_.push_back(question("noline", "noLine", std::nullopt, std::nullopt,
                                          VizuRouteText::text("Q_NO_LINE"), 0, {"OPT_ACCEPT"},
                                          false, false));
        }
    }

    const Reading& reading_;
    double mPerPx_;
    const Fixes& fix_;
    // Points into the reading's node list, which must not change during the conversion.
    std::unordered_map<std::string, const Node*> nodes_;
    // Every station id given out so far, the nodes' own included; freshId tests against it.
    std::unordered_set<std::string> used_;
    std::unordered_map<std::string, std::vector<std::string>> linesAt_;
    // Node id, then the line's place in linesAt_, to the id of the split station.
    std::unordered_map<std::string, std::unordered_map<std::size_t, std::string>> split_;
    std::unordered_map<std::string, std::size_t> index_;
    std::vector<VizuStation> stations_;
    std::vector<VizuLeg> legs_;
    std::vector<VizuRoutePlans::Question> questions_;
};

} // namespace

// Starts with the chord between the ends, keeps the point farthest from it if it lies beyond the
// tolerance, and repeats on both sides of that point. For (0, 0), (5, 3), (10, 0) the middle is 3
// pixels off and stays; at (5, 1) it would go. An explicit stack avoids deep recursion on long
// strokes.
std::vector<Pt> simplify(const std::vector<Pt>& pts) {
    if (pts.size() < 3) {
        return pts;
    }
    std::vector<char> kept(pts.size(), 0);
    kept.front() = 1;
    kept.back() = 1;
    std::size_t keptCount = 2;
    std::vector<std::pair<std::size_t, std::size_t>> stack{{0, pts.size() - 1}};
    while (!stack.empty() && keptCount <= maxSimplified) {
        // Copied, not bound by reference, because the entry is gone after pop_back.
        const auto [s, e] = stack.back();
        stack.pop_back();
        const double dx = pts[e].first - pts[s].first;
        const double dy = pts[e].second - pts[s].second;
        const double len2 = dx * dx + dy * dy;
        // Starting at the tolerance with a strict comparison below means a point exactly 2 pixels
        // away is dropped.
        double far = SIMPLIFY_PX;
        std::optional<std::size_t> chosen;
        for (std::size_t i = s + 1; i < e; ++i) {
            double t =
                len2 < 1e-18
                    ? 0
                    : ((pts[i].first - pts[s].first) * dx + (pts[i].second - pts[s].second) * dy) /
                          len2;
            // Limits the distance to the chord itself, not its endless extension, so a stroke that
            // runs past an end and turns back keeps its turning point if that lies beyond the
            // tolerance.
            t = std::clamp(t, 0.0, 1.0);
            const double d = std::hypot(pts[i].first - (pts[s].first + t * dx),
                                        pts[i].second - (pts[s].second + t * dy));
            if (d > far) {
                far = d;
                chosen = i;
            }
        }
        if (chosen) {
            kept[*chosen] = 1;
            ++keptCount;
            stack.emplace_back(s, *chosen);
            stack.emplace_back(*chosen, e);
        }
    }
    std::vector<Pt> out;
    out.reserve(keptCount);
    // Points are kept in whatever order the stack finds them, so collecting by index restores the
    // order along the stroke.
    for (std::size_t i = 0; i < pts.size(); ++i) {
        if (kept[i] != 0) {
            out.push_back(pts[i]);
        }
    }
    return out;
}

Network network(const Reading& reading, double mPerPx, const Fixes& fix, std::string_view name) {
    return Conversion(reading, mPerPx, fix).run(name);
}

} // namespace ostrakel::VizuRouteRead
