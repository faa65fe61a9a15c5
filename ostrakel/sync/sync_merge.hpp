// The three-way merge of a record's JSON against the state both sides last agreed on.
#pragma once

#include "ostrakel/util/any_json.hpp"
#include "ostrakel/util/json_reader.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel::SyncMerge {

/// Deepest nesting that the merge, the field choices and the server fields walk into, the
/// depth to which replies are read; below it two values that differ are taken whole (a
/// conflict for the merge), so no record can exhaust the stack.
inline constexpr std::size_t maxDepth = JsonLimits{}.maxDepth;

/// How the whole record is written in conflict paths and field choices.
inline constexpr std::string_view rootPath = "<root>";

struct MergeResult {
    /// Absent when the merge removes the value.
    std::optional<AnyJSON> result;
    /// Where both sides changed a value differently ("<root>", "a.b", "list.[].x"), in the
    /// order met; the local value stands there.
    std::vector<std::string> conflicts;

    friend bool operator==(const MergeResult&, const MergeResult&) = default;
};

/// Merges `mine` (local) and `theirs` (server) against `base`. Objects merge member by
/// member, arrays with elements identified by "id" element by element (elements that only
/// one side has survive, mine's order first), anything else is taken from the side that
/// changed it. Never throws but for lack of memory.
MergeResult merge(const std::optional<AnyJSON>& base, const std::optional<AnyJSON>& mine,
                  const std::optional<AnyJSON>& theirs);

/// The identifier an array element is matched by: the "id" text lower-cased, or the "id"
/// number truncated toward zero in decimal (7 and "7" match); nothing for other elements and
/// for a number that is not finite or not within 64 bits.
std::optional<std::string> identifierKey(const AnyJSON& element);

/// `key` below `parent`: "parent.key", or the key alone at the root.
std::string memberPath(std::string_view parent, std::string_view key);

} // namespace ostrakel::SyncMerge
