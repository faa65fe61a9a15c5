// Fuzz target: the stored atlas feed cache text read back at start.
#include "ostrakel/community/atlas_feed_cache.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ostrakel::AtlasCache cache = ostrakel::AtlasSync::read(text);
    // Whatever reads writes a text that reads back to the same cache.
    if (!(ostrakel::AtlasSync::read(cache.toText()) == cache)) {
        std::abort();
    }
    return 0;
}
