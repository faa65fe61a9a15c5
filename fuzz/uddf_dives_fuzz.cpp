// Fuzz target: the dives of UDDF documents, their tanks and profiles.
#include "dive_check_internal.hpp"

#include "ostrakel/divefile/xml_dive_readers.hpp"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        for (const auto& dive :
             ostrakel::DiveFileImport::uddf(std::span<const std::uint8_t>(data, size))) {
            fuzz_checks::checkDive(dive);
        }
    } catch (const ostrakel::FITError&) {
    }
    return 0;
}
