// The catalogue generator merges authored files and refuses every malformed entry by name.
#include "catalog_merge.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

using catalog_gen::merge;
using catalog_gen::MergeError;
using catalog_gen::SourceFile;

std::string entry(std::string_view id, std::string_view ru = "ру") {
    return "\"" + std::string(id) + "\": {\"ru\": \"" + std::string(ru) +
           "\", \"en\": \"en\", \"de\": \"de\", \"es\": \"es\", \"zh\": \"zh\", "
           "\"zh-Hant\": \"zt\"}";
}

TEST(CatalogMerge, MergesFilesIntoParallelArraysWithGaps) {
    const auto merged = merge({
        {"units.json", "{" + entry("3", "м") + "," + entry("0", "бар") + "}"},
        {"gas.json", "{" + entry("5", "м") + "}"},
        {"empty.json", "{}"},
    });
    for (const auto& list : merged.lists) {
        ASSERT_EQ(list.size(), 6u);
        EXPECT_EQ(list[1], "");
        EXPECT_EQ(list[4], "");
    }
    EXPECT_EQ(merged.lists[0][3], "м");
    EXPECT_EQ(merged.lists[1][5], "en");
    EXPECT_EQ(merged.lists[5][0], "zt");
    // The first identifier of a Russian text wins.
    EXPECT_EQ(merged.sourceIds.at("м"), 3);
    EXPECT_EQ(merged.sourceIds.at("бар"), 0);

    const auto ru = nlohmann::json::parse(catalog_gen::arrayJson(merged.lists[0]));
    EXPECT_EQ(ru.size(), 6u);
    EXPECT_EQ(ru[3], "м");
    const auto ids = nlohmann::json::parse(catalog_gen::sourceIdsJson(merged.sourceIds));
    EXPECT_EQ(ids.at("м"), 3);
}

TEST(CatalogMerge, NoFilesGiveEmptyArrays) {
    const auto merged = merge({});
    for (const auto& list : merged.lists) {
        EXPECT_TRUE(list.empty());
    }
    EXPECT_EQ(catalog_gen::arrayJson(merged.lists[0]), "[]\n");
}

TEST(CatalogMerge, RefusesMalformedAuthoring) {
    const std::string full = R"("en": "en", "de": "de", "es": "es", "zh": "zh", "zh-Hant": "zt")";
    struct Case {
        const char* name;
        std::vector<SourceFile> files;
        std::vector<std::string> mentions;
    } cases[] = {
        {"duplicate across files",
         {{"a.json", "{" + entry("7") + "}"}, {"b.json", "{" + entry("7") + "}"}},
         {"b.json", "id 7", "a.json"}},
        {"duplicate in one file",
         {{"a.json", "{" + entry("7") + "," + entry("7") + "}"}},
         {"a.json", "duplicate id \"7\""}},
        {"duplicate language",
         {{"a.json", R"({"1": {"ru": "a", "ru": "b", )" + full + "}}"}},
         {"a.json", "id \"1\"", "duplicate member \"ru\""}},
        {"negative id", {{"a.json", "{" + entry("-1") + "}"}}, {"a.json", "id \"-1\""}},
        {"text id", {{"a.json", "{" + entry("depth") + "}"}}, {"a.json", "id \"depth\""}},
        {"leading zero", {{"a.json", "{" + entry("07") + "}"}}, {"a.json", "id \"07\""}},
        {"too large", {{"a.json", "{" + entry("100000") + "}"}}, {"a.json", "id \"100000\""}},
        {"missing language",
         {{"a.json", R"({"2": {"ru": "a", "en": "b"}})"}},
         {"a.json", "id 2", "\"de\" is missing"}},
        {"empty language",
         {{"a.json", R"({"2": {"ru": " ", )" + full + "}}"}},
         {"a.json", "id 2", "\"ru\" is empty"}},
        {"language not a text",
         {{"a.json", R"({"2": {"ru": 5, )" + full + "}}"}},
         {"a.json", "id 2", "\"ru\" is not a text"}},
        {"unknown language",
         {{"a.json", R"({"2": {"ru": "a", "fr": "b", )" + full + "}}"}},
         {"a.json", "id 2", "unknown language \"fr\""}},
        {"entry not an object", {{"a.json", R"({"2": "m"})"}}, {"a.json", "id 2"}},
        {"top level array", {{"a.json", R"(["m"])"}}, {"a.json", "top level"}},
        {"malformed JSON", {{"a.json", R"({"2": {)"}}, {"a.json", "malformed JSON"}},
        {"invalid UTF-8", {{"a.json", "{\"2\": {\"ru\": \"\xff\"}}"}}, {"a.json", "malformed"}},
    };
    for (const auto& c : cases) {
        try {
            (void)merge(c.files);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const MergeError& e) {
            const std::string message = e.what();
            for (const auto& m : c.mentions) {
                EXPECT_NE(message.find(m), std::string::npos) << c.name << ": " << message;
            }
        }
    }
}

} // namespace
