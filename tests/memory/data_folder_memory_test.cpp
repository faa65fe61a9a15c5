// A data folder of some tens of megabytes loads and saves within a small multiple of its size:
// lists are read and written record by record, never as one document.
#include "counting_allocator.hpp"

#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/store/json_file_store.hpp"
#include "ostrakel/store/json_record.hpp"
#include "ostrakel/store/record_coding.hpp"
#include "ostrakel/util/uuid.hpp"

#include "../support/temp_dir.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace ostrakel::tests::data_folder_memory_test_cpp {

namespace fs = std::filesystem;
namespace counting = counting_allocator;

/// Writes a JSON array of `count` elements a chunk at a time, so that making the folder never
/// holds a file whole.
std::uintmax_t writeList(const fs::path& path, int count,
                         const std::function<std::string(int)>& element) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    EXPECT_NE(file, nullptr);
    std::string chunk = "[";
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            chunk += ',';
        }
        chunk += element(i);
        if (chunk.size() > (1u << 16) || i + 1 == count) {
            EXPECT_EQ(std::fwrite(chunk.data(), 1, chunk.size(), file), chunk.size());
            chunk.clear();
        }
    }
    chunk += ']';
    EXPECT_EQ(std::fwrite(chunk.data(), 1, chunk.size(), file), chunk.size());
    std::fclose(file);
    return fs::file_size(path);
}

std::string id(int i, char kind) {
    return fmt::format("{:08x}-0000-4000-8{}00-{:012x}", i, kind, i * 7919);
}

struct List {
    const char* file;
    int count;
    std::function<std::string(int)> element;
};

/// The biggest lists of a data folder, each written as the store writes it (canonical form).
const std::vector<List>& lists() {
    static const std::vector<List> all = {
        {"certifications.json", 60'000,
         [](int i) {
             return fmt::format(R"({{"agency":"Agency","id":"{}","issued":"2020-01-{:02}",)"
                                R"("level":"Full cave","number":"{}"}})",
                                id(i, 'c'), 1 + i % 28, 1'000'000 + i);
         }},
        {"divelog.json", 30'000,
         [](int i) {
             return fmt::format(
                 R"({{"date":{},"durationMin":{},"gases":["EAN32"],"id":"{}","maxDepthM":{},)"
                 R"("mode":"oc","notes":"Drift along the wall, turtle at 18 m",)"
                 R"("site":"Blue Hole {}","suit":"wet","weightsKg":4,"wetsuitMm":5}})",
                 600'000'000 + i * 7200, 30 + i % 40, id(i, 'd'), 10 + i % 30, i % 500);
         }},
        {"divesites.json", 20'000,
         [](int i) {
             return fmt::format(
                 R"({{"altitudeM":0,"createdAt":700000000,"difficulty":"intermediate",)"
                 R"("entry":"boat","id":"{}","latitude":{},"longitude":{},"maxDepthM":30,)"
                 R"("name":"Reef {}","notes":"Moorings on the north side; current at ebb",)"
                 R"("region":"Red Sea","type":"reef","updatedAt":700000000,"water":"salt"}})",
                 id(i, 's'), -60 + (i % 1200) / 10, -170 + (i / 1200) / 2, i);
         }},
    };
    return all;
}

/// The samples in turn, every seventh one a repeat dive.
PlanInput plan(int i) {
    static const std::vector<PlanInput> samples = {PlanInput::sampleTech(), PlanInput::sampleCCR(),
                                                   PlanInput::sampleRec()};
    auto plan = samples[std::size_t(i) % samples.size()];
    plan.id = Uuid::parse(id(i, 'a')).value();
    plan.name += fmt::format(" {}", i);
    if (i % 7 == 3) {
        plan.previous = PreviousDive(TissueState{}, 12.5, 30, 90 + i % 60);
    }
    return plan;
}

std::string planText(const PlanInput& plan) {
    nlohmann::json encoded;
    RecordCoding<PlanInput>::encode(plan, encoded);
    return encoded.dump();
}

std::string planText(int i) {
    return planText(plan(i));
}

std::string readText(const fs::path& path) {
    std::string bytes(static_cast<std::size_t>(fs::file_size(path)), '\0');
    std::FILE* file = std::fopen(path.c_str(), "rb");
    EXPECT_NE(file, nullptr);
    EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), file), bytes.size());
    std::fclose(file);
    return bytes;
}

// A whole-document read takes 17 to 20 bytes per byte of file; a list read record by record
// holds the file's bytes only while it reads them, and then its records, the untyped ones
// packed (1.8 at the last measure).
constexpr double loadBytesPerFileByte = 2;
// Per byte of the file saved: the file's current bytes, read to be kept as its last good copy;
// the new bytes go to the new file as they are made.
constexpr double saveBytesPerFileByte = 1.75;

TEST(DataFolderMemory, LoadAndSaveStayWithinAMultipleOfTheFiles) {
    TempDir dir;
    std::uintmax_t total = 0;
    for (const auto& list : lists()) {
        total += writeList(dir.path() / list.file, list.count, list.element);
    }
    total += writeList(dir.path() / "plans.json", 1'500, [](int i) { return planText(i); });
    ASSERT_GT(total, 20u * 1024u * 1024u);

    JSONFileStore store(dir.path());
    const std::size_t before = counting::current();
    counting::resetPeak();
    std::vector<std::vector<JsonRecord>> loaded;
    for (const auto& list : lists()) {
        auto records = store.load<std::vector<JsonRecord>>(list.file);
        ASSERT_TRUE(records);
        ASSERT_EQ(records->size(), std::size_t(list.count)) << list.file;
        loaded.push_back(std::move(*records));
    }
    auto plans = store.load<std::vector<PlanInput>>("plans.json");
    ASSERT_TRUE(plans);
    ASSERT_EQ(plans->size(), 1'500u);
    const double loadPeak = double(counting::peak() - before) / double(total);
    RecordProperty("loadBytesPerFileByte", fmt::format("{:.2f}", loadPeak));
    EXPECT_LE(loadPeak, loadBytesPerFileByte);

    // Saving a changed list writes it without a second copy of the records beside them, nor
    // its new text whole: the file it replaces, no more.
    double savePeak = 0;
    const auto saved = [&](const char* file, const std::function<void()>& save) {
        const std::size_t held = counting::current();
        counting::resetPeak();
        save();
        const auto bytes = double(fs::file_size(dir.path() / file));
        savePeak = std::max(savePeak, double(counting::peak() - held) / bytes);
    };
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        loaded[i].front().update(
            [](AnyJSON& first) { (*first.asObject())["notes"] = AnyJSON("changed"); });
        saved(lists()[i].file, [&] { store.save(loaded[i], lists()[i].file); });
    }
    plans->front().name = "Changed";
    saved("plans.json", [&] { store.save(*plans, "plans.json"); });
    RecordProperty("saveBytesPerFileByte", fmt::format("{:.2f}", savePeak));
    EXPECT_LE(savePeak, saveBytesPerFileByte);
    EXPECT_TRUE(store.issues().empty());

    // What was written reads back as what was saved.
    JSONFileStore again(dir.path());
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        EXPECT_EQ(again.load<std::vector<JsonRecord>>(lists()[i].file), loaded[i])
            << lists()[i].file;
    }
    EXPECT_EQ(again.load<std::vector<PlanInput>>("plans.json"), plans);
}

// A plan is a typed record a few times the size of its text: what the list holds per plan, and
// how it grows, decide the load's peak.
constexpr double planLoadBytesPerFileByte = 3;

TEST(DataFolderMemory, APlansListLoadsWithinAMultipleOfItsFileAndKeepsItsBytes) {
    TempDir dir;
    constexpr int count = 8'000;
    const auto bytes =
        writeList(dir.path() / "plans.json", count, [](int i) { return planText(i); });
    ASSERT_GT(bytes, 10u * 1024u * 1024u);
    const std::string original = readText(dir.path() / "plans.json");

    JSONFileStore store(dir.path());
    const std::size_t before = counting::current();
    counting::resetPeak();
    auto plans = store.load<std::vector<PlanInput>>("plans.json");
    const double loadPeak = double(counting::peak() - before) / double(bytes);
    ASSERT_TRUE(plans);
    ASSERT_EQ(plans->size(), std::size_t(count));
    RecordProperty("planLoadBytesPerFileByte", fmt::format("{:.2f}", loadPeak));
    EXPECT_LE(loadPeak, planLoadBytesPerFileByte);
    // Each plan is what its own text reads as.
    for (int i = 0; i < count; ++i) {
        ASSERT_EQ((*plans)[std::size_t(i)],
                  RecordCoding<PlanInput>::decode(nlohmann::json::parse(planText(i))))
            << i;
    }

    // Unchanged, the list writes nothing; changed, it writes exactly what its plans encode.
    store.save(*plans, "plans.json");
    EXPECT_EQ(readText(dir.path() / "plans.json"), original);
    (*plans)[3].previous.reset();
    (*plans)[4].previous = PreviousDive(TissueState{}, 1, 2, 3);
    (*plans)[5].name = "Changed";
    store.save(*plans, "plans.json");
    const auto expected = writeList(dir.path() / "expected.json", count,
                                    [&](int i) { return planText((*plans)[std::size_t(i)]); });
    EXPECT_EQ(fs::file_size(dir.path() / "plans.json"), expected);
    EXPECT_EQ(readText(dir.path() / "plans.json"), readText(dir.path() / "expected.json"));
    EXPECT_TRUE(store.issues().empty());
}

TEST(DataFolderMemory, ElementsThatAreNoRecordsTakeNoRoomForRecords) {
    // Each two-byte element would have room for a plan of some 1,500 bytes made for it.
    TempDir dir;
    constexpr int count = 300'000;
    const auto bytes = writeList(dir.path() / "plans.json", count, [](int) { return "1"; });
    JSONFileStore store(dir.path());
    const std::size_t before = counting::current();
    counting::resetPeak();
    const auto plans = store.load<std::vector<PlanInput>>("plans.json");
    const double loadPeak = double(counting::peak() - before) / double(bytes);
    ASSERT_TRUE(plans);
    EXPECT_TRUE(plans->empty());
    EXPECT_EQ(store.heldRecords("plans.json").size(), std::size_t(count));
    // The held elements' trees take some 16 bytes per element, and their list grows.
    RecordProperty("heldLoadBytesPerFileByte", fmt::format("{:.2f}", loadPeak));
    EXPECT_LE(loadPeak, 40);
}

} // namespace ostrakel::tests::data_folder_memory_test_cpp
