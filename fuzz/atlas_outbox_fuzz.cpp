// Fuzz target: the outbox file text, written again and read back.
#include "ostrakel/community/atlas_outbox.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ostrakel;
    const auto read =
        AtlasOutbox::decode(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string text = read.outbox.toText();
    const auto back = AtlasOutbox::decode(text);
    // What was kept survives a write whole; nothing written reads as damaged.
    if (back.damaged || !(back.outbox == read.outbox) || back.outbox.toText() != text) {
        std::abort();
    }
    return 0;
}
