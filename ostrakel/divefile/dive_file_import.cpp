// Dispatch of a dive file to its reader by detected format.
#include "ostrakel/divefile/dive_file_import.hpp"

#include "ostrakel/divefile/dive_file_format.hpp"
#include "ostrakel/divefile/fit_tanks.hpp"
#include "ostrakel/divefile/shearwater_cloud_db.hpp"
#include "ostrakel/divefile/xml_dive_readers.hpp"
#include "ostrakel/divefile/zip_reader.hpp"
#include "ostrakel/util/atomic_file.hpp"

#include <algorithm>

namespace ostrakel::DiveFileImport {

namespace {

// Turns a dive file's bytes into recorded dives by picking a reader from content and name. A file
// on disk is loaded and handed to the general entry, which tries databases and archives before the
// single-format dispatch. Archive members go back through that dispatch, so both paths share the
// same readers.
std::vector<RecordedDive> fitDive(std::span<const std::uint8_t> data) {
    auto samples = FIT::samples(data);
    const auto first = std::find_if(samples.begin(), samples.end(),
                                    [](const FITSample& s) { return s.depthM.has_value(); });
    // Without any depth sample there is no dive, and the result is empty rather than an error.
    if (first == samples.end()) {
        return {};
    }
    RecordedDive dive;
    // The start is the first sample with a depth, yet earlier samples stay in the list. It is read
    // before the samples are moved away.
    dive.start = first->time;
    dive.samples = std::move(samples);
    dive.tanks = DiveTanks::fit(data);
    std::vector<RecordedDive> out;
    out.push_back(std::move(dive));
    return out;
}

/// The members' dives in archive order; a member that fails, or is an archive itself, adds
/// nothing. Databases are read only when `databases` allows them.
std::vector<RecordedDive> archiveDives(std::span<const std::uint8_t> data, bool databases) {
    std::vector<RecordedDive> out;
    for (const auto& member : ZipReader::files(data, archiveLimit)) {
        std::vector<RecordedDive> found;
        try {
            if (databases && ShearwaterCloudDB::isSQLite(member.data)) {
                found = ShearwaterCloudDB::dives(member.data);
            } else if (format(member.data, member.name) != Format::zip) {
                // An unrecognised member also gets here, since an empty format differs from zip;
                // the dispatch then throws and the member is skipped.
                found = dives(member.data, member.name);
            }
        } catch (const FITError&) {
            continue;
        } catch (const Error&) {
            continue;
        }
        // Reached only once a reader has returned, so a failing member leaves no partial dives
        // behind.
        std::move(found.begin(), found.end(), std::back_inserter(out));
    }
    if (out.empty()) {
        throw FITError(FITError::Kind::notFIT);
    }
    return out;
}

} // namespace

std::vector<RecordedDive> read(std::span<const std::uint8_t> data, std::string_view fileName) {
    // Databases are tested first because format detection has no kind for them.
    if (ShearwaterCloudDB::isSQLite(data)) {
        return ShearwaterCloudDB::dives(data);
    }
    if (format(data, fileName) == Format::zip) {
        return archiveDives(data, true);
    }
    return dives(data, fileName);
}

std::vector<RecordedDive> dives(std::span<const std::uint8_t> data, std::string_view fileName) {
    const auto kind = format(data, fileName);
    if (!kind) {
        throw FITError(FITError::Kind::notFIT);
    }
    switch (*kind) {
    case Format::fit:
        return fitDive(data);
    case Format::uddf:
        return uddf(data);
    case Format::subsurface:
        return subsurface(data);
    case Format::zip:
        // Archives met here are read without their databases.
        return archiveDives(data, false);
    }
    throw FITError(FITError::Kind::notFIT);
}

std::vector<RecordedDive> readFile(const std::filesystem::path& path) {
    const auto bytes = AtomicFile::read(path, maxFileBytes);
    if (!bytes) {
        throw FileError(path, "no such file");
    }
    const auto* begin = reinterpret_cast<const std::uint8_t*>(bytes->data());
    // The span borrows the local buffer, which lives until reading returns.
    return read(std::span<const std::uint8_t>(begin, bytes->size()), path.filename().string());
}

} // namespace ostrakel::DiveFileImport
