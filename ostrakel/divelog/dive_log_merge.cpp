// Folding Garmin activities into the log, and finding entries logged twice.
#include "ostrakel/divelog/dive_log_merge.hpp"

#include <openssl/evp.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace ostrakel::DiveLog {

namespace {

// Text of blanks alone comes back empty, so dedupeGarmin can treat a note or site of spaces and
// line breaks as missing.
std::string trimmed(const std::string& text) {
    constexpr std::string_view blanks = " \t\n\r\v\f";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::vector<std::string> gasNames(const std::vector<Gas>& gases) {
    std::vector<std::string> names;
    names.reserve(gases.size());
    for (const auto& g : gases) {
        names.push_back(g.name());
    }
    return names;
}

} // namespace

const Uuid& garminNamespace() {
    static const Uuid ns = *Uuid::parse("6f1c2a9e-3b7d-4c55-9a0e-2d8f4b1c7e30");
    return ns;
}

// Hashes the namespace bytes followed by the name and keeps the first 16 of SHA-1's 20 bytes. The
// result depends on the activity number alone: merge gives it to new entries and dedupeGarmin
// recomputes it to recognise them, so a changed namespace or prefix would break that match with
// entries already stored.
Uuid garminEntryID(std::int64_t activityId) {
    const auto name = "garmin:" + std::to_string(activityId);
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    const auto& ns = garminNamespace().bytes();
    // The chain stops at the first failed step, so a null context is not passed on to the digest
    // calls.
    const bool ok = ctx != nullptr && EVP_DigestInit_ex(ctx, EVP_sha1(), nullptr) == 1 &&
                    EVP_DigestUpdate(ctx, ns.data(), ns.size()) == 1 &&
                    EVP_DigestUpdate(ctx, name.data(), name.size()) == 1 &&
                    EVP_DigestFinal_ex(ctx, digest.data(), &length) == 1;
    // Freed before the check below, so the throw leaks nothing; OpenSSL accepts a null pointer
    // here.
    EVP_MD_CTX_free(ctx);
    if (!ok || length < 16) {
        throw std::runtime_error("SHA-1 unavailable");
    }
    Uuid::Bytes bytes{};
    std::copy_n(digest.begin(), 16, bytes.begin());
    // Overwrites the version and variant bits of the UUID and keeps the other hash bits: a byte 6
    // of 0xA7 becomes 0x57, a byte 8 of 0xFF becomes 0xBF.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x50);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    return Uuid(bytes);
}

MergeResult merge(std::vector<DiveLogEntry> log, const std::vector<GarminDive>& garmin,
                  const PlanSettings& defaults) {
    MergeResult out;
    for (const auto& d : garmin) {
        // An entry without an activity number has an empty optional, which equals no number, so
        // dives logged by hand are not matched. Entries appended earlier in this loop are searched
        // too: an activity listed twice is added once and then updated.
        const auto found = std::find_if(log.begin(), log.end(), [&](const DiveLogEntry& e) {
            return e.garminActivityId == d.activityId;
        });
        if (found != log.end()) {
            // The changes go into a copy so that the comparison below can tell a real update from
            // a repeat. Measured values are overwritten, while mode, suit, ballast, notes and
            // cylinders stay as the entry holds them.
            DiveLogEntry copy = *found;
            copy.date = d.start;
            copy.maxDepthM = d.maxDepthM;
            copy.durationMin = d.durationSec / 60.0;
            copy.avgDepthM = d.avgDepthM;
            copy.minTempC = d.minTempC;
            copy.garminDiveNumber = d.diveNumber;
            // Replaced only as a pair, so an activity without a full position leaves the entry's
            // own coordinates in place.
            if (d.latitude && d.longitude) {
                copy.latitude = d.latitude;
                copy.longitude = d.longitude;
            }
            // Gases and site may have been edited by the diver, so Garmin's values only fill empty
            // ones.
            if (copy.gases.empty()) {
                copy.gases = gasNames(d.gases);
            }
            if (copy.site.empty()) {
                copy.site = d.locationName.value_or(d.name);
            }
            if (!(copy == *found)) {
                *found = std::move(copy);
                ++out.updated;
            }
            continue;
        }
        DiveLogEntry entry;
        entry.id = garminEntryID(d.activityId);
        entry.date = d.start;
        entry.site = d.locationName.value_or(d.name);
        entry.latitude = d.latitude;
        entry.longitude = d.longitude;
        entry.maxDepthM = d.maxDepthM;
        entry.avgDepthM = d.avgDepthM;
        entry.minTempC = d.minTempC;
        entry.durationMin = d.durationSec / 60.0;
        entry.mode = d.isCCR() ? BreathingMode::ccr : BreathingMode::oc;
        entry.gases = gasNames(d.gases);
        // Gear defaults are set only on creation; the update branch above leaves them alone, so
        // later edits survive the next merge.
        entry.suit = defaults.suit;
        entry.wetsuitMm = defaults.wetsuitMm;
        entry.undersuitG = defaults.undersuitG;
        entry.weightsKg = defaults.weightsKg;
        entry.garminActivityId = d.activityId;
        entry.garminDiveNumber = d.diveNumber;
        log.push_back(std::move(entry));
        ++out.added;
    }
    // The cap below relies on this order: it walks from the back to meet the oldest entries first.
    std::stable_sort(log.begin(), log.end(), [](const DiveLogEntry& a, const DiveLogEntry& b) {
        return a.date.secondsSince2001 > b.date.secondsSince2001;
    });
    // Over the cap the oldest Garmin entries go: the service still holds them, while an entry
    // logged by hand or read from a file exists nowhere else.
    if (log.size() > maxEntries) {
        // With 5003 entries the three oldest Garmin ones are marked. If there are only two, both
        // go and 5001 entries remain, because the others are not touched.
        std::size_t excess = log.size() - maxEntries;
        std::vector<bool> drop(log.size(), false);
        for (std::size_t i = log.size(); i > 0 && excess > 0; --i) {
            if (log[i - 1].garminActivityId) {
                drop[i - 1] = true;
                --excess;
            }
        }
        // Closes the gaps in place and keeps the order; the index test avoids moving an entry onto
        // itself.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < log.size(); ++i) {
            if (!drop[i]) {
                if (kept != i) {
                    log[kept] = std::move(log[i]);
                }
                ++kept;
            }
        }
        log.resize(kept);
    }
    out.entries = std::move(log);
    return out;
}

DedupeResult dedupeGarmin(const std::vector<DiveLogEntry>& log, const std::set<Uuid>& profileIDs) {
    // The pointers refer into `log`, which must stay unchanged while the groups are in use.
    std::map<std::int64_t, std::vector<const DiveLogEntry*>> groups;
    for (const auto& e : log) {
        if (e.garminActivityId) {
            groups[*e.garminActivityId].push_back(&e);
        }
    }
    DedupeResult out;
    std::map<Uuid, DiveLogEntry> replacements;
    for (const auto& [activity, group] : groups) {
        if (group.size() < 2) {
            continue;
        }
        const auto canonical = garminEntryID(activity);
        // Each rule decides only when the two sides differ on it. The identifier text comes last,
        // so the choice between different identifiers does not depend on their order in the log.
        auto ranksBefore = [&](const DiveLogEntry& x, const DiveLogEntry& k) {
            const bool xp = profileIDs.contains(x.id);
            const bool kp = profileIDs.contains(k.id);
            if (xp != kp) {
                return xp;
            }
            const bool xc = x.id == canonical;
            const bool kc = k.id == canonical;
            if (xc != kc) {
                return xc;
            }
            return x.id.lowercaseText() < k.id.lowercaseText();
        };
        const DiveLogEntry* keeper = group.front();
        for (std::size_t i = 1; i < group.size(); ++i) {
            if (ranksBefore(*group[i], *keeper)) {
                keeper = group[i];
            }
        }
        // Blanks are filled in log order and tested again for each entry, so the first one with a
        // value supplies it. What the keeper already holds is not overwritten.
        DiveLogEntry m = *keeper;
        for (const auto* x : group) {
            // Passes over the keeper itself; with its identifier in `removed`, the last loop would
            // drop it too.
            if (x->id == keeper->id) {
                continue;
            }
            if (trimmed(m.notes).empty()) {
                m.notes = x->notes;
            }
            if (m.cylinders.empty()) {
                m.cylinders = x->cylinders;
            }
            if (!m.planId) {
                m.planId = x->planId;
            }
            if (trimmed(m.site).empty()) {
                m.site = x->site;
            }
            if (m.gases.empty()) {
                m.gases = x->gases;
            }
            // Both coordinates come from the same entry, so a position is not mixed from two.
            if (!m.latitude) {
                m.latitude = x->latitude;
                m.longitude = x->longitude;
            }
            if (!m.avgDepthM) {
                m.avgDepthM = x->avgDepthM;
            }
            if (!m.minTempC) {
                m.minTempC = x->minTempC;
            }
            if (!m.garminDiveNumber) {
                m.garminDiveNumber = x->garminDiveNumber;
            }
            out.removed.insert(x->id);
        }
        replacements.insert_or_assign(keeper->id, std::move(m));
    }
    if (out.removed.empty()) {
        out.entries = log;
        return out;
    }
    // Walks the original log, so the keeper stays at its own place and the order is unchanged.
    for (const auto& e : log) {
        if (out.removed.contains(e.id)) {
            continue;
        }
        const auto r = replacements.find(e.id);
        out.entries.push_back(r != replacements.end() ? r->second : e);
    }
    return out;
}

std::vector<std::pair<DiveLogEntry, DiveLogEntry>>
likelyDuplicates(const std::vector<DiveLogEntry>& log) {
    std::vector<const DiveLogEntry*> sorted;
    sorted.reserve(log.size());
    for (const auto& e : log) {
        sorted.push_back(&e);
    }
    // Ascending order keeps the time difference below from being negative and lets the inner loop
    // stop at the first entry more than 120 s later.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) {
        return a->date.secondsSince2001 < b->date.secondsSince2001;
    });
    std::vector<std::pair<DiveLogEntry, DiveLogEntry>> pairs;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        for (std::size_t j = i + 1; j < sorted.size(); ++j) {
            const auto& a = *sorted[i];
            const auto& b = *sorted[j];
            if (b.date.secondsSince2001 - a.date.secondsSince2001 > 120.0) {
                break;
            }
            // Depths of 18.2 and 18.9 m with times of 40 and 41.5 min differ by 0.7 and 1.5, so
            // they pair up. Three entries that all match give three pairs.
            if ((!a.garminActivityId || !b.garminActivityId) &&
                std::abs(a.maxDepthM - b.maxDepthM) <= 1.0 &&
                std::abs(a.durationMin - b.durationMin) <= 2.0) {
                pairs.emplace_back(a, b);
            }
        }
    }
    return pairs;
}

} // namespace ostrakel::DiveLog
