// Fuzz target: vendor log blobs unpacked and read as record logs and cloud rows, samples, tanks
// and computer names.
#include "ostrakel/divefile/shearwater_log.hpp"
#include "ostrakel/divefile/tank_file.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    if (const auto out = ostrakel::ShearwaterLog::unpack(bytes, 1 << 20)) {
        if (out->size() > (1u << 20)) {
            std::abort();
        }
        (void)ostrakel::ShearwaterLog::pnfTanks(*out);
        (void)ostrakel::ShearwaterLog::pnf(*out);
    }
    (void)ostrakel::ShearwaterLog::pnfTanks(bytes);
    for (const auto& sample : ostrakel::ShearwaterLog::pnf(bytes)) {
        if (sample.temperatureC && !(*sample.temperatureC >= -5 && *sample.temperatureC <= 45)) {
            std::abort();
        }
    }
    // The first byte splits the rest into a cloud header and its rows.
    if (size > 0) {
        const std::size_t cut = 1 + (size - 1) * data[0] / 256;
        (void)ostrakel::ShearwaterLog::cloudTanks(bytes.subspan(1, cut - 1), bytes.subspan(cut));
        (void)ostrakel::ShearwaterLog::cloudJson(bytes.subspan(1, cut - 1), bytes.subspan(cut));
        const std::string_view name(reinterpret_cast<const char*>(data), cut);
        if (const auto computer = ostrakel::ShearwaterLog::computerName(name)) {
            if (computer->empty() || computer->find('[') != std::string::npos) {
                std::abort();
            }
        }
    }
    (void)ostrakel::DiveTanks::shearwater("sw-pnf", bytes, std::nullopt, 0);
    (void)ostrakel::ShearwaterLog::read("sw-pnf", bytes, std::nullopt);
    return 0;
}
