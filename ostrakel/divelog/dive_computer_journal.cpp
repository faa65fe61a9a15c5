// The dive computer journal: keys, placing a downloaded profile, merging a download through
// the ledger and storing it.
#include "ostrakel/divelog/dive_computer_journal.hpp"

#include "ostrakel/divelog/dive_profile_import.hpp"
#include "ostrakel/util/json_record_internal.hpp"
#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/sha256.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace ostrakel {

namespace {

constexpr std::string_view recordName = "DiveComputerRecord";
constexpr std::int64_t journalStepS = 4;

// The random id is a placeholder: attachProfile overwrites it with the id of the entry that takes
// the profile.
std::optional<DiveProfile> profileOf(const RecordedDive& recorded) {
    auto profile = DiveProfile::from(recorded, Uuid::random(), journalStepS);
    if (!profile) {
        return std::nullopt;
    }
    return profile->withTanks(recorded.tanks, recorded.start.roundedMillisecondsSince1970());
}

// A dive of the first pass of merge that still needs a place. `recorded` points into the caller's
// download, so it must not outlive that call.
struct Pending {
    std::string key;
    const RecordedDive* recorded;
    DiveProfile profile;
};

} // namespace

nlohmann::ordered_json toJson(const DiveComputerRecord& record) {
    detail::RecordWriter w(recordName);
    w.text("key", record.key);
    w.text("computer", record.computer);
    w.text("entryId", record.entryId.text());
    w.flag("profile", record.profile);
    return std::move(w).take();
}

DiveComputerRecord fromJson(const nlohmann::json& json, std::type_identity<DiveComputerRecord>) {
    const detail::RecordReader r(json, recordName);
    DiveComputerRecord record;
    record.key = r.requiredText("key");
    record.computer = r.requiredText("computer");
    const auto id = Uuid::parse(r.requiredText("entryId"));
    // fail has to leave by an exception, because the id is dereferenced right after this block.
    if (!id) {
        r.fail("entryId", "not an identifier");
    }
    record.entryId = *id;
    record.profile = r.requiredFlag("profile");
    return record;
}

namespace DiveComputerJournal {

std::string computerId(std::string_view brand, std::string_view serialOrName) {
    std::string text = "computer|";
    text += brand;
    text += '|';
    text += serialOrName;
    return sha256Hex(text);
}

// Each byte gives exactly two digits, high half first, so 0x0A becomes "0a" and different
// fingerprints cannot spell the same text. Changing the prefix, separators or digit case changes
// every key, and stored ledger rows would no longer match their dives.
std::string key(std::string_view computer, std::span<const std::uint8_t> fingerprint) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text = "dive|";
    text += computer;
    text += '|';
    for (const auto byte : fingerprint) {
        text += digits[byte >> 4];
        text += digits[byte & 0x0F];
    }
    return sha256Hex(text);
}

// Two passes over the log: a strict one that can find a duplicate, then a looser one that only
// looks for an entry to take the profile. The index returned is a position in `log` and holds only
// until that list changes.
Place place(const DiveProfile& profile, std::span<const DiveLogEntry> log, const EntryTest& own,
            const EntryTest& hasProfile) {
    const double start = profile.start.secondsSince2001;
    const double depth = profile.maxDepthM();
    const double duration = profile.durationMin();
    std::optional<std::size_t> firstClose;
    for (std::size_t i = 0; i < log.size(); ++i) {
        const auto& e = log[i];
        // The limits are written as !(x <= limit) so that a NaN difference counts as too far away;
        // x > limit would let it through.
        if (own(e) || !(std::fabs(e.date.secondsSince2001 - start) <= 120) ||
            !(std::fabs(e.maxDepthM - depth) <= 0.5) ||
            !(std::fabs(e.durationMin - duration) <= 2)) {
            continue;
        }
        if (e.garminActivityId || hasProfile(e)) {
            return {Place::Kind::duplicate, i};
        }
        // The first close entry is only remembered, because a duplicate further down the log takes
        // precedence over it.
        if (!firstClose) {
            firstClose = i;
        }
    }
    if (firstClose) {
        return {Place::Kind::attach, *firstClose};
    }
    // The depth tolerance is 0.8 m until 3 % exceeds it, at about 26.7 m: a 20 m dive gets 0.8 m,
    // a 40 m dive 1.2 m.
    const double tolerance = std::max(0.8, 0.03 * depth);
    std::optional<std::size_t> nearest;
    double nearestDiff = 0;
    for (std::size_t i = 0; i < log.size(); ++i) {
        const auto& e = log[i];
        const double diff = std::fabs(e.date.secondsSince2001 - start);
        if (own(e) || e.garminActivityId || hasProfile(e) || !(diff <= 900) ||
            !(std::fabs(e.maxDepthM - depth) <= tolerance)) {
            continue;
        }
        // The strict comparison keeps the entry that comes first in the log when two are equally
        // near in time.
        if (!nearest || diff < nearestDiff) {
            nearest = i;
            nearestDiff = diff;
        }
    }
    if (nearest) {
        return {Place::Kind::attach, *nearest};
    }
    return {Place::Kind::newEntry, 0};
}

void attachProfile(DiveProfile profile, std::size_t index, std::vector<DiveLogEntry>& log,
                   std::vector<DiveProfile>& profiles, Date now) {
    // An index past the end changes nothing, neither the log nor the profiles.
    if (index >= log.size()) {
        return;
    }
    auto& entry = log[index];
    profile.id = entry.id;
    profile.updatedAt = now;
    if (!entry.avgDepthM) {
        // Rounded to a tenth of a metre: 12.36 becomes 123.6, then 124, then 12.4. A mean depth
        // the entry already has is kept.
        entry.avgDepthM = roundHalfAway(profile.averageDepthM() * 10) / 10;
    }
    if (!entry.minTempC) {
        entry.minTempC = profile.minTempC();
    }
    // A profile is tied to its entry by sharing its id, so an earlier one is replaced in place;
    // appending a second would leave two profiles for one entry.
    const auto same = std::find_if(profiles.begin(), profiles.end(),
                                   [&](const DiveProfile& p) { return p.id == profile.id; });
    if (same != profiles.end()) {
        *same = std::move(profile);
    } else {
        profiles.push_back(std::move(profile));
    }
}

// The first pass settles repeats and dives the ledger already knows, and queues the rest; the
// second finds each queued dive a place. The log is reached through a function because `add` may
// change it between dives.
Result merge(const DiveComputerDownload& download, std::string_view computer,
             const std::function<const std::vector<DiveLogEntry>&()>& log,
             const std::function<std::size_t(DiveLogEntry)>& add, const EntryTest& hasProfile,
             const std::function<void(DiveProfile, std::size_t)>& attach,
             std::vector<DiveComputerRecord>& ledger) {
    Result result;
    std::unordered_set<std::string> seen;
    std::vector<Pending> pending;
    {
        // Nothing is added to the log in this pass, so its identifiers stay where they are.
        const auto& current = log();
        std::unordered_map<Uuid, std::size_t> firstIndex;
        for (std::size_t i = 0; i < current.size(); ++i) {
            // try_emplace keeps the first position should an id occur twice in the log.
            firstIndex.try_emplace(current[i].id, i);
        }
        std::unordered_map<std::string, std::vector<std::size_t>> recordsByKey;
        for (std::size_t r = 0; r < ledger.size(); ++r) {
            recordsByKey[ledger[r].key].push_back(r);
        }
        for (const auto& dive : download.dives) {
            auto k = key(computer, dive.fingerprint);
            // A key met earlier in this same download is counted as kept, without building its
            // profile again.
            if (!seen.insert(k).second) {
                ++result.kept;
                continue;
            }
            auto profile = profileOf(dive.recorded);
            std::optional<std::pair<std::size_t, std::size_t>> known; // record, entry
            if (const auto it = recordsByKey.find(k); it != recordsByKey.end()) {
                // A key can have several rows. The first whose entry is still in the log decides;
                // if all their entries are gone, the dive is treated as new and gets a further
                // row.
                for (const auto r : it->second) {
                    if (const auto e = firstIndex.find(ledger[r].entryId); e != firstIndex.end()) {
                        known = std::pair{r, e->second};
                        break;
                    }
                }
            }
            if (known) {
                // Only a profile that was attached before and is now missing from the entry is
                // attached again. A row with `profile` false marks an entry that was merely
                // recognised, which is left as it is.
                if (ledger[known->first].profile && profile &&
                    !hasProfile(current[known->second])) {
                    attach(std::move(*profile), known->second);
                    ++result.attached;
                } else {
                    ++result.kept;
                }
                continue;
            }
            if (profile && profile->maxDepthM() >= 1) {
                pending.push_back({std::move(k), &dive.recorded, std::move(*profile)});
            } else {
                // A failed dive gets no ledger row, so it is tried afresh if it is downloaded
                // again.
                ++result.failed;
            }
        }
    }

    // Entries already tied to this computer. They are left out of the matching, so two different
    // dives of one computer do not end up in the same entry.
    std::unordered_set<Uuid> owned;
    for (const auto& record : ledger) {
        if (record.computer == computer) {
            owned.insert(record.entryId);
        }
    }
    const auto appendRecord = [&](const std::string& k, const Uuid& entryId, bool attached) {
        ledger.push_back({k, std::string(computer), entryId, attached});
        // The set grows with each row, and `own` reads it by reference, so the following dives of
        // this download see the entry as taken.
        owned.insert(entryId);
    };
    std::vector<DiveLogEntry> others;
    for (const auto& entry : log()) {
        if (!owned.contains(entry.id)) {
            others.push_back(entry);
        }
    }
    // The plan works on copies of the profiles in the order of `pending`; its results are read
    // back by that same index.
    std::vector<std::pair<DiveProfile, bool>> planned;
    planned.reserve(pending.size());
    for (const auto& p : pending) {
        planned.emplace_back(p.profile, p.recorded->floatingTime);
    }
    const auto plan = DiveProfileImport::planSecondComputer(planned, others);
    const EntryTest own = [&](const DiveLogEntry& e) { return owned.contains(e.id); };

    for (std::size_t i = 0; i < pending.size(); ++i) {
        auto& p = pending[i];
        // The twin's index points into `others`, the filtered copy, and not into the log. The row
        // is written with `profile` false because nothing was attached.
        if (const auto twin = plan.garminIndex[i]) {
            appendRecord(p.key, others[*twin].id, false);
            ++result.kept;
            continue;
        }
        // The planned shift is in milliseconds and the start in seconds, so 3600000 moves it by
        // 3600. It has to come before `place`, which compares start times.
        p.profile.start.secondsSince2001 += static_cast<double>(plan.shiftMs[i]) / 1000;
        // Fetched again for each dive, since an `add` in an earlier turn may have moved the log's
        // storage.
        const auto& current = log();
        const auto where = place(p.profile, current, own, hasProfile);
        switch (where.kind) {
        case Place::Kind::duplicate:
            appendRecord(p.key, current[where.index].id, false);
            ++result.kept;
            break;
        case Place::Kind::attach: {
            // The id is copied out before `attach` runs, because that callback may alter the log
            // behind `current`.
            const Uuid id = current[where.index].id;
            attach(std::move(p.profile), where.index);
            appendRecord(p.key, id, true);
            ++result.attached;
            break;
        }
        case Place::Kind::newEntry: {
            const auto& recorded = *p.recorded;
            auto entry = DiveProfileImport::entry(
                p.profile, recorded.source ? recorded.source : std::optional(download.brand),
                recorded.gases, recorded.detail ? recorded.detail->mode : std::nullopt);
            // The entry must be in the log before the profile can be attached to its position. The
            // row then takes the id from the log itself, so it names the entry as stored.
            const auto index = add(std::move(entry));
            attach(std::move(p.profile), index);
            appendRecord(p.key, log()[index].id, true);
            ++result.created;
            break;
        }
        }
    }
    return result;
}

std::optional<Imported>
importDownload(const DiveComputerDownload& download, std::string_view computer,
               const std::vector<DiveLogEntry>& log, const std::vector<DiveProfile>& profiles,
               const std::vector<DiveComputerRecord>& ledger, const Sink& sink) {
    // All changes go to these copies; the caller's lists stay as they were and serve for writing
    // back after a failure.
    Imported out{{}, log, profiles, ledger};
    std::unordered_set<Uuid> withProfile;
    for (const auto& p : out.profiles) {
        withProfile.insert(p.id);
    }
    out.result = merge(
        download, computer, [&]() -> const std::vector<DiveLogEntry>& { return out.log; },
        [&](DiveLogEntry entry) {
            out.log.push_back(std::move(entry));
            return out.log.size() - 1;
        },
        [&](const DiveLogEntry& e) { return withProfile.contains(e.id); },
        [&](DiveProfile profile, std::size_t index) {
            // Kept in step with attachProfile, bounds check included, so that later dives of the
            // same merge see that this entry now has a profile.
            if (index < out.log.size()) {
                withProfile.insert(out.log[index].id);
            }
            attachProfile(std::move(profile), index, out.log, out.profiles);
        },
        out.ledger);
    // Sorting waits until the merge is over, because merging works with positions in the log.
    // Entries with equal dates keep their order.
    std::stable_sort(out.log.begin(), out.log.end(),
                     [](const DiveLogEntry& a, const DiveLogEntry& b) { return a.date > b.date; });
    try {
        // If the data write fails after this one, the new rows do no harm to a repeat: those whose
        // entry is not in the log are passed over, and those whose entry lacks the attached
        // profile lead to attaching it again.
        sink.writeLedger(out.ledger);
        sink.writeData(out.log, out.profiles);
    } catch (const std::exception&) {
        try {
            sink.writeData(log, profiles);
        } catch (const std::exception&) {
            // What was handed in stays the caller's copy; nothing more can be done here.
        }
        return std::nullopt;
    }
    return out;
}

bool finish(const DiveComputerDownload& download,
            const std::function<bool(const DiveComputerDownload&)>& store,
            const std::function<void(const std::vector<std::uint8_t>&)>& remember) {
    // Remembering the fingerprint before a successful store would let the next download start past
    // dives that were never saved. Without a newest fingerprint the former resume point stays, and
    // the result is still true.
    if (!store(download)) {
        return false;
    }
    if (download.newestFingerprint) {
        remember(*download.newestFingerprint);
    }
    return true;
}

} // namespace DiveComputerJournal

} // namespace ostrakel
