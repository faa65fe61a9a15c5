// The core library's resource bundle: JSON and other data files read at run time.
#include "ostrakel/util/resource_bundle.hpp"

#include "ostrakel/util/json_reader.hpp"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <cstdlib>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace ostrakel {

namespace {

std::filesystem::path executableDirectory() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        return {};
    }
    return exe.parent_path();
}

bool isDirectory(const std::filesystem::path& p) {
    std::error_code ec;
    return !p.empty() && std::filesystem::is_directory(p, ec);
}

bool isSafeName(std::string_view name) {
    if (name.empty() || name.front() == '.') {
        return false;
    }
    return name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

} // namespace

namespace detail {

std::filesystem::path chooseResourceRoot(const std::filesystem::path& executableDir,
                                         const std::filesystem::path& sourceTree,
                                         std::string_view environmentValue) {
    // An explicit choice overrides whatever bundle the installation or the build provides.
    if (!environmentValue.empty() && isDirectory(std::filesystem::path(environmentValue))) {
        return std::filesystem::path(environmentValue);
    }
    if (!executableDir.empty()) {
        auto installed = executableDir.parent_path() / "share" / "trevanor" / "resources";
        if (isDirectory(installed)) {
            return installed;
        }
    }
    return sourceTree;
}

} // namespace detail

const ResourceBundle& ResourceBundle::shared() {
    static const ResourceBundle bundle = [] {
        const char* env = std::getenv("TREVANOR_RESOURCES");
        return ResourceBundle(detail::chooseResourceRoot(
            executableDirectory(), std::filesystem::path(TREVANOR_SOURCE_RESOURCES),
            env ? std::string_view(env) : std::string_view()));
    }();
    return bundle;
}

std::optional<std::filesystem::path> ResourceBundle::find(std::string_view name,
                                                          std::string_view ext) const {
    if (!isSafeName(name) || ext.find('/') != std::string_view::npos) {
        return std::nullopt;
    }
    std::string file(name);
    if (!ext.empty()) {
        file += '.';
        file += ext;
    }
    auto path = root_ / file;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        return std::nullopt;
    }
    return path;
}

std::optional<std::string> ResourceBundle::readBytes(std::string_view name,
                                                     std::string_view ext) const {
    auto path = find(name, ext);
    if (!path) {
        return std::nullopt;
    }
    std::error_code ec;
    auto size = std::filesystem::file_size(*path, ec);
    if (ec || size > maxResourceBytes) {
        return std::nullopt;
    }
    std::ifstream in(*path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (in.gcount() != static_cast<std::streamsize>(bytes.size())) {
        return std::nullopt;
    }
    return bytes;
}

nlohmann::json ResourceBundle::readJson(std::string_view name) const {
    auto bytes = readBytes(name, "json");
    if (!bytes) {
        throw ResourceError(fmt::format("resource \"{}.json\" is missing or unreadable in {}", name,
                                        root_.string()));
    }
    try {
        return parseJson(*bytes);
    } catch (const JsonReadError& e) {
        throw ResourceError(fmt::format("resource \"{}.json\" is malformed: {}", name, e.what()));
    }
}

} // namespace ostrakel
