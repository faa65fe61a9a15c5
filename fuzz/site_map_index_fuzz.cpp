// Fuzz target: the map picture store reading an index file it did not write. Nothing throws;
// every record it keeps names a plain file inside its folder; nothing outside is ever deleted;
// what it writes back reads the same.
#include "fuzz_folder.hpp"

#include "ostrakel/sites/site_map_snapshots.hpp"
#include "ostrakel/util/atomic_file.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace ostrakel;

const fs::path& siteMapIndexFolder() {
    return fuzz_folder::processFolder("trevanor-site-map-index-fuzz-");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::error_code error;
    const fs::path root = siteMapIndexFolder() / "snapshots";
    fs::remove_all(siteMapIndexFolder(), error);
    fs::create_directories(root / "sub", error);
    std::ofstream(siteMapIndexFolder() / "outside.jpg", std::ios::binary) << "keep";
    std::ofstream(root / "sub" / "inner.jpg", std::ios::binary) << "keep";
    std::ofstream(root / "0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D-standard.jpg", std::ios::binary)
        << "jpeg";
    try {
        AtomicFile::write(root / "index.json",
                          std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const FileError&) {
        return 0;
    }
    try {
        SiteMapSnapshotStore store(root);
        const auto all = store.all();
        for (const auto& snapshot : all) {
            if (!SiteMapSnapshotStore::isPlainFileName(snapshot.fileName) ||
                !fs::exists(store.url(snapshot))) {
                std::abort();
            }
            (void)store.thumbnail(snapshot, 32);
        }
        (void)store.totalBytes();
        if (!all.empty()) {
            store.remove(all.front().siteID);
            const SiteMapSnapshotStore again(root);
            if (again.all() != store.all()) {
                std::abort();
            }
        }
        store.clear();
        if (!fs::exists(siteMapIndexFolder() / "outside.jpg") ||
            !fs::exists(root / "sub" / "inner.jpg")) {
            std::abort(); // nothing outside the store's own names is ever deleted
        }
    } catch (...) {
        std::abort();
    }
    return 0;
}
