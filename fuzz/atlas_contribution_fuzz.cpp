// Fuzz target: a contribution read from outside JSON, written and read back.
#include "ostrakel/community/atlas_contribution.hpp"
#include "ostrakel/community/atlas_feed_cache.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ostrakel;
    const auto json = AtlasJ::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!json) {
        return 0;
    }
    const auto c = AtlasContribution::fromJSON(*json);
    if (!c) {
        return 0;
    }
    // Compares the two decoded values rather than the JSON, so input that is spelled differently
    // but reads the same is no failure. Refusing its own output counts as a failure as well.
    const auto again = AtlasContribution::fromJSON(c->toJSON());
    if (!again || !(*again == *c)) {
        std::abort();
    }
    return 0;
}
