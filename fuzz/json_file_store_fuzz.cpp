// Fuzz target: the JSON file store loading outside bytes as a list of plans, a list of records,
// a single record or its metadata, or read-only; whatever it keeps (a damaged list's leading
// records included) must save, load again and then save to the same bytes, nothing on disk may
// be lost, and a read-only store changes nothing. A list's saves, unchanged, reordered and
// edited, must write the same bytes whether its records were compared with their stored text
// while loading or only when a save needed it.
//
// Input: the first byte picks the file; the rest is its content, and after the first NUL byte
// the content of the file's ".lastgood" copy.
#include "fuzz_folder.hpp"

#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/store/file_store_error.hpp"
#include "ostrakel/store/json_file_store.hpp"
#include "ostrakel/store/json_record.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <vector>

/// A stored record type whose records the store compares with their stored text while loading.
template <class R> struct ComparedAtLoad { R record; };

namespace ostrakel {
template <class R> struct RecordCoding<ComparedAtLoad<R>> {
    static ComparedAtLoad<R> decode(const nlohmann::json& json) {
        return {RecordCoding<R>::decode(json)};
    }
    static void encode(const ComparedAtLoad<R>& value, nlohmann::json& out) {
        RecordCoding<R>::encode(value.record, out);
    }
};
} // namespace ostrakel

namespace {

namespace fs = std::filesystem;
using namespace ostrakel;

const fs::path& jsonFileStoreFolder() {
    return fuzz_folder::processFolder("trevanor-store-fuzz-");
}

using fuzz_folder::readFile;
using fuzz_folder::writeFile;

Date fixedClock() {
    return Date::fromMillisecondsSince1970(1.7e12);
}

/// Loads `file` as `T`; what loads must save, reload and save again to identical bytes.
template <class T> void roundTrip(std::string_view file, std::string_view content) {
    const fs::path path = jsonFileStoreFolder() / file;
    std::optional<T> value;
    {
        JSONFileStore store(jsonFileStoreFolder(), fixedClock);
        value = store.load<T>(file, T{});
        (void)store.heldRecords(file);
        (void)store.retainedSyncKeys(file, "plans", {"plans/a"});
        if (!value) {
            // Nothing readable: the bytes must still be on disk, untouched.
            if (fs::is_regular_file(path) && readFile(path) != content) {
                std::abort();
            }
            store.save(T{}, file); // refused or skipped, never a loss
            if (fs::is_regular_file(path) && readFile(path) != content) {
                std::abort();
            }
            return;
        }
        store.save(*value, file);
    }
    const std::string first = readFile(path);
    JSONFileStore again(jsonFileStoreFolder(), fixedClock);
    const auto reloaded = again.load<T>(file);
    if (!reloaded) {
        std::abort();
    }
    again.save(*reloaded, file);
    if (readFile(path) != first) {
        std::abort();
    }
}

void touch(PlanInput& plan) {
    plan.name += "!";
}
void touch(JsonRecord& record) {
    record.update([](AnyJSON& value) { (*value.asObject())["fuzzEdit"] = AnyJSON(true); });
}
template <class R> void touch(ComparedAtLoad<R>& value) {
    touch(value.record);
}

/// What the records a load kept encode to, joined.
template <class R> std::string encodingOf(const std::vector<R>& records) {
    std::string text;
    for (const auto& record : records) {
        nlohmann::json out;
        RecordCoding<R>::encode(record, out);
        text += out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        text += '\n';
    }
    return text;
}

struct Saves {
    std::string loaded; ///< what the loaded records encode to
    std::vector<std::string> written;
};

/// The bytes of `file` after each save: unchanged, reversed, its first record edited.
template <class R>
Saves savesOf(const fs::path& dir, std::string_view file, std::string_view content,
              std::optional<std::string_view> good) {
    std::error_code error;
    fs::create_directories(dir / JSONFileStore::copiesFolder, error);
    writeFile(dir / file, content);
    if (good) {
        writeFile(dir / JSONFileStore::copiesFolder / (std::string(file) + ".lastgood"), *good);
    }
    JSONFileStore store(dir, fixedClock);
    auto value = store.load<std::vector<R>>(file);
    Saves saves;
    if (!value) {
        return saves;
    }
    try {
        saves.loaded = encodingOf(*value);
    } catch (const std::exception&) {
        saves.loaded = "unencodable";
    }
    for (int step = 0; step < 3; ++step) {
        if (step == 1) {
            std::reverse(value->begin(), value->end());
        } else if (step == 2 && !value->empty()) {
            touch(value->front());
        }
        try {
            store.save(*value, file);
            saves.written.push_back(readFile(dir / file));
        } catch (const FileStoreError& failure) {
            saves.written.push_back(std::string("failed: ") + failure.what());
        }
    }
    return saves;
}

template <class R>
void sameBytesEitherWay(std::string_view file, std::string_view content,
                        std::optional<std::string_view> good) {
    auto deferred = savesOf<R>(jsonFileStoreFolder() / "deferred", file, content, good);
    auto atLoad =
        savesOf<ComparedAtLoad<R>>(jsonFileStoreFolder() / "at-load", file, content, good);
    if (deferred.loaded != atLoad.loaded && deferred.written.size() == 3 &&
        atLoad.written.size() == 3) {
        // Records given fresh identifiers while they decoded differ between the two loads:
        // only the saves of unchanged records can be compared.
        deferred.written.pop_back();
        atLoad.written.pop_back();
    }
    if (deferred.written != atLoad.written) {
        std::abort();
    }
}

void clear() {
    std::error_code error;
    fs::remove_all(jsonFileStoreFolder(), error);
    fs::create_directories(jsonFileStoreFolder() / JSONFileStore::copiesFolder, error);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    const auto split = input.find('\0');
    const std::string_view content = input.substr(0, split);
    const std::string_view names[] = {"plans.json", "divelog.json", "profile.json",
                                      JSONFileStore::metaFile, "divesites.json"};
    const std::string_view file = names[data[0] % 5];

    clear();
    writeFile(jsonFileStoreFolder() / file, content);
    if (split != std::string_view::npos) {
        writeFile(jsonFileStoreFolder() / JSONFileStore::copiesFolder /
                      (std::string(file) + ".lastgood"),
                  input.substr(split + 1));
    }
    const auto goodCopy = split == std::string_view::npos
                              ? std::nullopt
                              : std::optional<std::string_view>(input.substr(split + 1));
    try {
        switch (data[0] % 5) {
        case 0:
            roundTrip<std::vector<PlanInput>>(file, content);
            sameBytesEitherWay<PlanInput>(file, content, goodCopy);
            break;
        case 1:
            roundTrip<std::vector<JsonRecord>>(file, content);
            sameBytesEitherWay<JsonRecord>(file, content, goodCopy);
            break;
        case 2:
            roundTrip<JsonObjectRecord>(file, content);
            break;
        case 4: {
            // Read-only: whatever the bytes, the folder stays exactly as it was.
            const fs::path copyPath = jsonFileStoreFolder() / JSONFileStore::copiesFolder /
                                      (std::string(file) + ".lastgood");
            const std::string lastGood = readFile(copyPath);
            JSONFileStore store(jsonFileStoreFolder(), fixedClock,
                                JSONFileStore::dataFolderSyncedLists(),
                                JSONFileStore::Access::readOnly);
            const auto value = store.load<std::vector<JsonRecord>>(file);
            try {
                store.save(value.value_or(std::vector<JsonRecord>{}), file);
                std::abort();
            } catch (const FileStoreError&) {
            }
            if (readFile(jsonFileStoreFolder() / file) != content ||
                readFile(copyPath) != lastGood ||
                fs::exists(jsonFileStoreFolder() / JSONFileStore::metaFile)) {
                std::abort();
            }
            break;
        }
        default: {
            JSONFileStore store(jsonFileStoreFolder(), fixedClock);
            (void)store.storedSchemaVersion();
            (void)store.deletionUncertain("plans.json");
            (void)store.retainedSyncKeys("plans.json", "plans", {"plans/a", "log/b"});
            store.writeMeta("fuzz");
            if (store.storedSchemaVersion().value_or(0) < JSONFileStore::schemaVersion) {
                std::abort();
            }
            break;
        }
        }
    } catch (...) {
        // Every outcome of these operations is a result, never an exception.
        std::abort();
    }
    return 0;
}
