// Fuzz target: tank pressure series of Subsurface XML logs.
#include "ostrakel/divefile/subsurface_tanks.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (const auto& dive :
         ostrakel::DiveTanks::subsurface(std::span<const std::uint8_t>(data, size))) {
        if (dive.size() > 3) {
            std::abort();
        }
        for (const auto& series : dive) {
            for (const auto& sample : series.samples) {
                if (!std::isfinite(sample.bar)) {
                    std::abort();
                }
            }
        }
    }
    return 0;
}
