// Fuzz target: tank pressure series of UDDF documents.
#include "ostrakel/divefile/uddf_tanks.hpp"
#include "ostrakel/util/grapheme.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (const auto& dive : ostrakel::DiveTanks::uddf(std::span<const std::uint8_t>(data, size))) {
        for (const auto& series : dive) {
            if (series.name.empty() || !ostrakel::graphemesAtMost(series.name, 40)) {
                std::abort();
            }
        }
    }
    return 0;
}
