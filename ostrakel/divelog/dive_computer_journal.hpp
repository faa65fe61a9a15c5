// Downloaded dives into the log, through a ledger that remembers which entry each dive became
// or joined, so that no dive is logged twice and a lost profile is attached again.
#pragma once

#include "ostrakel/divelog/dive_computer_provider.hpp"
#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/divelog/dive_profile.hpp"
#include "ostrakel/util/uuid.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

/// One ledger row: a downloaded dive and the entry that holds it.
struct DiveComputerRecord {
    std::string key;      ///< the dive's journal key
    std::string computer; ///< the computer identifier it was downloaded under
    Uuid entryId{};
    /// This import attached the dive's profile; false when the entry was only recognised.
    bool profile = false;

    friend bool operator==(const DiveComputerRecord&, const DiveComputerRecord&) = default;
};

/// Keys "key", "computer", "entryId", "profile".
nlohmann::ordered_json toJson(const DiveComputerRecord& record);
/// All four keys required; throws `DecodingError`.
DiveComputerRecord fromJson(const nlohmann::json& json, std::type_identity<DiveComputerRecord>);

namespace DiveComputerJournal {

struct Result {
    int created = 0;
    int attached = 0; ///< profiles attached to existing entries, again ones included
    int kept = 0;     ///< dives already in the log, left as they are
    int failed = 0;   ///< no profile could be built, or it is shallower than 1 m

    int total() const { return created + attached + kept + failed; }

    friend bool operator==(const Result&, const Result&) = default;
};

struct Place {
    enum class Kind { duplicate, attach, newEntry };
    Kind kind = Kind::newEntry;
    std::size_t index = 0; ///< the entry of `duplicate` and `attach`

    friend bool operator==(const Place&, const Place&) = default;
};

/// How `importDownload` stores its result; either function throws when it fails.
struct Sink {
    std::function<void(const std::vector<DiveComputerRecord>&)> writeLedger;
    std::function<void(const std::vector<DiveLogEntry>&, const std::vector<DiveProfile>&)>
        writeData;
};

struct Imported {
    Result result;
    std::vector<DiveLogEntry> log;
    std::vector<DiveProfile> profiles;
    std::vector<DiveComputerRecord> ledger;
};

using EntryTest = std::function<bool(const DiveLogEntry&)>;

/// SHA-256 (64 lower-case hexadecimal digits) of "computer|" brand "|" serial or name.
std::string computerId(std::string_view brand, std::string_view serialOrName);
/// SHA-256 of "dive|" computer "|" the fingerprint in lower-case hexadecimal.
std::string key(std::string_view computer, std::span<const std::uint8_t> fingerprint);

/// Among the entries not owned by this computer: within 120 s, 0.5 m and 2 min a Garmin entry
/// or one with a profile is a `duplicate`, another one takes the profile (`attach`); else the
/// nearest entry within 900 s and 0.8 m or 3 % that has neither takes it; else `newEntry`.
Place place(const DiveProfile& profile, std::span<const DiveLogEntry> log, const EntryTest& own,
            const EntryTest& hasProfile);

/// The profile takes the entry's id and replaces the entry's earlier profile; the entry takes
/// the profile's mean depth and lowest temperature where it has none.
void attachProfile(DiveProfile profile, std::size_t index, std::vector<DiveLogEntry>& log,
                   std::vector<DiveProfile>& profiles, Date now = Date::now());

/// Every downloaded dive counts once in the result; each dive placed anew adds one record.
Result merge(const DiveComputerDownload& download, std::string_view computer,
             const std::function<const std::vector<DiveLogEntry>&()>& log,
             const std::function<std::size_t(DiveLogEntry)>& add, const EntryTest& hasProfile,
             const std::function<void(DiveProfile, std::size_t)>& attach,
             std::vector<DiveComputerRecord>& ledger);

/// `merge` on copies, the log then sorted newest first, and stored through the sink (the
/// ledger first). When storing fails, the data as handed in is written back and nothing is
/// given.
std::optional<Imported>
importDownload(const DiveComputerDownload& download, std::string_view computer,
               const std::vector<DiveLogEntry>& log, const std::vector<DiveProfile>& profiles,
               const std::vector<DiveComputerRecord>& ledger, const Sink& sink);

/// Stores the download and, only when that worked, remembers its newest fingerprint.
bool finish(const DiveComputerDownload& download,
            const std::function<bool(const DiveComputerDownload&)>& store,
            const std::function<void(const std::vector<std::uint8_t>&)>& remember);

} // namespace DiveComputerJournal

} // namespace ostrakel
