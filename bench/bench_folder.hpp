// A private temporary folder for one benchmark, removed afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace bench_folder {

// Owns a freshly made directory from construction to destruction; copying is deleted because two
// owners would both remove it.
class Folder {
public:
    Folder() {
        std::string path =
            (std::filesystem::temp_directory_path() / "trevanor-bench-XXXXXX").string();
        if (::mkdtemp(path.data()) == nullptr) {
            std::abort();
        }
        path_ = path;
    }
    ~Folder() {
        // The error_code overload reports a failed removal without throwing, which matters because
        // an exception leaving a destructor ends the process.
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace bench_folder
