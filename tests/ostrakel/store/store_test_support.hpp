// Helpers of the JSON file store tests: a settable clock, records from JSON text, folder views.
#pragma once

#include "ostrakel/store/json_file_store.hpp"
#include "ostrakel/store/json_record.hpp"
#include "ostrakel/store/record_coding.hpp"

#include <nlohmann/json.hpp>

#include "../../support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace ostrakel::tests {

namespace fs = std::filesystem;

/// A clock the test moves by hand; copies share the time.
class TestClock {
public:
    static constexpr std::int64_t start = 1'700'000'000'000; // ms since 1970

    Date operator()() const { return Date::fromMillisecondsSince1970(double(*ms_)); }
    void advance(std::int64_t ms) const { *ms_ += ms; }
    std::int64_t ms() const { return *ms_; }

private:
    std::shared_ptr<std::int64_t> ms_ = std::make_shared<std::int64_t>(start);
};

inline JsonRecord record(std::string_view json) {
    return RecordCoding<JsonRecord>::decode(nlohmann::json::parse(json));
}

/// Records of a JSON array text.
inline std::vector<JsonRecord> records(std::string_view json) {
    std::vector<JsonRecord> list;
    for (const auto& element : nlohmann::json::parse(json)) {
        list.push_back(RecordCoding<JsonRecord>::decode(element));
    }
    return list;
}

inline std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        return {};
    }
    std::string text(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    return text;
}

inline void writeText(const fs::path& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

/// The file's content parsed, so tests compare values and not spacing.
inline nlohmann::json readJson(const fs::path& path) {
    return nlohmann::json::parse(readText(path));
}

/// Every entry under `folder`, relative and sorted, folders ending in "/".
inline std::vector<std::string> listing(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        auto name = fs::relative(entry.path(), folder).string();
        if (entry.is_directory()) {
            name += "/";
        }
        names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

inline unsigned permissions(const fs::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return 0;
    }
    return info.st_mode & 07777u;
}

/// A fresh folder, a hand-moved clock and paths into the folder.
class StoreTest : public ::testing::Test {
protected:
    TempDir dir;
    TestClock clock;

    fs::path at(std::string_view name) const { return dir.path() / name; }
    fs::path copy(std::string_view name) const {
        return dir.path() / JSONFileStore::copiesFolder / name;
    }
};

inline std::string stampName(std::string_view base, std::int64_t ms) {
    return std::string(base) + std::to_string(ms);
}

} // namespace ostrakel::tests
