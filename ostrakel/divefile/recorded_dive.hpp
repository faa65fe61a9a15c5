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

/// What a dive file states of a dive beyond its samples; empty where it says nothing.
struct DiveFacts {
    std::string site{};
    std::optional<double> latitude{};
    std::optional<double> longitude{};
    /// The buddies' names, joined by ", ".
    std::string buddy{};
    std::string notes{};
    /// The dive's stated length, which leaves out a surface interval the samples may span.
    std::optional<double> durationS{};
    std::optional<double> maxDepthM{};
    std::optional<double> meanDepthM{};
    /// The lowest water temperature, °C: the file's own figure or its coldest sample,
    /// whichever is lower.
    std::optional<double> lowestTempC{};

    friend bool operator==(const DiveFacts&, const DiveFacts&) = default;
};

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
    /// The mixes of its cylinders, named as the log names them ("EAN32"), each once.
    std::vector<std::string> gases{};
    std::optional<DcDetail> detail{};
    DiveFacts facts{};
    /// Logged by hand: no samples, only the stated depth and length.
    bool handLogged() const { return samples.empty(); }
};

} // namespace ostrakel
