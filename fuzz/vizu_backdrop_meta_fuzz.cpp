// Fuzz target: the calibration file stored beside a backdrop picture.
#include "ostrakel/drawing/vizu_backdrop_files.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace F = ostrakel::VizuBackdropFiles;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto meta = F::decode(text);
    if (!meta) {
        return 0;
    }
    for (double v : {meta->a, meta->b, meta->c, meta->d, meta->e, meta->f}) {
        if (!std::isfinite(v)) {
            std::abort();
        }
    }
    // What was read is written back whole and reads back the same.
    const auto again = F::decode(F::encode(*meta));
    if (!again || !(*again == *meta)) {
        std::abort();
    }
    return 0;
}
