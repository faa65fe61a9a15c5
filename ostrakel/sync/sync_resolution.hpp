// The diver's answer to a record changed on both sides, per field: every change made on one
// side only is kept, and each field changed on both takes the side chosen, or both texts.
#pragma once

#include "ostrakel/sync/sync_conflict.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ostrakel::SyncResolution {

enum class Pick { mine, theirs, both };

/// The fields the diver decides: those both sides changed differently since `base` (every
/// differing field without a base), in `SyncMerge::fieldChoices` order; arrays count whole.
/// Saved-time stamps ("savedAt", "updatedAt") are left out: the later one is kept. Empty when the
/// conflict cannot merge.
std::vector<FieldChoice> rows(const SyncRecordConflict& conflict,
                              const std::optional<AnyJSON>& base);

/// Both values are texts, so "keep both" can join them.
bool joinable(const FieldChoice& row);

/// The two texts of a joined field: mine, a blank line, theirs; one of them when the other is
/// empty or holds it already.
std::string joined(const std::string& mine, const std::string& theirs);

/// The three-way merge of both sides over `base` with each row's pick (mine where none is
/// given), stamped `stamp`. Nothing when the conflict cannot merge or the merge removes the
/// record.
std::optional<SyncItem> resolve(const SyncRecordConflict& conflict,
                                const std::optional<AnyJSON>& base,
                                const std::map<std::string, Pick>& picks, std::int64_t stamp);

/// Every row picked as `pick`.
std::map<std::string, Pick> all(const std::vector<FieldChoice>& rows, Pick pick);

} // namespace ostrakel::SyncResolution
