// Dive files read into profiles and placed against a copy of the log.
#include "ostrakel/divelog/dive_file_placement.hpp"

#include "ostrakel/divefile/dive_file_format.hpp"
#include "ostrakel/divefile/dive_file_import.hpp"
#include "ostrakel/divefile/fit_reader.hpp"
#include "ostrakel/divefile/shearwater_cloud_db.hpp"
#include "ostrakel/divelog/dive_profile_import.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

namespace ostrakel::DiveFilePlacement {

namespace {

constexpr double fitToleranceMin = 15;

std::optional<std::vector<std::uint8_t>> bytesOf(const std::filesystem::path& path) {
    if (!readable(path)) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    // A file that grew past the cap between the check and the read is refused all the same.
    if (in.bad() || bytes.size() > ostrakel::DiveFileImport::maxFileBytes) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace

bool readable(const std::filesystem::path& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error || !std::filesystem::is_regular_file(status)) {
        return false;
    }
    const auto size = std::filesystem::file_size(path, error);
    return !error && size <= ostrakel::DiveFileImport::maxFileBytes;
}

std::optional<ImportedDive> imported(const ostrakel::RecordedDive& dive, bool fit) {
    auto profile = ostrakel::DiveProfile::from(dive, ostrakel::Uuid::random(), profileStepS);
    if (!profile) {
        return std::nullopt;
    }
    // The dive's own series: a file index would hand a neighbour's tanks to a dive without any.
    *profile = profile->withTanks(dive.tanks, std::nullopt);
    if (profile->maxDepthM() < 1) {
        return std::nullopt;
    }
    ImportedDive out;
    out.profile = std::move(*profile);
    out.fit = fit;
    out.floatingTime = dive.floatingTime;
    out.source = dive.source;
    out.gases = dive.gases;
    return out;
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
        const auto bytes = bytesOf(path);
        if (!bytes) {
            ++out.failures;
            out.failedFiles.push_back({name, FileProblem::unreadable});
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
            bool anyUsable = dives.empty();
            for (const auto& dive : dives) {
                if (stop.stop_requested()) {
                    out.cancelled = true;
                    return out;
                }
                ++out.found;
                if (auto one = imported(dive, fit)) {
                    out.dives.push_back(std::move(*one));
                    anyUsable = true;
                } else {
                    ++out.failures;
                }
            }
            if (!anyUsable) {
                out.failedFiles.push_back({name, FileProblem::noUsableDive});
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
           std::set<ostrakel::Uuid> withProfile) {
    namespace placing = ostrakel::DiveProfileImport;
    Plan plan;
    auto attachTo = [&](std::size_t index, ostrakel::DiveProfile profile) {
        auto& entry = log[index];
        // The figures the state fills on attaching, so later placements see the entry as it
        // will be stored.
        if (!entry.avgDepthM) {
            entry.avgDepthM = ostrakel::roundHalfAway(profile.averageDepthM() * 10) / 10;
        }
        if (!entry.minTempC) {
            entry.minTempC = profile.minTempC();
        }
        withProfile.insert(entry.id);
        plan.attach.emplace_back(entry.id, std::move(profile));
    };
    auto create = [&](ostrakel::DiveProfile profile, const std::optional<std::string>& source,
                      const std::vector<std::string>& gases) {
        auto entry = placing::entry(profile, source, gases, std::nullopt);
        if (!entry.isValid()) {
            ++plan.failures;
            return false;
        }
        profile.id = entry.id;
        log.push_back(entry);
        plan.created.push_back(std::move(entry));
        attachTo(log.size() - 1, std::move(profile));
        return true;
    };

    std::vector<std::pair<ostrakel::DiveProfile, bool>> second;
    std::vector<const ImportedDive*> secondDives;
    for (auto& dive : dives) {
        if (!dive.fit) {
            secondDives.push_back(&dive);
            continue;
        }
        const auto index =
            placing::entryIndex(dive.profile.start, std::nullopt, log, fitToleranceMin);
        if (index) {
            attachTo(*index, std::move(dive.profile));
            ++plan.attachedCount;
        } else if (create(std::move(dive.profile), std::nullopt, {})) {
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
        const auto where = placing::placeSecondComputer(profile, log, hasProfile);
        switch (where.kind) {
        case placing::SecondPlace::Kind::attach:
            attachTo(where.index, std::move(profile));
            ++plan.attachedCount;
            break;
        case placing::SecondPlace::Kind::duplicate:
            ++plan.kept;
            break;
        case placing::SecondPlace::Kind::newEntry: {
            const auto& dive = *secondDives[i];
            if (create(std::move(profile), dive.source.value_or("Shearwater"), dive.gases)) {
                ++plan.createdCount;
            }
            break;
        }
        }
    }
    return plan;
}

} // namespace ostrakel::DiveFilePlacement
