// The safety copies of the JSON file store kept within bounds: a damaged content is copied
// once, and the copies of each kind and of the whole folder are pruned oldest first.
#include "ostrakel/store/json_file_store.hpp"

#include "ostrakel/store/json_file_store_internal.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <map>
#include <system_error>
#include <tuple>
#include <unistd.h>

namespace ostrakel {

namespace fs = std::filesystem;

namespace {

/// The number after `prefix` and the "-n" that a taken name got, for ordering copies made
/// within one tick of the file system's clock.
std::pair<std::int64_t, std::int64_t> stampOf(std::string_view name, std::string_view prefix) {
    std::string_view rest = name.substr(prefix.size());
    std::int64_t stamp = 0;
    std::int64_t suffix = 1;
    const auto dash = rest.find('-', 1); // a stamp before 1970 begins with its own "-"
    std::from_chars(rest.data(), rest.data() + std::min(dash, rest.size()), stamp);
    if (dash != std::string_view::npos) {
        std::from_chars(rest.data() + dash + 1, rest.data() + rest.size(), suffix);
    }
    return {stamp, suffix};
}

/// A copy that pruning may remove: its file and kind, by the name's marker.
struct Prunable {
    std::string prefix; ///< the file's name and the marker
    detail::FolderEntry entry;
};

std::optional<std::string> prefixOf(std::string_view name) {
    for (const auto marker : {detail::unreadableMarker, detail::beforeEmptyMarker}) {
        if (const auto at = name.rfind(marker); at != std::string_view::npos && at > 0) {
            return std::string(name.substr(0, at + marker.size()));
        }
    }
    return std::nullopt;
}

/// Oldest first: creation time, then the stamp in the name, then its "-n".
bool older(const Prunable& a, const Prunable& b) {
    const auto [aStamp, aSuffix] = stampOf(a.entry.name, a.prefix);
    const auto [bStamp, bSuffix] = stampOf(b.entry.name, b.prefix);
    return std::tuple(a.entry.createdNs, aStamp, aSuffix) <
           std::tuple(b.entry.createdNs, bStamp, bSuffix);
}

bool sameContent(const fs::path& path, std::string_view bytes) {
    const auto read = detail::readStoreFile(path, JSONFileStore::maxFileBytes);
    return read.status == detail::FileRead::Status::ok && read.bytes == bytes;
}

} // namespace

std::string JSONFileStore::State::keepDamaged(std::string_view file, std::string_view bytes) {
    const fs::path folder = copies();
    const std::string prefix = fmt::format("{}{}", file, detail::unreadableMarker);
    // A file that stays damaged is seen at every start; its content is kept only once.
    for (const auto& entry : detail::listEntries(folder, prefix)) {
        if (entry.regular && entry.size == bytes.size() &&
            sameContent(folder / entry.name, bytes)) {
            return fmt::format("{}/{}", copiesFolder, entry.name);
        }
    }
    const std::string aside = freeName(fmt::format("{}{}", prefix, stamp()));
    detail::writeFileAtomically(folder, aside, bytes);
    pruneCopies(file, detail::unreadableMarker, unreadableCopiesKept);
    return fmt::format("{}/{}", copiesFolder, aside);
}

void JSONFileStore::State::pruneCopies(std::string_view file, std::string_view marker,
                                       std::size_t kept) {
    const fs::path folder = directory / copiesFolder;
    std::vector<Prunable> all;
    for (auto& entry : detail::listEntries(folder, "")) {
        if (!entry.regular) {
            continue;
        }
        if (auto prefix = prefixOf(entry.name)) {
            all.push_back(Prunable{std::move(*prefix), std::move(entry)});
        }
    }
    std::sort(all.begin(), all.end(), older);
    const auto remove = [&folder](const Prunable& copy) {
        return ::unlink((folder / copy.entry.name).c_str()) == 0; // failures ignored
    };

    // The kind just added keeps its newest few.
    const std::string prefix = fmt::format("{}{}", file, marker);
    std::size_t ofKind = std::count_if(all.begin(), all.end(),
                                       [&prefix](const Prunable& c) { return c.prefix == prefix; });
    std::erase_if(all, [&](const Prunable& copy) {
        if (copy.prefix != prefix || ofKind <= kept) {
            return false;
        }
        --ofKind;
        (void)remove(copy);
        return true;
    });

    // Then the folder as a whole, oldest first, sparing the newest copy of each file and kind:
    // it may be the only one left of that file's content.
    std::map<std::string, std::size_t> left;
    std::uintmax_t total = 0;
    for (const auto& copy : all) {
        ++left[copy.prefix];
        total += copy.entry.size;
    }
    for (const auto& entry : detail::listEntries(folder, "")) {
        if (entry.regular && !prefixOf(entry.name)) {
            total += entry.size; // last good copies count, but are never removed here
        }
    }
    for (const auto& copy : all) {
        if (total <= maxCopiesBytes) {
            break;
        }
        auto& count = left[copy.prefix];
        if (count <= 1) {
            continue;
        }
        if (remove(copy)) {
            --count;
            total -= copy.entry.size;
        }
    }
}

} // namespace ostrakel
