// The context a contribution is checked against on this machine: what the local atlas feed
// and catalogue know of the cave, the contribution's own files and today's date.
#pragma once

#include "ostrakel/community/atlas_check.hpp"
#include "ostrakel/community/atlas_contribution.hpp"
#include "ostrakel/community/atlas_feed_cache.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

class VizuAtlasCatalog;

namespace AtlasChecks {

/// "today", "currentSeq", "attachments" and, when the cave is known to the catalogue or the
/// feed, "vizu". Never throws.
AnyJSON::Object context(std::string_view vizuId, const AtlasCache& cache,
                        const VizuAtlasCatalog* catalog, const std::vector<AtlasLocalFile>& files,
                        std::string_view today);

/// The findings for a contribution whose attachments are its local files other than evidence.
std::vector<AtlasCheck> check(const AtlasContribution& contribution,
                              const std::vector<AtlasLocalFile>& files, const AtlasCache& cache,
                              const VizuAtlasCatalog* catalog, std::string_view today);

} // namespace AtlasChecks

} // namespace ostrakel
