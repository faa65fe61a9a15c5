// Fuzz target: any bytes through the FIT reader. Only `FITError` may come out, and every
// sample's depth and temperature are in the ranges the file can express.
#include "ostrakel/divefile/fit_reader.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        for (const auto& s : ostrakel::FIT::samples({data, size})) {
            if ((s.depthM && (*s.depthM < 0 || *s.depthM > 4294967.295)) ||
                (s.temperatureC && (*s.temperatureC < -128 || *s.temperatureC > 126))) {
                std::abort();
            }
        }
    } catch (const ostrakel::FITError&) {
    }
    return 0;
}
