// Choosing an atlas place for a plan: how well the atlas covers it, what the choice would
// replace in the plan, and applying the finished route with each stage's new drop point.
#include "ostrakel/cave/route/vizu_atlas_choice.hpp"

#include "ostrakel/atlas/vizu_atlas_plans.hpp"
#include "ostrakel/atlas/vizu_atlas_shared.hpp"
#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/caveplan/vizu_atlas_catalog.hpp"
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_ids_internal.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_atlas_route_apply.hpp"
#include "ostrakel/caveroute/vizu_atlas_route_compile.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/vizu_atlas_text.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace ostrakel::VizuAtlasChoice {

namespace {

using detail::lowerIdText;

void addOnce(std::vector<std::string>& list, std::string value) {
    if (std::find(list.begin(), list.end(), value) == list.end()) {
        list.push_back(std::move(value));
    }
}

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            out.append(separator);
        }
        out.append(parts[i]);
    }
    return out;
}

bool isBlankText(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    });
}

/// Drop point ids made for stages whose point now stands elsewhere; a seed always gives the
/// same id within one application, so stages dropped at one point keep sharing it.
class FreshIds {
public:
    explicit FreshIds(std::set<std::string> taken) : taken_(std::move(taken)) {}

    std::string operator()(const std::string& seed) {
        if (const auto found = memo_.find(seed); found != memo_.end()) {
            return found->second;
        }
        std::uint64_t h = 0xcbf29ce484222325ULL;
        for (const unsigned char c : "atlas-choice-drop:" + seed) {
            h ^= c;
            h *= 0x100000001b3ULL;
        }
        std::string id = format(h);
        // Bounded: the taken ids are finite, so a free one is met within their number.
        for (std::size_t tries = 0; taken_.contains(id) && tries <= taken_.size(); ++tries) {
            ++h;
            id = format(h);
        }
        memo_.emplace(seed, id);
        return id;
    }

    const std::map<std::string, std::string>& memo() const { return memo_; }

private:
    static std::string format(std::uint64_t h) {
        return fmt::format("00000000-0000-4000-c000-{:012x}", h & 0xffffffffffffULL);
    }

    std::set<std::string> taken_;
    std::map<std::string, std::string> memo_;
};

const VizuPoint* pointWithId(const std::vector<VizuPoint>& points, std::string_view id) {
    const std::string want = lowerIdText(id);
    const auto found = std::find_if(points.begin(), points.end(),
                                    [&](const VizuPoint& p) { return lowerIdText(p.id) == want; });
    return found == points.end() ? nullptr : &*found;
}

std::string cylinderLabel(const PlanInput& input, std::string_view cylinderId) {
    const std::string want = lowerIdText(cylinderId);
    for (std::size_t i = 0; i < input.cylinders.size(); ++i) {
        const auto& c = input.cylinders[i];
        if (lowerIdText(c.id.lowercaseText()) != want) {
            continue;
        }
        std::string volume = VizuFormat::one(c.volumeL, false);
        if (volume.ends_with(".0")) {
            volume.resize(volume.size() - 2);
        }
        const std::string language = I18n::language();
        if (language != "en" && !language.starts_with("zh")) {
            std::replace(volume.begin(), volume.end(), '.', ',');
        }
        return fmt::format("№{} {} {}", i + 1, c.gas.name(), volume);
    }
    return std::string(cylinderId);
}

} // namespace

std::string_view rawValue(Coverage coverage) {
    switch (coverage) {
    case Coverage::schematic:
        return "SCHEMATIC";
    case Coverage::plan:
        return "PLAN";
    case Coverage::none:
        return "NONE";
    }
    return "NONE";
}

std::string_view rawValue(Current current) {
    switch (current) {
    case Current::atlas:
        return "ATLAS";
    case Current::manual:
        return "MANUAL";
    case Current::none:
        return "NONE";
    }
    return "NONE";
}

std::string_view rawValue(Drop drop) {
    switch (drop) {
    case Drop::entry:
        return "ENTRY";
    case Drop::station:
        return "STATION";
    case Drop::onLine:
        return "ON_LINE";
    case Drop::carried:
        return "CARRIED";
    case Drop::unsetBeyond:
        return "UNSET_BEYOND";
    }
    return "CARRIED";
}

Suitability assess(const VizuAtlasRecord& record, const VizuAtlasPlans* plans,
                   std::int64_t schematics, const VizuAtlasText& atlasTable) {
    const auto view = VizuAtlas::plansView(plans, record.id);
    const std::vector<VizuAtlasPlanItem> none;
    const std::vector<VizuAtlasPlanItem>& items = view ? view->plans : none;
    const auto itemCount = static_cast<std::int64_t>(items.size());
    Suitability out;
    out.recordId = record.id;
    out.placeName = record.name;
    out.plans = itemCount;
    out.schematics = schematics;
    if (schematics >= 1) {
        out.known.push_back(text("K_SCHEMATIC", schematics));
    } else if (itemCount > 0) {
        out.known.push_back(text("K_PLANS", itemCount));
    } else {
        out.known.push_back(text("K_NOTHING"));
    }

    std::vector<std::string> names;
    for (const auto& item : items) {
        for (const auto& name : item.entrances) {
            addOnce(names, name);
        }
    }
    if (!names.empty()) {
        out.known.push_back(text("K_ENTRANCE", joined(names, ", ")));
    } else {
        out.missing.push_back(text("M_ENTRANCE"));
    }

    const std::string language = I18n::language();
    std::vector<std::string> depthLines;
    for (const auto& item : items) {
        if (item.depths.empty() || item.depths.front() == "DEPTHS_NOT_PRINTED" ||
            item.depths.front() == "DEPTHS_UNKNOWN") {
            continue;
        }
        std::string line;
        for (const auto& key : item.depths) {
            line += atlasTable.renderIn(language, key, TextArgs{});
        }
        addOnce(depthLines, std::move(line));
    }
    if (!depthLines.empty()) {
        out.known.push_back(text("K_DEPTHS_PRINTED", joined(depthLines, "; ")));
    }

    if (schematics < 1 && items.empty()) {
        out.missing.push_back(text("M_NO_PLAN"));
    }
    if (schematics < 1) {
        out.missing.push_back(text("M_CONNECTIVITY"));
    }
    out.missing.push_back(text("M_LENGTHS"));
    out.missing.push_back(text("M_DEPTHS"));

    if (std::any_of(items.begin(), items.end(), [](const VizuAtlasPlanItem& item) {
            return item.scale && !isBlankText(*item.scale);
        })) {
        out.known.push_back(text("K_SCALE_NOT_USED"));
    }
    out.coverage = schematics >= 1 ? Coverage::schematic
                   : itemCount > 0 ? Coverage::plan
                                   : Coverage::none;
    return out;
}

Suitability assess(const VizuAtlasRecord& record, const VizuAtlasPlans* plans,
                   std::int64_t schematics) {
    return assess(record, plans, schematics, VizuAtlas::bundled().table);
}

Replacing replacing(const PlanInput& input) {
    Replacing out;
    if (!input.vizu) {
        return out;
    }
    const VizuPlan& cave = *input.vizu;
    if (cave.atlasRoute) {
        const VizuAtlasRoute& route = *cave.atlasRoute;
        out.kind = Current::atlas;
        out.placeName = route.source.placeName;
        out.points = static_cast<std::int64_t>(route.sections.size());
        const auto ends = VizuAtlasRoutes::cumulative(route);
        out.lengthM = ends.empty() ? 0.0 : ends.back().value_or(0.0);
        out.incompleteDraft = !VizuAtlasRoutes::problems(route).empty();
        return out;
    }
    if (!VizuEdit::isEmptyRoute(cave)) {
        out.kind = Current::manual;
        out.points = static_cast<std::int64_t>(cave.points.size());
        out.lengthM = cave.points.empty() ? 0.0 : cave.points.back().distanceM;
    }
    return out;
}

std::string replacingText(const Replacing& r) {
    switch (r.kind) {
    case Current::atlas:
        return text("NOW_ATLAS", r.placeName.value_or(""), r.points);
    case Current::manual:
        return text("NOW_MANUAL", r.points, VizuFormat::metres(r.lengthM));
    case Current::none:
        return text("CUR_OPEN_WATER");
    }
    return text("CUR_OPEN_WATER");
}

bool needsConfirmation(const PlanInput& input) {
    if (!input.vizu) {
        return false;
    }
    return !VizuEdit::isEmptyRoute(*input.vizu) || !input.vizu->stages.empty();
}

std::optional<Applied> apply(const PlanInput& input, const VizuAtlasRoute& route) {
    if (!VizuAtlasRoutes::problems(route).empty()) {
        return std::nullopt;
    }
    const auto compiled = VizuAtlasRoutes::compile(route);
    if (!compiled) {
        return std::nullopt;
    }
    PlanInput base = VizuEdit::enable(input);
    if (!base.vizu) {
        return std::nullopt;
    }
    const VizuPlan& cave = *base.vizu;

    struct Recorded {
        VizuStage stage;
        std::optional<double> before;
    };
    std::vector<Recorded> recorded;
    recorded.reserve(cave.stages.size());
    for (const auto& stage : cave.stages) {
        std::optional<double> before;
        if (stage.dropPointId) {
            if (const VizuPoint* p = pointWithId(cave.points, *stage.dropPointId)) {
                before = p->distanceM;
            }
        }
        recorded.push_back({stage, before});
    }

    std::set<std::string> taken;
    for (const auto& p : *compiled) {
        taken.insert(lowerIdText(p.id));
    }
    for (const auto& p : cave.points) {
        taken.insert(lowerIdText(p.id));
    }
    FreshIds fresh(std::move(taken));

    std::vector<VizuStage> stages = cave.stages;
    const std::string entryId =
        cave.points.empty() ? std::string() : lowerIdText(cave.points.front().id);
    for (auto& stage : stages) {
        if (!stage.dropPointId) {
            continue;
        }
        const std::string& d = *stage.dropPointId;
        const VizuPoint* old = pointWithId(cave.points, d);
        if (!old) {
            continue;
        }
        const std::string lowered = lowerIdText(d);
        if (!cave.points.empty() && lowered == entryId) {
            stage.dropPointId = route.entryId;
            continue;
        }
        const auto near = std::find_if(compiled->begin(), compiled->end(), [&](const VizuPoint& p) {
            return p.distanceM > 0 && std::abs(p.distanceM - old->distanceM) < 1e-6;
        });
        if (near != compiled->end()) {
            stage.dropPointId = near->id;
            continue;
        }
        if (pointWithId(*compiled, d)) {
            stage.dropPointId = fresh(lowered);
        }
    }
    std::vector<VizuPoint> points = cave.points;
    for (auto& p : points) {
        if (const auto found = fresh.memo().find(lowerIdText(p.id)); found != fresh.memo().end()) {
            p.id = found->second;
        }
    }
    {
        VizuPlan& editable = base.vizu.mutate();
        editable.points = std::move(points);
        editable.stages = std::move(stages);
    }
    PlanInput result = VizuAtlasRoutes::applyTo(std::move(base), route);
    if (!result.vizu) {
        return std::nullopt;
    }
    const VizuPlan& after = *result.vizu;

    std::set<std::string> sectionIds;
    for (const auto& s : route.sections) {
        sectionIds.insert(lowerIdText(s.id));
    }
    const std::string routeEntry = lowerIdText(route.entryId);
    Applied out{result, {}};
    out.moves.reserve(recorded.size());
    for (const auto& [stage, before] : recorded) {
        const std::string cylinder = lowerIdText(stage.cylinderId);
        const auto now =
            std::find_if(after.stages.begin(), after.stages.end(),
                         [&](const VizuStage& s) { return lowerIdText(s.cylinderId) == cylinder; });
        const VizuPoint* p = nullptr;
        if (now != after.stages.end() && now->dropPointId) {
            p = pointWithId(after.points, *now->dropPointId);
        }
        StageMove move{stage.cylinderId, before,
                       p ? std::optional<double>(p->distanceM) : std::nullopt, Drop::carried};
        if (!stage.dropPointId) {
            move.how = Drop::carried;
        } else if (!p) {
            move.how = Drop::unsetBeyond;
        } else if (lowerIdText(p->id) == routeEntry) {
            move.how = Drop::entry;
        } else if (sectionIds.contains(lowerIdText(p->id))) {
            move.how = Drop::station;
        } else {
            move.how = Drop::onLine;
        }
        out.moves.push_back(std::move(move));
    }
    return out;
}

std::string describe(const PlanInput& input, const StageMove& move) {
    const std::string label = cylinderLabel(input, move.cylinderId);
    switch (move.how) {
    case Drop::entry:
        return text("S_ENTRY", label);
    case Drop::station:
        return text("S_STATION", label, VizuFormat::metres(move.afterM.value_or(0.0)));
    case Drop::onLine:
        return text("S_ON_LINE", label, VizuFormat::metres(move.afterM.value_or(0.0)));
    case Drop::carried:
        return text("S_CARRIED", label);
    case Drop::unsetBeyond:
        return text("S_BEYOND", label,
                    move.beforeM ? VizuFormat::metres(*move.beforeM) : std::string("?"));
    }
    return label;
}

const VizuAtlasText& table() {
    static const VizuAtlasText loaded = VizuAtlasText::load("dive-choice-text");
    return loaded;
}

std::string text(std::string_view key, TextArgs args) {
    return table().renderIn(I18n::language(), key, args);
}

} // namespace ostrakel::VizuAtlasChoice
