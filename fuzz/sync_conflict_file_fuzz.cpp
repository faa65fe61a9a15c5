// Fuzz target: the held sync conflicts read from the data folder. Whatever loads must save and
// load again to the same conflicts and bases, and a damaged file must never read as a clean one
// with nothing held.
#include "fuzz_folder.hpp"

#include "ostrakel/store/file_store_error.hpp"
#include "ostrakel/store/json_file_store.hpp"
#include "ostrakel/sync/sync_conflict_file.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto& base = fuzz_folder::processFolder("sync-conflict-fuzz-");
    const auto folder = base / "data";
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    std::filesystem::create_directories(folder, error);
    fuzz_folder::writeFile(folder / std::string(ostrakel::SyncConflictFile::fileName),
                           std::string_view(reinterpret_cast<const char*>(data), size));
    ostrakel::SyncConflictFile::Loaded first;
    {
        ostrakel::JSONFileStore store(folder);
        first = ostrakel::SyncConflictFile::load(store);
        try {
            ostrakel::SyncConflictFile::save(store, first.conflicts, first.bases);
        } catch (const ostrakel::FileStoreError&) {
            return 0; // a value the encoder refuses stays unwritten
        }
    }
    ostrakel::JSONFileStore again(folder);
    const auto second = ostrakel::SyncConflictFile::load(again);
    if (second.damaged || second.conflicts != first.conflicts) {
        std::abort();
    }
    // Only the bases of held records are written back.
    for (const auto& [key, value] : second.bases) {
        const auto found = first.bases.find(key);
        if (found == first.bases.end() || !(found->second == value)) {
            std::abort();
        }
    }
    return 0;
}
