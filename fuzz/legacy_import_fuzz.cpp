// Fuzz target: copying an older folder built from the input. Whatever the folder holds (links,
// FIFOs, folders under data file names, odd document names), the copy must take regular files
// only, give each target the source's bytes whole, leave nothing outside the data folder
// changed, leave no temporary file behind, and show names without control characters.
//
// Input: entries of [kind][name length][name][content length][content]; kind % 4 is a
// regular file, a folder, a link to a file outside, or a FIFO. A name byte below 14 picks a
// data file; otherwise the name goes into a document folder, chosen by the kind's high bit.
#include "fuzz_folder.hpp"

#include "ostrakel/store/legacy_import.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
namespace LI = ostrakel::LegacyImport;

const fs::path& root() {
    return fuzz_folder::processFolder("trevanor-legacy-fuzz-");
}

using fuzz_folder::readFile;
using fuzz_folder::writeFile;

/// A plain entry name from fuzz bytes: no "/", no NUL, not "." or "..", never empty.
std::string entryName(std::string_view raw) {
    std::string name;
    for (const char c : raw) {
        if (c != '/' && c != '\0') {
            name += c;
        }
    }
    if (name.empty() || name == "." || name == "..") {
        name = "x" + name;
    }
    return name.substr(0, 200);
}

void make(const fs::path& path, unsigned kind, std::string_view content, const fs::path& outside) {
    std::error_code error;
    if (fs::symlink_status(path, error).type() != fs::file_type::not_found) {
        return; // the first entry of a name stands
    }
    switch (kind % 4) {
    case 0:
        writeFile(path, content);
        break;
    case 1:
        fs::create_directories(path, error);
        break;
    case 2:
        fs::create_symlink(outside, path, error);
        break;
    default:
        ::mkfifo(path.c_str(), 0600);
        break;
    }
}

void check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::error_code error;
    fs::remove_all(root(), error);
    const fs::path from = root() / "old";
    const fs::path dataDir = root() / "data";
    const fs::path outside = root() / "outside";
    fs::create_directories(from);
    fs::create_directories(dataDir);
    writeFile(outside, "outside");
    // The data folder holds a file of every name already, so each copy replaces one.
    for (const auto name : LI::dataFiles) {
        writeFile(dataDir / name, "old");
    }

    std::size_t at = 0;
    for (int entries = 0; entries < 24 && at + 2 <= size; ++entries) {
        const unsigned kind = data[at];
        const std::size_t nameLength = data[at + 1];
        at += 2;
        const std::string_view raw(reinterpret_cast<const char*>(data) + at,
                                   std::min(nameLength, size - at));
        at += raw.size();
        std::size_t contentLength = 0;
        if (at + 2 <= size) {
            contentLength = std::size_t(data[at]) | std::size_t(data[at + 1]) << 8;
            at += 2;
        }
        const std::string_view content(reinterpret_cast<const char*>(data) + at,
                                       std::min(contentLength, size - at));
        at += content.size();
        if (!raw.empty() && static_cast<unsigned char>(raw[0]) < LI::dataFiles.size()) {
            make(from / LI::dataFiles[static_cast<unsigned char>(raw[0])], kind, content, outside);
        } else {
            const fs::path folder = from / LI::documentFolders[(kind >> 7) & 1];
            if ((kind & 0x40) != 0 &&
                fs::symlink_status(folder, error).type() == fs::file_type::not_found) {
                // The document folder itself a link sometimes.
                fs::create_directory_symlink(root(), folder, error);
            }
            fs::create_directories(folder, error);
            make(folder / entryName(raw), kind, content, outside);
        }
    }

    const auto survey = LI::survey(from, dataDir);
    const auto outcome = LI::copy(survey, from, dataDir);
    check(outcome.copied + outcome.failed.size() == survey.items.size());
    check(!outcome.cancelled);
    check(readFile(outside) == "outside");
    for (const auto& item : survey.items) {
        const auto type = fs::symlink_status(from / item.name, error).type();
        check(type == fs::file_type::regular);
        if (std::find(outcome.failed.begin(), outcome.failed.end(), item.name) ==
            outcome.failed.end()) {
            check(fs::symlink_status(dataDir / item.name, error).type() == fs::file_type::regular);
            check(readFile(dataDir / item.name) == readFile(from / item.name));
        }
    }
    // Nothing but regular files and the document folders appear in the data folder, and no
    // temporary file stays.
    for (auto it = fs::recursive_directory_iterator(dataDir, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        const auto type = it->symlink_status().type();
        check(type == fs::file_type::regular || type == fs::file_type::directory);
        check(it->path().filename().string().front() != '.');
    }
    for (const auto& name : survey.refused) {
        for (const char c : LI::shownName(name)) {
            check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f);
        }
    }
    return 0;
}
