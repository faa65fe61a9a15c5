// Dispatch of a dive file to its tank pressure reader.
#include "ostrakel/divefile/tank_file.hpp"

#include "ostrakel/divefile/dive_file_format.hpp"
#include "ostrakel/divefile/fit_tanks.hpp"
#include "ostrakel/divefile/shearwater_log.hpp"
#include "ostrakel/divefile/subsurface_tanks.hpp"
#include "ostrakel/divefile/tank_time_internal.hpp"
#include "ostrakel/divefile/uddf_tanks.hpp"
#include "ostrakel/divefile/zip_reader.hpp"

namespace ostrakel::DiveTanks {

// Calls itself for the members of an archive, passing their own data and names. Skipping nested
// archives keeps that to one further call deep, and members of unknown format add no dives.
std::vector<std::vector<Series>> read(std::span<const std::uint8_t> data,
                                      std::string_view fileName) {
    const auto format = DiveFileImport::format(data, fileName);
    if (!format) {
        return {};
    }
    switch (*format) {
    case DiveFileImport::Format::fit:
        // The list is wrapped as one dive, so a FIT file without pressures still fills its place
        // in the result.
        return {fit(data)};
    case DiveFileImport::Format::uddf:
        return uddf(data);
    case DiveFileImport::Format::subsurface:
        return subsurface(data);
    case DiveFileImport::Format::zip: {
        std::vector<std::vector<Series>> dives;
        for (const auto& entry : ZipReader::files(data, archiveLimit)) {
            // Archives inside an archive are not opened: that bounds the work to one level.
            if (DiveFileImport::format(entry.data, entry.name) == DiveFileImport::Format::zip) {
                continue;
            }
            for (auto& dive : read(entry.data, entry.name)) {
                dives.push_back(std::move(dive));
            }
        }
        return dives;
    }
    }
    // Reached for a format with no case above.
    return {};
}

std::vector<Series> shearwater(std::optional<std::string_view> format,
                               std::optional<std::span<const std::uint8_t>> blob1,
                               std::optional<std::span<const std::uint8_t>> blob2,
                               std::int64_t start) {
    return fromLog(ShearwaterLog::tanks(format, blob1, blob2), start);
}

std::vector<Series> fromLog(const std::vector<ShearwaterLog::Tank>& tanks, std::int64_t start) {
    std::vector<Series> out;
    for (const auto& tank : tanks) {
        Series series{tank.name, {}};
        for (const auto& sample : tank.samples) {
            // Seconds count from the start of the dive: with start 1000000, a sample at 2.5 s
            // lands at 1002500.
            if (const auto ms = detail::sampleMs(start, sample.seconds)) {
                series.samples.push_back({*ms, sample.bar});
            }
        }
        // Added even when no sample's time fitted, so the series match the tanks one for one and
        // in order.
        out.push_back(std::move(series));
    }
    return out;
}

} // namespace ostrakel::DiveTanks
