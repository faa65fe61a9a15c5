// One dive as every dive file reader and dive computer delivers it.
#pragma once

#include "ostrakel/divefile/dc_detail.hpp"
#include "ostrakel/divefile/fit_reader.hpp"
#include "ostrakel/divefile/tank_series.hpp"
#include "ostrakel/util/date.hpp"

#include <optional>
#include <string>
#include <vector>

namespace ostrakel {

struct RecordedDive {
    Date start{};
    std::vector<FITSample> samples{};
    /// The start and the sample times are wall-clock times of the computer's current zone,
    /// because the source names no zone; they may be off by whole zone steps.
    bool floatingTime = false;
    /// The dive computer's model or name, else the program that wrote the file.
    std::optional<std::string> source{};
    /// The dive's own cylinder pressure series, read in the same pass as its samples.
    std::vector<DiveTanks::Series> tanks{};
    std::vector<std::string> gases{};
    std::optional<DcDetail> detail{};
};

} // namespace ostrakel
