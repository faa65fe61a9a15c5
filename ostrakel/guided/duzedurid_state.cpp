// Operations on the whole guided planner state: a mode's tree, the active mode, changes of one
// tree and the text form.
#include "ostrakel/guided/duzedurid.hpp"

#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/json_reader.hpp"

#include <nlohmann/json.hpp>

namespace ostrakel::Duzedurid {

namespace {

// The state nests a handful of levels (state, tree, snapshot, answers, branches, rows); far
// deeper input is refused before it is walked.
constexpr JsonLimits stateLimits{32, 16u * 1024u * 1024u};

} // namespace

ModeTree tree(const DuzeduridState& state, ProvMode mode) {
    const auto found = state.modes.find(mode);
    return found != state.modes.end() ? found->second : newTree(mode);
}

DuzeduridState selectMode(const DuzeduridState& state, ProvMode mode) {
    auto result = state;
    if (!result.modes.contains(mode)) {
        result.modes.emplace(mode, newTree(mode));
    }
    result.activeMode = mode;
    return result;
}

DuzeduridState update(const DuzeduridState& state, ProvMode mode, const TreeChange& change) {
    auto result = state;
    auto changed = change(tree(state, mode));
    if (changed.filled.contains(ProvNode::gf)) {
        result.lastGf[mode] =
            std::to_string(changed.answers.gfLow) + "/" + std::to_string(changed.answers.gfHigh);
    }
    result.modes.insert_or_assign(mode, std::move(changed));
    return result;
}

std::string encode(const DuzeduridState& state) {
    // nlohmann's plain object keeps its members sorted by name.
    const auto json = toJson(state);
    try {
        return json.dump();
    } catch (const nlohmann::json::exception& e) {
        throw EncodingError(std::string("DuzeduridState: ") + e.what());
    }
}

DuzeduridState decode(std::string_view text) {
    const auto json = parseJson(text, stateLimits);
    return fromJson(json, std::type_identity<DuzeduridState>{});
}

} // namespace ostrakel::Duzedurid
