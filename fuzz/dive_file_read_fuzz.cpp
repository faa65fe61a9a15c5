// Fuzz target: a picked dive file of any kind read into dives, ZIP archives of them included.
#include "dive_check_internal.hpp"

#include "ostrakel/divefile/dive_file_import.hpp"
#include "ostrakel/util/error.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The name is taken from the size, so that the seeds stay whole files.
    static constexpr std::array<std::string_view, 6> names{"dive.uddf", "dive.ssrf", "dives.zip",
                                                           "export.db", "dive.fit",  "dive.xml"};
    const auto name = names[size % names.size()];
    try {
        for (const auto& dive :
             ostrakel::DiveFileImport::read(std::span<const std::uint8_t>(data, size), name)) {
            fuzz_checks::checkDive(dive);
        }
    } catch (const ostrakel::FITError&) {
    } catch (const ostrakel::Error&) {
    }
    return 0;
}
