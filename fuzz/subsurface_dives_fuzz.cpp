// Fuzz target: the dives of Subsurface logs, their tanks and profiles.
#include "dive_check_internal.hpp"

#include "ostrakel/divefile/xml_dive_readers.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        for (const auto& dive :
             ostrakel::DiveFileImport::subsurface(std::span<const std::uint8_t>(data, size))) {
            if (!dive.floatingTime) {
                std::abort();
            }
            fuzz_checks::checkDive(dive);
        }
    } catch (const ostrakel::FITError&) {
    }
    return 0;
}
