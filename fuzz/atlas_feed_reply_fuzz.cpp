// Fuzz target: feed pages, snapshots and error replies of the community atlas server.
#include "ostrakel/community/atlas_feed_apply.hpp"
#include "ostrakel/community/atlas_transport.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using namespace ostrakel;

/// A cache with a value under a key feeds are likely to name, so "prev" and "target" match.
AtlasCache base() {
    AtlasCache c{.datasetId = "atlas-main", .seq = 2};
    c.values["c#a"] = AtlasDatum{.value = 1.0, .seq = 2};
    return c;
}

void check(const AtlasCache& before, const AtlasCache& after) {
    // A page only moves forward, and the stored form of what it made reads back the same.
    if (after.seq < before.seq || after.needsResync ||
        !(AtlasSync::read(after.toText()) == after)) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const AtlasHttp reply(200, std::string(reinterpret_cast<const char*>(data), size));
    (void)reply.code();
    const AnyJSON::Object body = reply.json();
    for (const std::optional<AtlasCache>& from :
         {std::optional<AtlasCache>{}, std::optional(base())}) {
        const AtlasCache start = from.value_or(AtlasCache{});
        try {
            check(start, AtlasSync::applyBatch(from, body));
        } catch (const AtlasSync::ApplyError& e) {
            AtlasCache kept = start;
            kept.needsResync = e.code() == "conflict" || start.needsResync;
            if (!(e.cache() == kept)) {
                std::abort();
            }
        }
        try {
            const AtlasCache snap = AtlasSync::loadSnapshot(body, from);
            if (!(AtlasSync::read(snap.toText()) == snap) || snap.reverted != start.reverted) {
                std::abort();
            }
        } catch (const AtlasSync::ApplyError& e) {
            if (!(e.cache() == start)) {
                std::abort();
            }
        }
    }
    return 0;
}
