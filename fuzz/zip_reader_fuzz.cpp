// Fuzz target: ZIP listing under its caps, and the tank series of an archive's members.
#include "ostrakel/divefile/tank_file.hpp"
#include "ostrakel/divefile/zip_reader.hpp"
#include "ostrakel/divelog/dive_tanks.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    constexpr std::size_t limit = 1 << 20;
    std::size_t total = 0;
    const auto entries = ostrakel::ZipReader::files(bytes, limit);
    for (const auto& entry : entries) {
        total += entry.data.size();
    }
    if (total > limit || entries.size() > ostrakel::ZipReader::maxEntries) {
        std::abort();
    }
    for (const auto& dive : ostrakel::DiveTanks::read(bytes, "dives.zip")) {
        for (const auto& tank : ostrakel::DiveTanks::tracks(dive, 0, 1)) {
            if (!tank.isValid()) {
                std::abort();
            }
        }
    }
    return 0;
}
