// What the conflict screen says of a record changed on both sides: its name and the fields that
// differ, each value written for a person in the current unit system.
#pragma once

#include "ostrakel/sync/sync_conflict.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel::SyncConflictText {

/// Longest value text, in characters; a longer one ends in "…".
inline constexpr std::size_t valueCharacters = 200;

/// The record's own name: the "name", "site" or "title" text of the local data, else of the
/// server's; none when neither has one.
std::optional<std::string> recordName(const SyncRecordConflict& conflict);

/// `recordName`, else the collection and the identifier joined by "/".
std::string heading(const SyncRecordConflict& conflict);

struct Difference {
    std::string path;
    std::string mine;   ///< "—" where the local side lacks the field
    std::string theirs; ///< "—" where the server's side lacks it

    friend bool operator==(const Difference&, const Difference&) = default;
};

/// One entry per field that differs (`SyncMerge::fieldChoices`), in its order.
std::vector<Difference> differences(const SyncRecordConflict& conflict);

/// The catalogue label of the field at `path` of a `collection` record, by its top member;
/// "Other details" for a field without one. Never a key.
std::string fieldLabel(std::string_view collection, std::string_view path);

/// A value as a person reads it: a text without quotes, a number in the unit its member's name
/// carries ("…M" depth, "…Bar" pressure, "…C" temperature, "…Min" minutes) converted to the
/// current unit system with tenths, a moment ("date", "…Date", "…At" in milliseconds since 1970)
/// as "YYYY-MM-DD HH:MM" UTC, anything else as compact JSON; cut to `valueCharacters`.
std::string valueText(std::string_view path, const std::optional<AnyJSON>& value);

/// `valueText`, with the forms one collection gives its own members: a plan's cylinders as
/// their gases and sizes, its equipment choice in words.
std::string valueText(std::string_view collection, std::string_view path,
                      const std::optional<AnyJSON>& value);

/// Whether either side that still holds the record has a list whose elements merge one by one
/// by their "id" (a plan's levels, a logged dive's cylinders); a record of plain fields has
/// none, and a deleted side counts for nothing.
bool mergesListsById(const SyncRecordConflict& conflict);

} // namespace ostrakel::SyncConflictText
