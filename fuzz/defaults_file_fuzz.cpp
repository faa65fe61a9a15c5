// Fuzz target: the user-defaults file reader, read back through every kind of value.
// The reader lives in the application, which fuzz builds do not make; its source, which
// needs only the core, is compiled in here.
#include "trevanor/state/defaults.cpp"

#include "fuzz_folder.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Removed when the process ends, with everything the reader left in it.
const std::filesystem::path& defaultsFileFolder() {
    static const std::filesystem::path& path = []() -> const std::filesystem::path& {
        const std::filesystem::path& folder = fuzz_folder::processFolder("trevanor-defaults-fuzz-");
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) {
            std::abort();
        }
        return folder;
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out(defaultsFileFolder() / trevanor::Defaults::fileName,
                          std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    trevanor::Defaults defaults(defaultsFileFolder());
    for (const char* key : {"units", "appLanguage", "flag", "count", "list", "raw", ""}) {
        (void)defaults.boolValue(key);
        (void)defaults.integerValue(key);
        (void)defaults.doubleValue(key);
        (void)defaults.textValue(key);
        (void)defaults.textListValue(key);
        (void)defaults.bytesValue(key);
    }
    return 0;
}
