// Fuzz target: the user-defaults file reader, read back through every kind of value.
// The reader lives in the application, which fuzz builds do not make; its source, which
// needs only the core, is compiled in here.
#include "trevanor/state/defaults.cpp"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

const std::filesystem::path& defaultsFileFolder() {
    static const std::filesystem::path path = [] {
        std::string name =
            (std::filesystem::temp_directory_path() / "defaults-fuzz-XXXXXX").string();
        if (::mkdtemp(name.data()) == nullptr) {
            std::abort();
        }
        return std::filesystem::path(name);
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
