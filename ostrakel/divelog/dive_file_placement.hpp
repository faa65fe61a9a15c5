// Dive files brought into the log without touching it: reading the chosen files into profiles,
// and deciding where each profile goes (an entry it records, a new entry, or nowhere because
// the log already holds the dive). The state applies the decisions on the main thread.
#pragma once

#include "ostrakel/divefile/recorded_dive.hpp"
#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/divelog/dive_profile.hpp"
#include "ostrakel/places/dive_site.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/util/uuid.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

namespace ostrakel::DiveFilePlacement {

/// Seconds between the samples kept of an imported profile.
inline constexpr std::int64_t profileStepS = 4;

/// One recorded dive ready to be placed.
struct ImportedDive {
    ostrakel::DiveProfile profile;
    /// From a FIT file: matched to the log by its start alone.
    bool fit = false;
    bool floatingTime = false;
    std::optional<std::string> source;
    std::vector<std::string> gases;
    /// What the file states of the dive beyond its samples.
    ostrakel::DiveFacts facts;
    /// Logged by hand: `profile` has its id and start but no samples, and only an entry is
    /// made, from the stated depth and length.
    bool handLogged = false;
    /// The file it came from, by its last path component, and its place among the file's
    /// dives from 1, so that a dive that cannot be logged is named.
    std::string file{};
    int number = 0;
};

/// Why one dive of a file that was read adds no entry.
enum class DiveProblem {
    /// Its samples give no depth profile (fewer than two depths with a time).
    noProfile,
    /// It never goes below 1 m.
    tooShallow,
    /// Logged by hand without a stated depth of 1 m or more and a length.
    notStated,
    /// Deeper than any entry may be.
    tooDeep,
    /// Longer than any entry may be.
    tooLong,
    /// Another of its figures is beyond what an entry holds.
    beyondLimits,
};

/// A dive that adds no entry: its file, its place in the file from 1 and its start.
struct FailedDive {
    std::string file;
    int number = 0;
    ostrakel::Date start{};
    DiveProblem problem = DiveProblem::noProfile;
    friend bool operator==(const FailedDive&, const FailedDive&) = default;
};

/// Why a chosen file added no dive. `notRegular` and `tooLarge` are the refusals of the rule of
/// every import before a byte is read. A file whose dives were read but none could be logged
/// is no failure of its own: each of its dives is a `FailedDive`.
enum class FileProblem {
    unreadable,
    notDiveFile,
    truncated,
    unreadableDatabase,
    notRegular,
    tooLarge,
};

/// A chosen file that added no dive, by its last path component.
struct FailedFile {
    std::string name;
    FileProblem problem = FileProblem::unreadable;
    friend bool operator==(const FailedFile&, const FailedFile&) = default;
};

struct ReadResult {
    std::vector<ImportedDive> dives;
    int found = 0;
    /// One for each of `failedFiles` and `failedDives`.
    int failures = 0;
    /// The files from which no dive was read, in the order read.
    std::vector<FailedFile> failedFiles;
    /// The dives read that cannot be logged, in the order read.
    std::vector<FailedDive> failedDives;
    /// A vendor database given directly could not be used.
    bool unreadableDatabase = false;
    bool cancelled = false;
};

/// A chosen file that is a regular file, or a symbolic link to one, of at most the dive-file
/// size cap; else false (the rule of every import, `ImportFile::examine`).
bool readable(const std::filesystem::path& path);

/// Why `readable` refuses the file; none when it is read.
std::optional<FileProblem> refusal(const std::filesystem::path& path);

/// The profile of one recorded dive, with the dive's own tank series; none (a failure) without
/// a usable profile or shallower than 1 m. A dive logged by hand needs a stated depth of 1 m
/// or more and a stated length.
std::optional<ImportedDive> imported(const ostrakel::RecordedDive& dive, bool fit);
/// Why `imported` takes no dive; none when it takes it.
std::optional<DiveProblem> refusal(const ostrakel::RecordedDive& dive);

/// Reads the files in order, each dive into `ImportedDive`; every unreadable file, empty file
/// and unusable dive counts one failure and is named with why. `progress` gets the number of files
/// done after each. Stops early, marked cancelled, once `stop` is requested.
ReadResult read(const std::vector<std::filesystem::path>& paths, std::stop_token stop,
                const std::function<void(int)>& progress = {});

/// A dive that would become an entry of its own although it likely repeats a logged one: its
/// file gives no time zone and it starts within the FIT dives' 15 minutes of a logged entry
/// (the same dive from another computer, perhaps, whose figures differ), or it has a logged
/// entry's depth and length a whole time-zone step from its start. The user keeps or drops it.
struct LikelyDuplicate {
    /// The entry to make when it is kept; it shares `profile`'s id.
    ostrakel::DiveLogEntry entry;
    /// Without samples when the file logged the dive by hand.
    ostrakel::DiveProfile profile;
    /// The logged entry it resembles (or, for a start within 15 minutes, one made by the same
    /// import).
    ostrakel::Uuid like;
};

/// What to do with the log.
struct Plan {
    /// New entries in the order they are made; each shares its profile's id.
    std::vector<ostrakel::DiveLogEntry> created;
    /// Profiles and the entries (existing or created) they belong to, in order.
    std::vector<std::pair<ostrakel::Uuid, ostrakel::DiveProfile>> attach;
    /// For a logged entry without a lowest water temperature that a profile is attached to: the
    /// dive's lowest as a new entry takes it (the file's own figure, else the samples').
    std::map<ostrakel::Uuid, double> attachLowestC;
    int createdCount = 0;
    int attachedCount = 0;
    int kept = 0;
    /// Entries that would not be valid (a sample beyond the entry's limits), one for each of
    /// `failedDives`.
    int failures = 0;
    std::vector<FailedDive> failedDives;
    /// Dives to ask about rather than add; counted in none of the above.
    std::vector<LikelyDuplicate> likely;
};

/// FIT dives first, each matched within 15 minutes of an entry's start or made an entry of its
/// own; then the other dives as a second computer's, against the log as the FIT dives left it.
/// `withProfile` names the entries that already carry a profile. A new entry takes what the
/// file states: its site (the diver's own site of that name, or else within 200 m of the
/// file's position, in the diver's own words and position), buddy and notes after the import
/// line, the cylinders' mixes, and the stated greatest and mean depths and length over the
/// samples' (a profile may cover less than the dive). A dive logged by hand becomes an entry of
/// its own unless the log holds it already. A dive that would be new but likely repeats a
/// logged one is a `LikelyDuplicate` instead.
Plan place(std::vector<ImportedDive> dives, std::vector<ostrakel::DiveLogEntry> log,
           std::set<ostrakel::Uuid> withProfile, const std::vector<ostrakel::DiveSite>& sites = {});

/// Catalogue text of the buddy line of an imported entry's notes: "Buddy: {0}".
inline constexpr TextId buddyText{19412};

} // namespace ostrakel::DiveFilePlacement
