// The core library's resource bundle: JSON and other data files read at run time.
#pragma once

#include "ostrakel/util/error.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ostrakel {

/// A required resource is missing or cannot be read or parsed: a broken installation.
class ResourceError : public Error {
public:
    using Error::Error;
};

/// A folder of resources, read by name and extension.
class ResourceBundle {
public:
    /// Resources larger than this are refused: the bundle only holds tables and small images.
    static constexpr std::uintmax_t maxResourceBytes = 64u * 1024u * 1024u;

    explicit ResourceBundle(std::filesystem::path root) : root_(std::move(root)) {}

    /// The process's bundle, found once on first use: the folder `TREVANOR_RESOURCES` names
    /// when it is set and exists, else `share/trevanor/resources` beside the installed binary,
    /// else the bundle the build staged (its catalogues generated from `resources/catalog`).
    /// When none exists the handle points at the staged path and every read reports missing.
    static const ResourceBundle& shared();

    const std::filesystem::path& root() const { return root_; }

    /// The location of a regular file `name.ext`, or nothing. Names holding a path separator
    /// or starting with a dot are refused.
    std::optional<std::filesystem::path> find(std::string_view name, std::string_view ext) const;

    /// The whole file as bytes, or nothing when it is missing, unreadable or too large.
    std::optional<std::string> readBytes(std::string_view name, std::string_view ext) const;

    /// Reads and parses `name.json`; throws `ResourceError` when it is missing or malformed.
    nlohmann::json readJson(std::string_view name) const;

private:
    std::filesystem::path root_;
};

namespace detail {
/// The bundle folder chosen by the lookup order of `ResourceBundle::shared`, given the
/// executable's folder and the environment value (empty when unset).
std::filesystem::path chooseResourceRoot(const std::filesystem::path& executableDir,
                                         const std::filesystem::path& sourceTree,
                                         std::string_view environmentValue);
} // namespace detail

} // namespace ostrakel
