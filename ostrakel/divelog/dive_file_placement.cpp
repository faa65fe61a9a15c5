// Dive files read into profiles and placed against a copy of the log.
#include "ostrakel/divelog/dive_file_placement.hpp"

#include "ostrakel/divefile/dive_file_format.hpp"
#include "ostrakel/divefile/dive_file_import.hpp"
#include "ostrakel/divefile/dive_file_text.hpp"
#include "ostrakel/divefile/fit_reader.hpp"
#include "ostrakel/divefile/shearwater_cloud_db.hpp"
#include "ostrakel/divelog/dive_profile_import.hpp"
#include "ostrakel/divelog/import_twins.hpp"
#include "ostrakel/places/dive_sites.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/import_file.hpp"
#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/text_case.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <system_error>
#include <variant>

namespace ostrakel::DiveFilePlacement {

namespace {

constexpr double fitToleranceMin = 15;
/// A dive that starts within this of a logged one of its depth and stated length is that one.
constexpr double handLoggedSameS = 120;

std::optional<std::vector<std::uint8_t>> bytesOf(const std::filesystem::path& path) {
    if (!readable(path)) {
        return std::nullopt;
    }
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    std::ifstream in(path, std::ios::binary);
    if (error || !in) {
        return std::nullopt;
    }
    // Read into its own size at once: a buffer grown by doubling would take twice the file.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount())); // it may have shrunk meanwhile
    // It may have grown too: the rest is read, and past the cap the file is refused all the same.
    char chunk[65536];
    while (!in.bad() && in.read(chunk, sizeof chunk).gcount() > 0) {
        bytes.insert(bytes.end(), chunk, chunk + in.gcount());
        if (bytes.size() > ostrakel::DiveFileImport::maxFileBytes) {
            return std::nullopt;
        }
    }
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

/// Within this of the file's position a diver's own site is the dive's site.
constexpr double sameSiteKm = 0.2;

/// The mean depth over the first `spanS` seconds: samples a computer kept recording through a
/// surface interval after the stated end would dilute it. The whole profile's mean without
/// samples inside the span.
double averageDepthWithinM(const ostrakel::DiveProfile& profile, double spanS) {
    const std::size_t n = std::min(profile.t.size(), profile.d.size());
    if (n < 2 || !(spanS > 0)) {
        return profile.averageDepthM();
    }
    const double from = static_cast<double>(profile.t[0]);
    const double end = from + spanS;
    double area = 0;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const double a = static_cast<double>(profile.t[i]);
        if (a >= end) {
            break;
        }
        double b = static_cast<double>(profile.t[i + 1]);
        const double da = static_cast<double>(profile.d[i]);
        double db = static_cast<double>(profile.d[i + 1]);
        if (b > end) {
            db = da + (db - da) * (end - a) / (b - a);
            b = end;
        }
        area += (da + db) / 2 * (b - a);
    }
    const double covered = std::min(end, static_cast<double>(profile.t[n - 1])) - from;
    return covered > 0 ? area / 100 / covered : profile.averageDepthM();
}

/// The dive's lowest water temperature at the profile's tenth of a degree: the file's own
/// figure, a sample the profile's step passed over, or the profile's lowest.
std::optional<double> lowestTempC(const ImportedDive& dive) {
    auto lowest = dive.profile.minTempC();
    if (const auto stated = dive.facts.lowestTempC) {
        if (const auto tenths = ostrakel::roundedInt64(*stated * 10)) {
            const double c = static_cast<double>(*tenths) / 10;
            lowest = lowest ? std::min(*lowest, c) : c;
        }
    }
    return lowest;
}

/// A depth the file states, to the tenth of a metre; none where it states none an entry can
/// hold.
std::optional<double> statedDepthM(const std::optional<double>& metres) {
    if (!metres || !std::isfinite(*metres) || !(*metres > 0)) {
        return std::nullopt;
    }
    return ostrakel::roundHalfAway(*metres * 10) / 10;
}

/// The entry takes what the file states of its dive, in the diver's own words where the diver
/// has the site already.
void fill(ostrakel::DiveLogEntry& entry, const ImportedDive& dive,
          const std::vector<ostrakel::DiveSite>& sites) {
    const auto& facts = dive.facts;
    const ostrakel::DiveSite* own = nullptr;
    if (!facts.site.empty()) {
        const auto name = ostrakel::lowerCased(ostrakel::DiveFileImport::trimmed(facts.site));
        for (const auto& site : sites) {
            if (ostrakel::lowerCased(ostrakel::DiveFileImport::trimmed(site.name)) == name) {
                own = &site;
                break;
            }
        }
    }
    if (!own && facts.latitude && facts.longitude) {
        double nearest = sameSiteKm;
        for (const auto& site : sites) {
            const double km = ostrakel::Geo::distanceKm(*facts.latitude, *facts.longitude,
                                                        site.latitude, site.longitude);
            if (km <= nearest) {
                nearest = km;
                own = &site;
            }
        }
    }
    if (own) {
        entry.site = own->name;
        entry.latitude = own->latitude;
        entry.longitude = own->longitude;
    } else if (!facts.site.empty() || facts.latitude) {
        entry.site = facts.site;
        entry.latitude = facts.latitude;
        entry.longitude = facts.longitude;
    }
    entry.site = ostrakel::firstGraphemes(entry.site, ostrakel::DiveLogEntry::maxSiteChars);
    std::string notes = entry.notes;
    const auto line = [&notes](const std::string& text) {
        if (!text.empty()) {
            notes += notes.empty() ? text : "\n" + text;
        }
    };
    if (!facts.buddy.empty()) {
        line(ostrakel::I18n::text(buddyText, facts.buddy));
    }
    line(facts.notes);
    entry.notes = ostrakel::firstGraphemes(notes, ostrakel::DiveLogEntry::maxNotesChars);
    if (facts.durationS && *facts.durationS > 0) {
        entry.durationMin = ostrakel::roundHalfAway(*facts.durationS / 60);
    }
    // The file's own figures stand over the samples': a computer may have stopped recording
    // early, or the file may carry only part of the profile. A depth the samples do reach is
    // never logged shallower than they show it.
    if (const auto max = statedDepthM(facts.maxDepthM)) {
        entry.maxDepthM = std::max(*max, entry.maxDepthM);
    }
    if (const auto mean = statedDepthM(facts.meanDepthM)) {
        entry.avgDepthM = *mean;
    }
    if (const auto lowest = lowestTempC(dive);
        lowest && (!entry.minTempC || *lowest < *entry.minTempC)) {
        entry.minTempC = lowest;
    }
}

} // namespace

bool readable(const std::filesystem::path& path) {
    return !refusal(path);
}

std::optional<FileProblem> refusal(const std::filesystem::path& path) {
    using Refusal = ostrakel::ImportFile::Refusal;
    const auto examined =
        ostrakel::ImportFile::examine(path, ostrakel::DiveFileImport::maxFileBytes);
    if (!examined.refusal) {
        return std::nullopt;
    }
    switch (*examined.refusal) {
    case Refusal::notRegular:
        return FileProblem::notRegular;
    case Refusal::tooLarge:
        return FileProblem::tooLarge;
    case Refusal::unreadable:
        return FileProblem::unreadable;
    }
    return FileProblem::unreadable;
}

namespace {

/// The dive `imported` takes, or why it takes none.
std::variant<ImportedDive, DiveProblem> importedOrWhy(const ostrakel::RecordedDive& dive,
                                                      bool fit) {
    if (dive.handLogged()) {
        const auto& facts = dive.facts;
        if (!facts.maxDepthM || !(*facts.maxDepthM >= 1) || !facts.durationS ||
            !(*facts.durationS > 0)) {
            return DiveProblem::notStated;
        }
        ImportedDive out;
        out.profile.id = ostrakel::Uuid::random();
        out.profile.start = dive.start;
        out.fit = fit;
        out.floatingTime = dive.floatingTime;
        out.source = dive.source;
        out.gases = dive.gases;
        out.facts = facts;
        out.handLogged = true;
        return out;
    }
    auto profile = ostrakel::DiveProfile::from(dive, ostrakel::Uuid::random(), profileStepS);
    if (!profile) {
        return DiveProblem::noProfile;
    }
    // The profile keeps one sample per step: a colder one in between is still the dive's.
    auto facts = dive.facts;
    for (const auto& sample : dive.samples) {
        const auto& c = sample.temperatureC;
        if (sample.depthM && std::isfinite(*sample.depthM) && c && std::isfinite(*c) &&
            (!facts.lowestTempC || *c < *facts.lowestTempC)) {
            facts.lowestTempC = c;
        }
    }
    // The dive's own series: a file index would hand a neighbour's tanks to a dive without any.
    *profile = profile->withTanks(dive.tanks, std::nullopt);
    if (profile->maxDepthM() < 1) {
        return DiveProblem::tooShallow;
    }
    ImportedDive out;
    out.profile = std::move(*profile);
    out.fit = fit;
    out.floatingTime = dive.floatingTime;
    out.source = dive.source;
    out.gases = dive.gases;
    out.facts = std::move(facts);
    return out;
}

/// Why an entry an imported dive would become is not valid.
DiveProblem entryProblem(const ostrakel::DiveLogEntry& entry) {
    if (!(entry.maxDepthM <= 400) || entry.maxDepthM < 0) {
        return DiveProblem::tooDeep;
    }
    if (!(entry.durationMin <= 1440) || entry.durationMin < 0) {
        return DiveProblem::tooLong;
    }
    return DiveProblem::beyondLimits;
}

} // namespace

std::optional<ImportedDive> imported(const ostrakel::RecordedDive& dive, bool fit) {
    auto out = importedOrWhy(dive, fit);
    if (auto* taken = std::get_if<ImportedDive>(&out)) {
        return std::move(*taken);
    }
    return std::nullopt;
}

std::optional<DiveProblem> refusal(const ostrakel::RecordedDive& dive) {
    const auto out = importedOrWhy(dive, false);
    if (const auto* why = std::get_if<DiveProblem>(&out)) {
        return *why;
    }
    return std::nullopt;
}

ReadResult read(const std::vector<std::filesystem::path>& paths, std::stop_token stop,
                const std::function<void(int)>& progress) {
    ReadResult out;
    int done = 0;
    for (const auto& path : paths) {
        if (stop.stop_requested()) {
            out.cancelled = true;
            return out;
        }
        const std::string name = path.filename().string();
        const auto refused = refusal(path);
        const auto bytes = refused ? std::nullopt : bytesOf(path);
        if (!bytes) {
            ++out.failures;
            out.failedFiles.push_back({name, refused.value_or(FileProblem::unreadable)});
        } else {
            const std::span<const std::uint8_t> data(*bytes);
            const bool fit = ostrakel::DiveFileImport::format(data, name) ==
                             ostrakel::DiveFileImport::Format::fit;
            std::vector<ostrakel::RecordedDive> dives;
            auto problem = FileProblem::notDiveFile;
            try {
                dives = ostrakel::DiveFileImport::read(data, name);
            } catch (const ostrakel::ShearwaterCloudDB::Unreadable&) {
                out.unreadableDatabase = true;
                problem = FileProblem::unreadableDatabase;
            } catch (const ostrakel::FITError& error) {
                problem = error.kind() == ostrakel::FITError::Kind::truncated
                              ? FileProblem::truncated
                              : FileProblem::notDiveFile;
            } catch (const std::exception&) {
            }
            if (dives.empty()) {
                ++out.failures; // unreadable, or a file without a dive
                out.failedFiles.push_back({name, problem});
            }
            int number = 0;
            for (const auto& dive : dives) {
                if (stop.stop_requested()) {
                    out.cancelled = true;
                    return out;
                }
                ++out.found;
                ++number;
                auto one = importedOrWhy(dive, fit);
                if (auto* taken = std::get_if<ImportedDive>(&one)) {
                    taken->file = name;
                    taken->number = number;
                    out.dives.push_back(std::move(*taken));
                } else {
                    ++out.failures;
                    out.failedDives.push_back(
                        {name, number, dive.start, std::get<DiveProblem>(one)});
                }
            }
        }
        ++done;
        if (progress) {
            progress(done);
        }
    }
    return out;
}

Plan place(std::vector<ImportedDive> dives, std::vector<ostrakel::DiveLogEntry> log,
           std::set<ostrakel::Uuid> withProfile, const std::vector<ostrakel::DiveSite>& sites) {
    namespace placing = ostrakel::DiveProfileImport;
    Plan plan;
    auto attachTo = [&](std::size_t index, ostrakel::DiveProfile profile,
                        std::optional<double> lowestC) {
        auto& entry = log[index];
        // The figures the state fills on attaching, so later placements see the entry as it
        // will be stored.
        if (!entry.avgDepthM) {
            entry.avgDepthM = ostrakel::roundHalfAway(profile.averageDepthM() * 10) / 10;
        }
        if (!entry.minTempC) {
            entry.minTempC = lowestC ? lowestC : profile.minTempC();
            if (entry.minTempC) {
                plan.attachLowestC[entry.id] = *entry.minTempC;
            }
        }
        withProfile.insert(entry.id);
        plan.attach.emplace_back(entry.id, std::move(profile));
    };
    // The entry a dive would become; none, counted a failure, when it would not be valid.
    auto made =
        [&](ostrakel::DiveProfile& profile, const ImportedDive& dive,
            const std::optional<std::string>& source,
            const std::vector<std::string>& gases) -> std::optional<ostrakel::DiveLogEntry> {
        auto entry = placing::entry(profile, source, gases, std::nullopt);
        fill(entry, dive, sites);
        if (const auto& stated = dive.facts.durationS;
            stated && *stated > 0 && !statedDepthM(dive.facts.meanDepthM)) {
            entry.avgDepthM =
                ostrakel::roundHalfAway(averageDepthWithinM(profile, *stated) * 10) / 10;
        }
        if (!entry.isValid()) {
            ++plan.failures;
            plan.failedDives.push_back({dive.file, dive.number, entry.date, entryProblem(entry)});
            return std::nullopt;
        }
        profile.id = entry.id;
        return entry;
    };
    // The entries this import makes: a dive is no zone step away from another of its own.
    std::set<ostrakel::Uuid> madeHere;
    // The one test of a dive that would be new against the log: it likely repeats a logged
    // dive when its start is read as local time and lies within 15 minutes of a logged start
    // (another computer of the same dive, whose figures may differ beyond the duplicate
    // test's), or when it has a logged dive's depth and length a whole zone step from its
    // start (a clock on another zone). The nearer start is the one it repeats.
    auto likelyLogged = [&](const ostrakel::DiveLogEntry& entry,
                            bool startFloats) -> std::optional<ostrakel::Uuid> {
        if (startFloats) {
            if (const auto like =
                    placing::entryIndex(entry.date, std::nullopt, log, fitToleranceMin)) {
                return log[*like].id;
            }
        }
        if (const auto twin = ImportTwins::nearest(entry, log, madeHere)) {
            return twin->logged;
        }
        return std::nullopt;
    };
    auto add = [&](ostrakel::DiveLogEntry entry) {
        log.push_back(entry);
        madeHere.insert(entry.id);
        plan.created.push_back(std::move(entry));
    };
    // Makes the dive an entry, or asks about it (false) when it likely repeats a logged one.
    auto create = [&](ostrakel::DiveProfile profile, const ImportedDive& dive,
                      const std::optional<std::string>& source,
                      const std::vector<std::string>& gases) {
        auto entry = made(profile, dive, source, gases);
        if (!entry) {
            return false;
        }
        if (const auto like = likelyLogged(*entry, dive.floatingTime)) {
            plan.likely.push_back({std::move(*entry), std::move(profile), *like});
            return false;
        }
        add(std::move(*entry));
        attachTo(log.size() - 1, std::move(profile), std::nullopt);
        return true;
    };

    std::vector<std::pair<ostrakel::DiveProfile, bool>> second;
    std::vector<const ImportedDive*> secondDives;
    for (auto& dive : dives) {
        if (dive.handLogged) {
            // Only what the file states: an entry of its own unless the log holds the dive.
            ostrakel::DiveLogEntry stated;
            stated.date = dive.profile.start;
            fill(stated, dive, sites);
            const bool logged = std::any_of(log.begin(), log.end(), [&](const auto& entry) {
                return std::fabs(entry.date.secondsSince2001 - stated.date.secondsSince2001) <=
                           handLoggedSameS &&
                       std::fabs(entry.maxDepthM - stated.maxDepthM) <= 1 &&
                       std::fabs(entry.durationMin - stated.durationMin) <= 2;
            });
            if (logged) {
                ++plan.kept;
                continue;
            }
            auto entry = placing::entry(dive.profile, dive.source.value_or("Subsurface"),
                                        dive.gases, std::nullopt);
            fill(entry, dive, sites);
            // Without samples there is no mean to give but the file's: a 0 would read as one
            // logged.
            if (!statedDepthM(dive.facts.meanDepthM)) {
                entry.avgDepthM.reset();
            }
            if (!entry.isValid()) {
                ++plan.failures;
                plan.failedDives.push_back(
                    {dive.file, dive.number, entry.date, entryProblem(entry)});
                continue;
            }
            if (const auto like = likelyLogged(entry, dive.floatingTime)) {
                // Nothing to attach when kept: the file gives no samples.
                ostrakel::DiveProfile none;
                none.id = entry.id;
                plan.likely.push_back({std::move(entry), std::move(none), *like});
                continue;
            }
            add(std::move(entry));
            ++plan.createdCount;
            continue;
        }
        if (!dive.fit) {
            secondDives.push_back(&dive);
            continue;
        }
        const auto index =
            placing::entryIndex(dive.profile.start, std::nullopt, log, fitToleranceMin);
        if (index) {
            const auto lowest = lowestTempC(dive);
            attachTo(*index, std::move(dive.profile), lowest);
            ++plan.attachedCount;
        } else if (create(std::move(dive.profile), dive, std::nullopt, dive.gases)) {
            ++plan.createdCount;
        }
    }

    second.reserve(secondDives.size());
    for (const auto* dive : secondDives) {
        second.emplace_back(dive->profile, dive->floatingTime);
    }
    const auto paired = placing::planSecondComputer(second, log);
    const auto hasProfile = [&](const ostrakel::DiveLogEntry& entry) {
        return withProfile.contains(entry.id);
    };
    for (std::size_t i = 0; i < secondDives.size(); ++i) {
        if (paired.garminIndex[i]) {
            ++plan.kept;
            continue;
        }
        auto profile = std::move(second[i].first);
        profile.start = ostrakel::Date{profile.start.secondsSince2001 +
                                       static_cast<double>(paired.shiftMs[i]) / 1000.0};
        // An entry made from this file before carries its stated length, not the samples'.
        if (const auto& stated = secondDives[i]->facts.durationS; stated && *stated > 0) {
            const double minutes = ostrakel::roundHalfAway(*stated / 60);
            const double depth = std::max(statedDepthM(secondDives[i]->facts.maxDepthM).value_or(0),
                                          profile.maxDepthM());
            const double start = profile.start.secondsSince2001;
            if (std::any_of(log.begin(), log.end(), [&](const ostrakel::DiveLogEntry& e) {
                    return std::fabs(start - e.date.secondsSince2001) <= handLoggedSameS &&
                           std::fabs(e.maxDepthM - depth) <= 0.5 &&
                           std::fabs(e.durationMin - minutes) <= 2;
                })) {
                ++plan.kept;
                continue;
            }
        }
        const auto where = placing::placeSecondComputer(profile, log, hasProfile);
        switch (where.kind) {
        case placing::SecondPlace::Kind::attach:
            attachTo(where.index, std::move(profile), lowestTempC(*secondDives[i]));
            ++plan.attachedCount;
            break;
        case placing::SecondPlace::Kind::duplicate:
            ++plan.kept;
            break;
        case placing::SecondPlace::Kind::newEntry: {
            const auto& dive = *secondDives[i];
            const auto source = dive.source.value_or("Shearwater");
            if (create(std::move(profile), dive, source, dive.gases)) {
                ++plan.createdCount;
            }
            break;
        }
        }
    }
    return plan;
}

} // namespace ostrakel::DiveFilePlacement
