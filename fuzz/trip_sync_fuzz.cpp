// Fuzz target: items pulled from the account server applied to the trip book. Whatever
// arrives, the book never throws, keeps only valid trips and photo records, writes nothing
// outside its folder, and offers again what it took.
#include "fuzz_folder.hpp"

#include "ostrakel/trips/trip_book.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/json_reader.hpp"
#include "ostrakel/util/sync_coding.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace ostrakel;

const fs::path& tripSyncFolder() {
    return fuzz_folder::processFolder("trevanor-trip-sync-fuzz-");
}

bool onlyExpectedNames() {
    for (const auto& entry : fs::directory_iterator(tripSyncFolder())) {
        const auto name = entry.path().filename().string();
        if (name != "trips.json" && name != "photos" && name != "photo-sync.json" &&
            name != "safety-copies") {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::error_code error;
    fs::remove_all(tripSyncFolder(), error);
    fs::create_directories(tripSyncFolder(), error);
    nlohmann::json items;
    try {
        items = SyncCoding::decode(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const JsonReadError&) {
        return 0;
    }
    if (!items.is_array()) {
        items = nlohmann::json::array({items});
    }
    try {
        TripBook book(tripSyncFolder());
        book.setPrefs({true, true});
        for (const auto& element : items) {
            SyncItem item;
            try {
                item = syncItemFromJson(element);
            } catch (const DecodingError&) {
                continue;
            }
            (void)book.apply(item);
        }
        for (const Trip& trip : book.trips()) {
            if (!trip.isValid()) {
                std::abort();
            }
        }
        for (const PhotoRecord& record : book.photoRecords()) {
            const auto file = book.url(record);
            if (!record.isValid() || !file || file->parent_path() != tripSyncFolder() / "photos") {
                std::abort();
            }
        }
        const auto offered = book.syncItems();
        if (offered.size() < book.trips().size()) {
            std::abort();
        }
        if (!onlyExpectedNames()) {
            std::abort();
        }
    } catch (...) {
        // Applying pulled items reports through its outcome, never by throwing.
        std::abort();
    }
    return 0;
}
