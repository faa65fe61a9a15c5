// Fuzz target: dive computer ledger records read from outside JSON, and a download merged
// through a ledger and log made from them.
#include "ostrakel/divelog/dive_computer_journal.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/json_reader.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

// Reads the input as JSON and builds a ledger from the elements that decode, checking that each
// one survives being written and read again. From up to 64 of those records it makes a log and a
// matching download, then runs them all through the import. The shared key and entry id tie
// record, log entry and dive together. Input that isn't JSON ends the run early; an element that
// doesn't decode is just skipped.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ostrakel;
    nlohmann::json doc;
    try {
        doc =
            parseJson(std::string_view(reinterpret_cast<const char*>(data), size), {64, 1u << 20});
    } catch (const JsonReadError&) {
        return 0;
    }
    if (!doc.is_array()) {
        // A lone value becomes a list of one, so the loop below handles both shapes.
        doc = nlohmann::json::array({doc});
    }
    std::vector<DiveComputerRecord> ledger;
    for (const auto& element : doc) {
        try {
            auto record = fromJson(element, std::type_identity<DiveComputerRecord>{});
            const auto again =
                fromJson(nlohmann::json(toJson(record)), std::type_identity<DiveComputerRecord>{});
            if (!(again == record)) {
                std::abort();
            }
            ledger.push_back(std::move(record));
        } catch (const DecodingError&) {
        }
    }
    // Every second record's entry is in the log; every record's key comes back as a dive.
    std::vector<DiveLogEntry> log;
    DiveComputerDownload download;
    download.brand = "Brand";
    for (std::size_t i = 0; i < ledger.size() && i < 64; ++i) {
        if (i % 2 == 0) {
            DiveLogEntry entry;
            entry.id = ledger[i].entryId;
            entry.date = Date{7e8 + static_cast<double>(i) * 3600};
            entry.maxDepthM = 20;
            entry.durationMin = 40;
            log.push_back(entry);
        }
        DcDive dive;
        dive.fingerprint.assign(ledger[i].key.begin(), ledger[i].key.end());
        dive.recorded.start = Date{7e8 + static_cast<double>(i) * 3600};
        // 41 samples a minute apart, at the surface for m = 0 and m = 40 and at 20 m between,
        // which agrees with the 20 m and 40 minutes of the log entry.
        for (int m = 0; m <= 40; ++m) {
            dive.recorded.samples.push_back({Date{7e8 + static_cast<double>(i) * 3600 + m * 60},
                                             m == 0 || m == 40 ? 0.0 : 20.0, std::nullopt});
        }
        download.dives.push_back(std::move(dive));
    }
    const std::string computer = ledger.empty() ? "c" : ledger.front().computer;
    const auto imported = DiveComputerJournal::importDownload(
        download, computer, log, {}, ledger,
        {[](const std::vector<DiveComputerRecord>&) {},
         [](const std::vector<DiveLogEntry>&, const std::vector<DiveProfile>&) {}});
    // Every downloaded dive must be counted in the result, and the import may add ledger records
    // but not lose any.
    if (!imported || imported->result.total() != static_cast<int>(download.dives.size()) ||
        imported->ledger.size() < ledger.size()) {
        std::abort();
    }
    return 0;
}
