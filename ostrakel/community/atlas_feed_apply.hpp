// One page of the community atlas feed applied to the cache, all or nothing, and the atlas keys.
#pragma once

#include "ostrakel/community/atlas_feed_cache.hpp"

#include <set>
#include <string>
#include <string_view>

namespace ostrakel::AtlasSync {

/// The fields whose values are navigation values.
const std::set<std::string, std::less<>>& navigationFields();

/// The part of a key before its first "#" (the whole key without one).
std::string entityOf(std::string_view key);
/// The part of a key after its first "#" (empty without one).
std::string fieldOf(std::string_view key);
/// "navigation" for a key whose field is one of `navigationFields`, else "reference".
std::string classOf(std::string_view key);

/// `page` applied to `base` (the empty cache when none). Items at or below the cache's `seq`
/// are skipped. Throws `ApplyError` with "unsupported_schema", "dataset_mismatch", "gap" or
/// "unsupported_op" carrying `base` unchanged, or "conflict" carrying `base` marked
/// `needsResync`; nothing of a refused page is applied.
AtlasCache applyBatch(const std::optional<AtlasCache>& base, const AnyJSON::Object& page);

} // namespace ostrakel::AtlasSync
