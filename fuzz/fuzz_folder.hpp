// A scratch folder for fuzz targets that work on real files, and plain whole-file reads and
// writes inside it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace fuzz_folder {

/// The folder of this process, removed when the process ends normally. A memory file system
/// keeps the flushes of every save cheap. One folder per process, whatever the prefix of later
/// calls.
inline const std::filesystem::path& processFolder(std::string_view prefix) {
    struct Folder {
        std::filesystem::path path;
        explicit Folder(std::string_view name) {
            // A TMPDIR of the caller's wins, so a test run can check that nothing stays.
            const char* chosen = std::getenv("TMPDIR");
            const std::filesystem::path base = chosen != nullptr && *chosen != '\0'
                                                   ? std::filesystem::path(chosen)
                                               : std::filesystem::is_directory("/dev/shm")
                                                   ? std::filesystem::path("/dev/shm")
                                                   : std::filesystem::temp_directory_path();
            path = base / (std::string(name) + std::to_string(::getpid()));
        }
        ~Folder() {
            std::error_code error;
            std::filesystem::remove_all(path, error);
        }
        Folder(const Folder&) = delete;
        Folder& operator=(const Folder&) = delete;
    };
    static const Folder instance(prefix);
    return instance.path;
}

inline void writeFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace fuzz_folder
