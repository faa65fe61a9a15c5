// The guided planner file's records, text form, loading and saving, and the takeover of the
// older plan files.
#include "ostrakel/guided/duzedurid_store.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/deco/plan_validation.hpp"
#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_edit.hpp"
#include "ostrakel/guided/guided_json_internal.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/store/json_file_store.hpp"
#include "ostrakel/util/error.hpp"
#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/json_reader.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <set>

namespace ostrakel {

using detail::Json;
using detail::RecordReader;

namespace {

// Converts the guided planner's file to and from JSON, loads and saves it through the file store,
// and takes over plans and drafts kept in older files. loadMigrating drives the takeover: it reads
// the stored file, the saved plans and, before the first migration, the drafts, then passes them
// to migrate. That seeds missing mode trees once, guarded by a flag in the file, and ends in
// reconcile, which lists saved plans that have no record yet. The result is written back only when
// it differs from what was stored. Plan identifiers are matched in lower case.
constexpr std::string_view metaRecord = "PlanMeta";
constexpr std::string_view fileRecord = "DuzeduridFile";

// The file nests the state's levels below two of its own; far deeper input is refused.
constexpr JsonLimits fileLimits{40, 64u * 1024u * 1024u};

} // namespace

Json toJson(const PlanMeta& m) {
    Json o = Json::object();
    o["planId"] = m.planId;
    o["planMode"] = std::string(rawValue(m.planMode));
    o["version"] = m.version;
    o["rootId"] = m.rootId;
    o["fromId"] = detail::nullable(m.fromId);
    o["savedAt"] = m.savedAt;
    return o;
}

// A record without its plan identifier or mode is refused, while a missing version reads as 1 and
// a missing save time as 0.
PlanMeta fromJson(const Json& json, std::type_identity<PlanMeta>) {
    const RecordReader r(json, metaRecord);
    auto planId = r.requiredText("planId");
    const auto mode = r.requiredRawEnum<ProvMode>("planMode");
    const auto version = r.optionalInteger("version");
    auto rootId = r.optionalText("rootId");
    auto fromId = r.optionalText("fromId");
    const auto savedAt = r.optionalInteger("savedAt");
    return PlanMeta(std::move(planId), mode, version.value_or(1), std::move(rootId),
                    std::move(fromId), savedAt.value_or(0));
}

Json toJson(const DuzeduridFile& f) {
    Json o = Json::object();
    o["schema"] = f.schema;
    o["state"] = toJson(f.state);
    Json plans = Json::array();
    for (const auto& meta : f.plans) {
        plans.push_back(toJson(meta));
    }
    o["plans"] = std::move(plans);
    o["migrated164"] = f.migrated164;
    return o;
}

// Absent members keep the defaults of a new DuzeduridFile, so a file with fewer members still
// loads; a plans member that is not a list is refused.
DuzeduridFile fromJson(const Json& json, std::type_identity<DuzeduridFile>) {
    const RecordReader r(json, fileRecord);
    DuzeduridFile f;
    if (const auto schema = r.optionalInteger("schema")) {
        f.schema = *schema;
    }
    if (const Json* state = r.present("state")) {
        f.state = fromJson(*state, std::type_identity<DuzeduridState>{});
    }
    if (const Json* plans = r.present("plans")) {
        if (!plans->is_array()) {
            r.fail("plans", "not a list");
        }
        f.plans.reserve(plans->size());
        for (const auto& element : *plans) {
            f.plans.push_back(fromJson(element, std::type_identity<PlanMeta>{}));
        }
    }
    if (const auto migrated = r.optionalFlag("migrated164")) {
        f.migrated164 = *migrated;
    }
    return f;
}

DuzeduridFile RecordCoding<DuzeduridFile>::decode(const nlohmann::json& json) {
    return fromJson(json, std::type_identity<DuzeduridFile>{});
}

void RecordCoding<DuzeduridFile>::encode(const DuzeduridFile& value, nlohmann::json& out) {
    out = toJson(value);
}

DuzeduridMarks RecordCoding<DuzeduridMarks>::decode(const nlohmann::json& json) {
    return fromJson(json, std::type_identity<DuzeduridMarks>{});
}

void RecordCoding<DuzeduridMarks>::encode(const DuzeduridMarks& marks, nlohmann::json& out) {
    out = toJson(marks);
}

namespace DuzeduridStore {

std::string key(const Uuid& id) {
    return id.lowercaseText();
}

// Folds ASCII letters only and ignores the locale, so "A1-Ff" becomes "a1-ff" and bytes of other
// characters stay as they are.
std::string lowered(std::string_view id) {
    std::string out(id);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

// Same folding as lowered, without building strings. The sizes must be compared first, because
// std::equal reads as many characters from b as a has.
bool sameId(std::string_view a, std::string_view b) {
    const auto low = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return low(x) == low(y); });
}

// When the date gives no rounded value, the result saturates by sign, so positive infinity becomes
// the largest integer; not-a-number becomes 0.
std::int64_t millis(Date date) {
    if (const auto ms = date.roundedMillisecondsSince1970()) {
        return *ms;
    }
    const double seconds = date.secondsSince1970();
    if (std::isnan(seconds)) {
        return 0;
    }
    return seconds > 0 ? std::numeric_limits<std::int64_t>::max()
                       : std::numeric_limits<std::int64_t>::min();
}

std::string encode(const DuzeduridFile& value) {
    std::string text;
    try {
        text = toJson(value).dump();
    } catch (const nlohmann::json::exception& e) {
        // The dump throws on text that is not valid UTF-8; callers see that as an EncodingError.
        throw EncodingError(std::string(fileRecord) + ": " + e.what());
    }
    // A slash occurs in JSON text only inside strings.
    std::string out;
    // One extra byte is reserved for each slash, so the loop below does not reallocate. "a/b" is
    // written as "a\/b", which a JSON reader turns back into "a/b".
    out.reserve(text.size() + static_cast<std::size_t>(std::count(text.begin(), text.end(), '/')));
    for (const char c : text) {
        if (c == '/') {
            out += '\\';
        }
        out += c;
    }
    return out;
}

DuzeduridFile decode(std::string_view text) {
    return fromJson(parseJson(text, fileLimits), std::type_identity<DuzeduridFile>{});
}

std::optional<DuzeduridFile> load(JSONFileStore& store) {
    return store.load<DuzeduridFile>(file);
}

void save(const DuzeduridFile& value, JSONFileStore& store) {
    store.save(value, file);
}

// The cave test comes first, so a cave plan dived on a rebreather is still a cave plan. The
// recreational mode is never returned.
ProvMode modeOf(const PlanInput& plan) {
    if (plan.vizu) {
        return ProvMode::vizu;
    }
    return plan.isCCR() ? ProvMode::ccrTech : ProvMode::ocTech;
}

// The depth is that of the deepest level, the first one on a tie. Levels of 30 m for 10 min and 45
// m for 15 min give 45 m and 15 min, but 45 m and 25 min in a cave plan, where the durations are
// summed.
std::optional<std::pair<double, double>> depthTime(const PlanInput& plan) {
    if (plan.levels.empty()) {
        return std::nullopt;
    }
    const DiveLevel* deepest = &plan.levels.front();
    double total = 0;
    for (const auto& level : plan.levels) {
        if (level.depthM > deepest->depthM) {
            deepest = &level;
        }
        total += level.durationMin;
    }
    const double depth = deepest->depthM;
    const double time = plan.vizu ? total : deepest->durationMin;
    // This also catches a not-a-number depth in the first level: no comparison with it is true, so
    // the loop never replaces it.
    if (!std::isfinite(depth) || !std::isfinite(time) || depth <= 0 || time <= 0) {
        return std::nullopt;
    }
    return std::pair{depth, time};
}

// Adds records and never removes or alters one: an entry whose plan is no longer among the plans
// stays listed.
DuzeduridFile reconcile(const DuzeduridFile& f, const std::vector<PlanInput>& plans) {
    std::set<std::string, std::less<>> known;
    for (const auto& meta : f.plans) {
        known.insert(lowered(meta.planId));
    }
    std::vector<PlanMeta> added;
    for (const auto& plan : plans) {
        auto id = key(plan.id);
        if (!known.contains(id)) {
            // A plan found without a record starts its own line: version 1, itself as root and no
            // predecessor.
            added.emplace_back(id, modeOf(plan), 1, id, std::nullopt, millis(plan.savedAt));
        }
    }
    if (added.empty()) {
        return f;
    }
    auto result = f;
    result.plans.insert(result.plans.end(), std::make_move_iterator(added.begin()),
                        std::make_move_iterator(added.end()));
    return result;
}

namespace {

// The pointers lead into the given vector, so the list is usable only while that vector lives
// unchanged. The stable sort keeps the given order for equal save times.
std::vector<const PlanInput*> newestFirst(const std::vector<PlanInput>& plans, ProvMode mode) {
    std::vector<const PlanInput*> list;
    for (const auto& plan : plans) {
        if (modeOf(plan) == mode) {
            list.push_back(&plan);
        }
    }
    std::stable_sort(list.begin(), list.end(), [](const PlanInput* a, const PlanInput* b) {
        return a->savedAt > b->savedAt;
    });
    return list;
}

// The recreational mode is seeded from the separate seed alone, since modeOf assigns no plan to
// it.
std::optional<std::pair<double, double>> seedOf(ProvMode mode, const std::vector<PlanInput>& plans,
                                                const std::vector<PlanInput>& drafts,
                                                const std::optional<RecSeed>& rec) {
    if (mode == ProvMode::rec) {
        if (rec && std::isfinite(rec->depthM) && std::isfinite(rec->durationMin) &&
            rec->depthM > 0 && rec->durationMin > 0) {
            return std::pair{rec->depthM, rec->durationMin};
        }
        return std::nullopt;
    }
    // Drafts go before saved plans even when a saved plan is newer. Within each list the newest
    // plan with a usable depth and time wins, so an empty newest draft does not block an older
    // one.
    for (const auto* list : {&drafts, &plans}) {
        for (const PlanInput* plan : newestFirst(*list, mode)) {
            if (auto seed = depthTime(*plan)) {
                return seed;
            }
        }
    }
    return std::nullopt;
}

} // namespace

// Once the flag is set, the drafts and the recreational seed are ignored and only reconcile runs.
DuzeduridFile migrate(const std::optional<DuzeduridFile>& stored,
                      const std::vector<PlanInput>& plans, const std::vector<PlanInput>& drafts,
                      const std::optional<RecSeed>& rec) {
    DuzeduridFile result = stored.value_or(DuzeduridFile{});
    if (result.migrated164) {
        return reconcile(result, plans);
    }
    auto& state = result.state;
    for (const ProvMode mode :
         {ProvMode::rec, ProvMode::ocTech, ProvMode::ccrTech, ProvMode::vizu}) {
        // A tree the user already has is left alone, whatever the older files hold.
        if (state.modes.contains(mode)) {
            continue;
        }
        const auto seed = seedOf(mode, plans, drafts, rec);
        // Without a seed the mode gets no entry; Duzedurid::tree supplies a new tree when it is
        // asked for.
        if (!seed) {
            continue;
        }
        ModeTree tree = Duzedurid::newTree(mode);
        tree.answers.depth = seed->first;
        tree.answers.time = seed->second;
        if (mode == ProvMode::vizu) {
            // The circuit comes from the newest cave plan of both lists taken together, not from
            // the plan that gave the seed. Drafts are visited first and the comparison is strict,
            // so a draft wins a tie.
            const PlanInput* newest = nullptr;
            for (const auto* list : {&drafts, &plans}) {
                for (const auto& plan : *list) {
                    if (plan.vizu && (newest == nullptr || plan.savedAt > newest->savedAt)) {
                        newest = &plan;
                    }
                }
            }
            if (newest != nullptr && newest->isCCR()) {
                tree.answers.circuit = ProvCircuit::ccr;
            }
        }
        state.modes.emplace(mode, std::move(tree));
    }
    // Set even when nothing was seeded, so that a mode left without a tree now is not filled from
    // older plans on a later load.
    result.migrated164 = true;
    return reconcile(result, plans);
}

std::vector<PlanInput> olderDrafts(JSONFileStore& store,
                                   const std::function<bool(const PlanInput&)>& keep) {
    std::vector<PlanInput> drafts;
    // The order counts for drafts of equal save time: newestFirst keeps it, so the earlier name is
    // tried first. A name that loads nothing is skipped.
    for (const std::string_view name : {"current.json", "draft-oc.json", "draft-ccr.json"}) {
        if (auto draft = store.load<PlanInput>(name, std::nullopt, keep)) {
            drafts.push_back(std::move(*draft));
        }
    }
    return drafts;
}

DuzeduridFile loadMigrating(JSONFileStore& store, const std::optional<RecSeed>& rec) {
    const auto existing = load(store);
    const auto plans =
        store.load<std::vector<PlanInput>>("plans.json").value_or(std::vector<PlanInput>{});
    // The drafts are read only while migrate would still use them.
    const auto drafts =
        !existing || !existing->migrated164 ? olderDrafts(store) : std::vector<PlanInput>{};
    auto result = migrate(existing, plans, drafts, rec);
    if (!existing || !(*existing == result)) {
        // A failed save does not fail the load: the caller still gets the migrated result.
        // Exceptions other than Error pass through.
        try {
            save(result, store);
        } catch (const Error&) {
            // The next load repeats the same steps with the same inputs.
        }
    }
    return result;
}

// Marks finished plans stale whose summary lacks the sacRule mark, leaving out demo trees and
// trees already stale. The stale mark set here makes a second call skip the same tree.
DuzeduridFile sacRuleStale(const DuzeduridFile& f) {
    std::optional<DuzeduridFile> result;
    for (const auto& [mode, tree] : f.state.modes) {
        if (tree.stale || tree.demo || !tree.filled.contains(ProvNode::plan) || !tree.summary ||
            tree.summary->sacRule) {
            continue;
        }
        // The file is copied at the first match only. The loop walks the original while the
        // changes go to the copy, which has the same modes, so the lookup below finds its entry.
        if (!result) {
            result = f;
        }
        auto& changed = result->state.modes.at(mode);
        // An undo snapshot already there is kept, so that undoing still leads back to the earlier
        // state.
        if (!changed.undo) {
            changed.undo = EditSnapshot{tree.answers, tree.filled, tree.summary};
        }
        changed.stale = ProvNode::env;
        changed.prev.reset();
    }
    return result ? std::move(*result) : f;
}

} // namespace DuzeduridStore

} // namespace ostrakel

// Equal records must hash equally, so a field that equality ignores must not be mixed in here.
std::size_t std::hash<ostrakel::PlanMeta>::operator()(const ostrakel::PlanMeta& m) const noexcept {
    std::size_t seed = std::hash<std::string>{}(m.planId);
    ostrakel::hashCombine(seed, static_cast<std::size_t>(m.planMode));
    ostrakel::hashCombine(seed, std::hash<std::int64_t>{}(m.version));
    ostrakel::hashCombine(seed, std::hash<std::string>{}(m.rootId));
    ostrakel::hashOptional(seed, m.fromId);
    ostrakel::hashCombine(seed, std::hash<std::int64_t>{}(m.savedAt));
    return seed;
}

std::size_t
std::hash<ostrakel::DuzeduridFile>::operator()(const ostrakel::DuzeduridFile& f) const noexcept {
    std::size_t seed = std::hash<std::int64_t>{}(f.schema);
    ostrakel::hashCombine(seed, std::hash<ostrakel::DuzeduridState>{}(f.state));
    // The records are mixed in one after another, so their order in the list counts towards the
    // hash.
    for (const auto& meta : f.plans) {
        ostrakel::hashCombine(seed, std::hash<ostrakel::PlanMeta>{}(meta));
    }
    ostrakel::hashCombine(seed, f.migrated164 ? 1u : 0u);
    return seed;
}
