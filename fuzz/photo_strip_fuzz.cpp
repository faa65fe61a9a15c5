// Fuzz target: removal of photo metadata from JPEG and PNG bytes.
#include "ostrakel/photos/exif_gps.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ostrakel;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto stripped = ExifGps::strip(bytes);
    if (ExifGps::has(bytes) != (!stripped || *stripped != bytes)) {
        std::abort();
    }
    if (!stripped) {
        return 0;
    }
    // What comes out carries no metadata to remove and is no larger than the input but for the
    // one orientation segment.
    if (stripped->size() > size + 36 || ExifGps::strip(*stripped) != stripped) {
        std::abort();
    }
    return 0;
}
