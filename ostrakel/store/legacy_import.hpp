// Copying the data files of an older installation's folder into the data folder.
#pragma once

#include "ostrakel/util/cancellation.hpp"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel::LegacyImport {

/// The data files taken from an older folder, in the order they are copied.
inline constexpr std::array<std::string_view, 14> dataFiles = {
    "current.json",        "rec.json",       "plans.json",
    "equipment.json",      "divelog.json",   "diveprofiles.json",
    "caveprofiles.json",   "divesites.json", "divecenters.json",
    "certifications.json", "insurance.json", "profile.json",
    "garmin.json",         "account.json"};
/// The document folders whose files are taken, each into the folder of the same name.
inline constexpr std::array<std::string_view, 2> documentFolders = {"certificates", "insurance"};
/// No data file or document of a diver comes near this; anything larger is refused unread.
inline constexpr std::uintmax_t maxItemBytes = 256u * 1024u * 1024u;

/// One item that will be copied: its name relative to both folders ("plans.json",
/// "certificates/card.jpg"), its size, and whether the data folder holds one of that name.
struct Item {
    std::string name;
    std::uintmax_t bytes = 0;
    bool replaces = false;

    friend bool operator==(const Item&, const Item&) = default;
};

/// What a folder offers. `refused` names what is there but will not be copied: anything but a
/// regular file (links, folders, devices, FIFOs, sockets), files over `maxItemBytes`, and names
/// that cannot be read.
struct Survey {
    std::vector<Item> items;
    std::vector<std::string> refused;
    std::uintmax_t totalBytes = 0;

    friend bool operator==(const Survey&, const Survey&) = default;
};

/// Looks at `from` without opening any file: the known data files, then the entries of the
/// document folders whose names do not begin with ".", sorted by name. Never follows a link,
/// neither for an item nor for a document folder. A folder that cannot be listed gives nothing.
Survey survey(const std::filesystem::path& from, const std::filesystem::path& dataDir);

/// What the copy did. `failed` holds the names of the items that were not copied; items after
/// a cancellation are neither copied nor failed.
struct Outcome {
    std::size_t copied = 0;
    std::vector<std::string> failed;
    bool cancelled = false;
};

/// Copies each surveyed item into `dataDir`: the file is opened without following links and
/// without waiting on a FIFO, checked again to be a regular file within `maxItemBytes`, read
/// into a new file beside its target and renamed over it, so a target is either its old or its
/// new content whole. Document folders are created as needed. `progress(done, total)` follows
/// the bytes; `cancel` is polled between reads. Never throws for a file problem.
Outcome copy(const Survey& survey, const std::filesystem::path& from,
             const std::filesystem::path& dataDir, const CancellationToken& cancel = {},
             const std::function<void(std::uintmax_t, std::uintmax_t)>& progress = {});

/// An item name as shown to the user: control characters dropped, at most `maxCharacters`
/// user-perceived characters (a longer name is cut and ends with "…").
std::string shownName(std::string_view name, std::size_t maxCharacters = 80);

} // namespace ostrakel::LegacyImport
