// The diver's answer to a record changed on both sides, per field.
#include "ostrakel/sync/sync_resolution.hpp"

#include "ostrakel/sync/sync_merge.hpp"

#include <algorithm>
#include <set>

namespace ostrakel::SyncResolution {

namespace {

/// Members that stamp when a record was last saved: two saves settle to the later one.
bool savedStamp(std::string_view path) {
    // Only top-level members match, since `path` is the full dotted path: an "updatedAt" inside a
    // nested object stays a normal field that can become a row. The two names must match those
    // that resolve settles itself.
    return path == "savedAt" || path == "updatedAt";
}

/// `path` is `row` or lies below it.
bool within(std::string_view path, std::string_view row) {
    // The root row covers the whole record, so each path lies within it.
    if (row == SyncMerge::rootPath || path == row) {
        return true;
    }
    // The dot check keeps a longer name apart from a child: row "gas" covers "gas.o2" but not
    // "gasMix". The length test comes first so that path[row.size()] is a valid index.
    return path.size() > row.size() && path.starts_with(row) && path[row.size()] == '.';
}

/// An object holding `value` at `path` ("." between members), for `SyncMerge::applyChoices`.
AnyJSON holding(std::string_view path, AnyJSON value) {
    if (path == SyncMerge::rootPath) {
        return value;
    }
    std::vector<std::string> members;
    while (true) {
        const auto dot = path.find('.');
        // At the last member `dot` is npos, and substr then takes all that is left.
        members.emplace_back(path.substr(0, dot));
        if (dot == std::string_view::npos) {
            break;
        }
        path.remove_prefix(dot + 1);
    }
    // Wraps from the innermost member outwards. For "a.b" and the value 5 the first turn makes
    // {"b":5} and the second {"a":{"b":5}}.
    for (auto it = members.rbegin(); it != members.rend(); ++it) {
        AnyJSON::Object object;
        object.insert_or_assign(*it, std::move(value));
        value = AnyJSON(std::move(object));
    }
    return value;
}

/// The later of two saved-time stamps (numbers or ISO texts).
const AnyJSON* later(const AnyJSON* a, const AnyJSON* b) {
    // A stamp on one side only wins. With none on either side the result is null, and resolve then
    // leaves the member alone.
    if (a == nullptr || b == nullptr) {
        return a != nullptr ? a : b;
    }
    if (a->asNumber() && b->asNumber()) {
        return *a->asNumber() >= *b->asNumber() ? a : b;
    }
    // Texts are compared byte by byte, which follows time only while both are written in the same
    // ISO layout and zone.
    if (a->asString() && b->asString()) {
        return *a->asString() >= *b->asString() ? a : b;
    }
    // A number and a text cannot be ordered, so the first argument wins, which is mine in resolve.
    return a;
}

} // namespace

std::vector<FieldChoice> rows(const SyncRecordConflict& conflict,
                              const std::optional<AnyJSON>& base) {
    // Must come before `conflict.mine` is dereferenced below.
    if (!conflict.canMerge()) {
        return {};
    }
    auto choices = SyncMerge::fieldChoices(conflict.mine->data, conflict.theirs.data);
    std::erase_if(choices, [](const FieldChoice& c) { return savedStamp(c.path); });
    // Without a base nothing shows which side changed a field, so no row can be dropped.
    if (!base) {
        return choices;
    }
    const auto merged = SyncMerge::merge(base, conflict.mine->data, conflict.theirs.data);
    // Drops each row the merge settled by itself, as when one side alone changed it. A row stays
    // when a clash lies at its path or below: a clash at "gas.o2" keeps the row "gas".
    std::erase_if(choices, [&](const FieldChoice& c) {
        return std::none_of(merged.conflicts.begin(), merged.conflicts.end(),
                            [&](const std::string& path) { return within(path, c.path); });
    });
    return choices;
}

bool joinable(const FieldChoice& row) {
    return row.mine && row.theirs && row.mine->asString() && row.theirs->asString();
}

std::string joined(const std::string& mine, const std::string& theirs) {
    // Equal texts end here as well, so they are not doubled. "reef" against "deep reef" gives
    // "deep reef" whichever side holds it.
    if (theirs.empty() || mine.find(theirs) != std::string::npos) {
        return mine;
    }
    if (mine.empty() || theirs.find(mine) != std::string::npos) {
        return theirs;
    }
    return mine + "\n\n" + theirs;
}

std::optional<SyncItem> resolve(const SyncRecordConflict& conflict,
                                const std::optional<AnyJSON>& base,
                                const std::map<std::string, Pick>& picks, std::int64_t stamp) {
    if (!conflict.canMerge()) {
        return std::nullopt;
    }
    const auto& mine = *conflict.mine->data;
    const auto& theirs = *conflict.theirs.data;
    auto merged = SyncMerge::merge(base, mine, theirs);
    std::optional<AnyJSON> data = std::move(merged.result);
    // An empty merge result means the record is removed, so there is nothing to put picks on.
    if (!data) {
        return std::nullopt;
    }
    // The rows are worked out afresh from the same conflict and base, so a pick whose path is not
    // among them has no effect. Pass the base that was used to show the rows.
    for (const auto& row : rows(conflict, base)) {
        const auto pick = picks.find(row.path);
        Pick chosen = pick == picks.end() ? Pick::mine : pick->second;
        // The `both` case below dereferences both texts, so a row with a missing or non-text side
        // must fall back to mine first.
        if (chosen == Pick::both && !joinable(row)) {
            chosen = Pick::mine;
        }
        switch (chosen) {
        case Pick::mine:
            // Where the merge combined the row (an array), mine already stands at each clash.
            if (!row.mine) {
                // My side lacks the field, so the choice is applied from an empty source instead
                // of a value.
                data = SyncMerge::applyChoices(data, std::nullopt, {row.path});
            } else if (!base || std::find(merged.conflicts.begin(), merged.conflicts.end(),
                                          row.path) != merged.conflicts.end()) {
                // Written only without a base or when the row's own path clashed. For a clash
                // deeper inside the row, writing mine whole would throw away what the merge took
                // from theirs.
                data = SyncMerge::applyChoices(data, holding(row.path, *row.mine), {row.path});
            }
            break;
        case Pick::theirs:
            // The full record serves as the source here, since applyChoices is given the path to
            // take from it.
            data = SyncMerge::applyChoices(data, theirs, {row.path});
            break;
        case Pick::both:
            data = SyncMerge::applyChoices(
                data,
                holding(row.path, AnyJSON(joined(*row.mine->asString(), *row.theirs->asString()))),
                {row.path});
            break;
        }
    }
    // The picks may have left no record, or one that is not an object, and then there are no
    // members to stamp.
    if (data && data->asObject()) {
        for (const std::string_view member : {"savedAt", "updatedAt"}) {
            // rows leaves these stamps out, so no pick touches them; whatever the merge put there
            // is replaced by the later one.
            if (const AnyJSON* saved = later(mine.find(member), theirs.find(member))) {
                data->asObject()->insert_or_assign(std::string(member), *saved);
            }
        }
    }
    if (!data) {
        return std::nullopt;
    }
    return SyncItem{conflict.theirs.collection, conflict.theirs.id, std::move(*data), stamp, false};
}

std::map<std::string, Pick> all(const std::vector<FieldChoice>& rows, Pick pick) {
    std::map<std::string, Pick> out;
    // The keys are the row paths that resolve looks up.
    for (const auto& row : rows) {
        out.emplace(row.path, pick);
    }
    return out;
}

} // namespace ostrakel::SyncResolution
