// Mode trees, snapshots and the guided planner state, and their stored forms.
#include "ostrakel/guided/mode_tree.hpp"

#include "ostrakel/guided/guided_json_internal.hpp"
#include "ostrakel/util/hash.hpp"

namespace ostrakel {

namespace {

using detail::Json;
using detail::RecordReader;

// Writes edit snapshots, mode trees and the whole guided state as JSON, reads them back and hashes
// them. The state holds trees and the trees hold snapshots, so each level hands its nested records
// to the functions of the level below. Reading is strict about the fields a tree cannot do
// without, fills in defaults for others, and is lenient about a few side fields of the state. The
// hashes follow the same nesting but cover the fields in memory, including one that is not stored.
constexpr std::string_view snapshotRecord = "EditSnapshot";
constexpr std::string_view treeRecord = "ModeTree";
constexpr std::string_view stateRecord = "DuzeduridState";

// Steps are stored by name, not as the set's bits, so the stored form does not depend on bit
// positions.
Json nodesJson(const NodeSet& nodes) {
    Json list = Json::array();
    nodes.forEach([&list](ProvNode node) { list.push_back(std::string(rawValue(node))); });
    return list;
}

// One unknown or non-text step fails the whole list instead of being skipped, since a dropped step
// would silently read as not done. Repeated names collapse when inserted into the set.
NodeSet readNodes(const RecordReader& r, std::string_view key, const Json& value) {
    NodeSet nodes;
    const auto list = detail::listOf<ProvNode>(r, key, value, [](const Json& e) {
        if (!e.is_string()) {
            throw DecodingError("not a text");
        }
        const auto node = fromRawValue<ProvNode>(e.get_ref<const std::string&>());
        if (!node) {
            throw DecodingError("unknown step \"" + excerpt(e.get_ref<const std::string&>()) +
                                "\"");
        }
        return *node;
    });
    for (const auto node : list) {
        nodes.insert(node);
    }
    return nodes;
}

} // namespace

Json toJson(const EditSnapshot& snapshot) {
    Json o = Json::object();
    o["answers"] = toJson(snapshot.answers);
    o["filled"] = nodesJson(snapshot.filled);
    // An absent summary is written as an explicit null here, while a tree leaves the key out.
    o["summary"] = snapshot.summary ? toJson(*snapshot.summary) : Json(nullptr);
    return o;
}

// The tag argument carries no data; it selects the overload, because functions cannot differ by
// return type alone. The done steps are required here, whereas a tree may lack them.
EditSnapshot fromJson(const Json& json, std::type_identity<EditSnapshot>) {
    const RecordReader r(json, snapshotRecord);
    auto answers = detail::requiredRecord<TreeAnswers>(r, "answers");
    auto filled = readNodes(r, "filled", r.required("filled"));
    return {std::move(answers), filled, detail::optionalRecord<PlanSummary>(r, "summary")};
}

// The demo mark is not written, so a tree that went through this form reads back with it false.
// Absent optional parts are left out, which the reader takes as empty.
Json toJson(const ModeTree& tree) {
    Json o = Json::object();
    o["mode"] = std::string(rawValue(tree.mode));
    o["answers"] = toJson(tree.answers);
    o["filled"] = nodesJson(tree.filled);
    o["current"] = std::string(rawValue(tree.current));
    if (tree.stale) {
        o["stale"] = std::string(rawValue(*tree.stale));
    }
    if (tree.undo) {
        o["undo"] = toJson(*tree.undo);
    }
    if (tree.prev) {
        o["prev"] = toJson(*tree.prev);
    }
    if (tree.summary) {
        o["summary"] = toJson(*tree.summary);
    }
    // Only when set, so a file without it reads as before and older readers pass it by.
    if (tree.staleByUnits) {
        o["staleByUnits"] = true;
    }
    return o;
}

ModeTree fromJson(const Json& json, std::type_identity<ModeTree>) {
    const RecordReader r(json, treeRecord);
    const auto mode = r.requiredRawEnum<ProvMode>("mode");
    // Mode and answers have no default, so they must be read before the tree can exist. The
    // remaining fields start at their defaults and are overwritten below.
    ModeTree tree{mode, detail::requiredRecord<TreeAnswers>(r, "answers")};
    tree.current = r.requiredRawEnum<ProvNode>("current");
    // Without this key the tree keeps its default set, which holds only the mode step. A list that
    // is present replaces that set entirely, even when it is empty.
    if (const Json* filled = r.present("filled")) {
        tree.filled = readNodes(r, "filled", *filled);
    }
    tree.stale = r.optionalRawEnum<ProvNode>("stale");
    tree.undo = detail::optionalRecord<EditSnapshot>(r, "undo");
    tree.prev = detail::optionalRecord<EditSnapshot>(r, "prev");
    tree.summary = detail::optionalRecord<PlanSummary>(r, "summary");
    // The writer omits the flag when it is false, so absence has to mean false.
    tree.staleByUnits = r.optionalFlag("staleByUnits").value_or(false);
    return tree;
}

Json toJson(const DuzeduridState& state) {
    Json o = Json::object();
    Json modes = Json::object();
    for (const auto& [mode, tree] : state.modes) {
        modes[std::string(rawValue(mode))] = toJson(tree);
    }
    o["modes"] = std::move(modes);
    // The active mode is written even when unset, as null, while the onboarding answers and the
    // last gradient factors are left out when there are none.
    o["activeMode"] =
        state.activeMode ? Json(std::string(rawValue(*state.activeMode))) : Json(nullptr);
    o["onboardingDone"] = state.onboardingDone;
    if (state.about) {
        o["about"] = toJson(*state.about);
    }
    if (!state.lastGf.empty()) {
        Json gf = Json::object();
        for (const auto& [mode, text] : state.lastGf) {
            gf[std::string(rawValue(mode))] = text;
        }
        o["lastGf"] = std::move(gf);
    }
    return o;
}

DuzeduridState fromJson(const Json& json, std::type_identity<DuzeduridState>) {
    const RecordReader r(json, stateRecord);
    DuzeduridState state;
    // A missing key leaves the state without trees, but a value of the wrong shape is an error and
    // not treated as empty.
    if (const Json* modes = r.present("modes")) {
        if (!modes->is_object()) {
            r.fail("modes", "not an object");
        }
        // Members of other names are dropped unread: a later mode must not fail this reader.
        for (const auto mode : allCases<ProvMode>()) {
            const auto found = modes->find(rawValue(mode));
            if (found == modes->end()) {
                continue;
            }
            // The added path puts the mode's name in front of an error from inside the tree, so a
            // fault in one of several trees can be located. Such a fault fails the whole state.
            state.modes.emplace(
                mode,
                detail::withPath(stateRecord, "modes." + std::string(rawValue(mode)), std::nullopt,
                                 [&] { return fromJson(*found, std::type_identity<ModeTree>{}); }));
        }
    }
    state.activeMode = r.optionalRawEnum<ProvMode>("activeMode");
    state.onboardingDone = r.optionalFlag("onboardingDone").value_or(false);
    state.about = detail::tolerantRecord<OnboardingAnswers>(r, "about");
    if (const Json* gf = r.present("lastGf"); gf != nullptr && gf->is_object()) {
        // All values are checked before any is taken, so the texts are kept or dropped together:
        // one text beside one number yields nothing. This also keeps the text conversion below
        // from throwing.
        const bool allTexts =
            std::all_of(gf->begin(), gf->end(), [](const Json& v) { return v.is_string(); });
        if (allTexts) {
            for (const auto& [name, value] : gf->items()) {
                // A name that is no known mode is skipped by itself, and the other entries are
                // still taken.
                if (const auto mode = fromRawValue<ProvMode>(name)) {
                    state.lastGf[*mode] = value.get<std::string>();
                }
            }
        }
    }
    return state;
}

} // namespace ostrakel

using ostrakel::hashCombine;
using ostrakel::hashOptional;

// Hashes the same fields that equality compares, so equal snapshots have equal hashes. Keep the
// two in step when a field is added.
std::size_t
std::hash<ostrakel::EditSnapshot>::operator()(const ostrakel::EditSnapshot& s) const noexcept {
    std::size_t seed = std::hash<ostrakel::TreeAnswers>{}(s.answers);
    hashCombine(seed, s.filled.bits());
    hashOptional(seed, s.summary);
    return seed;
}

std::size_t std::hash<ostrakel::ModeTree>::operator()(const ostrakel::ModeTree& t) const noexcept {
    using ostrakel::rawValue;
    std::size_t seed = std::hash<std::string_view>{}(rawValue(t.mode));
    hashCombine(seed, std::hash<ostrakel::TreeAnswers>{}(t.answers));
    hashCombine(seed, t.filled.bits());
    hashCombine(seed, std::hash<std::string_view>{}(rawValue(t.current)));
    // Adding one separates a present step whose hash is 0 from no step at all. Only the largest
    // hash wraps round to 0, which costs a collision and not correctness.
    hashCombine(seed, t.stale ? 1u + std::hash<std::string_view>{}(rawValue(*t.stale)) : 0u);
    hashOptional(seed, t.undo);
    hashOptional(seed, t.prev);
    hashOptional(seed, t.summary);
    hashCombine(seed, t.staleByUnits ? 1u : 0u);
    // Equality compares the demo mark, so it is hashed although it is not stored.
    hashCombine(seed, t.demo ? 1u : 0u);
    return seed;
}

std::size_t
std::hash<ostrakel::DuzeduridState>::operator()(const ostrakel::DuzeduridState& s) const noexcept {
    using ostrakel::rawValue;
    // Starting from the number of trees sets apart states whose mode lists differ in length. The
    // map iterates in key order, so the order in which trees were inserted does not change the
    // hash.
    std::size_t seed = s.modes.size();
    for (const auto& [mode, tree] : s.modes) {
        hashCombine(seed, std::hash<std::string_view>{}(rawValue(mode)));
        hashCombine(seed, std::hash<ostrakel::ModeTree>{}(tree));
    }
    hashCombine(seed,
                s.activeMode ? 1u + std::hash<std::string_view>{}(rawValue(*s.activeMode)) : 0u);
    hashCombine(seed, s.onboardingDone ? 1u : 0u);
    hashOptional(seed, s.about);
    // The mode is mixed in together with its text, so the same factors answered for different
    // modes feed different values into the hash.
    for (const auto& [mode, text] : s.lastGf) {
        hashCombine(seed, std::hash<std::string_view>{}(rawValue(mode)));
        hashCombine(seed, std::hash<std::string>{}(text));
    }
    return seed;
}
