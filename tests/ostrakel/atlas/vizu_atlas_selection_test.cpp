// Saved atlas places and selection files: cleaning, the stored and file forms, the import checks
// and the merge into the trip.
#include "ostrakel/atlas/vizu_atlas_saved.hpp"
#include "ostrakel/atlas/vizu_atlas_selection.hpp"
#include "ostrakel/util/settings.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace ostrakel_tests::vizu_atlas_selection_test_cpp {

using namespace ostrakel;
using nlohmann::json;

namespace {

// Takes lists of place ids through their two stored forms and back, against a catalogue of three
// places that each test builds afresh. Saved favourites and trips go through sanitizeSaved and the
// settings, which tolerate bad data by leaving it out. Selection files go from buildSelection to
// jsonText and back through importSelection or checkSelection, which refuse bad data with a
// VizuAtlasError. errorOf flattens such an error to one string, so that the tests can pin both its
// code and its message.
VizuAtlasCatalog catalog() {
    VizuAtlasCatalog c(
        {{.id = "a", .name = "Cave A", .country = "Mexico", .region = "QR", .sourceIds = {"s1"}},
         {.id = "b", .name = "Café", .country = "France", .region = "Lot"},
         {.id = "c", .name = "C", .country = "Россия", .region = "Пермский край"}},
        {});
    // The version goes into each selection and its file name, and a file carrying another version
    // is refused on import.
    c.setCatalogVersion("2026-12-01.1");
    return c;
}

// Returns "code|message" for a VizuAtlasError and "ok" when nothing is thrown. An exception of
// another type passes through and fails the test.
std::string errorOf(const std::function<void()>& run) {
    try {
        run();
    } catch (const VizuAtlasError& e) {
        return e.code() + "|" + e.message();
    }
    return "ok";
}

TEST(VizuAtlasSaved, CleansAgainstTheCatalogue) {
    // Numbers, booleans and null are skipped without a trace, while unknown ids are reported as
    // dropped. "gone" stands in both lists but is reported once, and the repeated "a" is kept
    // once.
    const json stored = {{"favorites", {1, "a", "a", "gone", true, nullptr, "b"}},
                         {"trip", {"gone", "c", "lost"}}};
    const VizuAtlasSaved saved = VizuAtlas::sanitizeSaved(catalog(), &stored);
    EXPECT_EQ(saved.favorites, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(saved.trip, (std::vector<std::string>{"c"}));
    EXPECT_EQ(saved.dropped, (std::vector<std::string>{"gone", "lost"}));
    // Stored data that is valid JSON but not an object counts as nothing saved, the same as a
    // missing value.
    const json array = json::array({"a"});
    EXPECT_EQ(VizuAtlas::sanitizeSaved(catalog(), &array), VizuAtlasSaved{});
    EXPECT_EQ(VizuAtlas::sanitizeSaved(catalog(), nullptr), VizuAtlasSaved{});
    EXPECT_EQ(VizuAtlasSaved{}.storedJSON(), R"({"favorites":[],"trip":[]})");
    EXPECT_EQ(VizuAtlasSaved{}.storedJSON().size(), 26u);
}

TEST(VizuAtlasSaved, RoundTripsThroughTheSettings) {
    MemorySettings settings;
    EXPECT_EQ(VizuAtlas::readSaved(catalog(), settings), VizuAtlasSaved{});
    // The members are favorites, trip and dropped, in that order. The dropped list describes one
    // clean-up and is not written out.
    VizuAtlasSaved saved{{"b", "a"}, {"c"}, {"ignored"}};
    VizuAtlas::writeSaved(saved, settings);
    EXPECT_EQ(settings.textValue(VizuAtlas::savedKey), R"({"favorites":["b","a"],"trip":["c"]})");
    // Reading back yields an empty dropped list, so it has to be cleared before the two values can
    // be equal.
    saved.dropped.clear();
    EXPECT_EQ(VizuAtlas::readSaved(catalog(), settings), saved);
    // Unreadable text gives an empty result instead of an exception.
    settings.setText(VizuAtlas::savedKey, "{not json");
    EXPECT_EQ(VizuAtlas::readSaved(catalog(), settings), VizuAtlasSaved{});
    MemorySettings bytes;
    // The value may also be held as bytes, and the absent favorites list reads as empty.
    bytes.setBytes(VizuAtlas::savedKey, R"({"trip":["a"]})");
    EXPECT_EQ(VizuAtlas::readSaved(catalog(), bytes).trip, std::vector<std::string>{"a"});
    // Switching an id off removes each of its copies; switching it on appends it at the end.
    EXPECT_EQ(VizuAtlas::toggle({"a", "b", "a"}, "a"), std::vector<std::string>{"b"});
    EXPECT_EQ(VizuAtlas::toggle({"b"}, "a"), (std::vector<std::string>{"b", "a"}));
}

TEST(VizuAtlasSelection, WritesAndReadsBackItsFile) {
    const VizuAtlasCatalog cat = catalog();
    // The unknown "zz" is left out without an error because known ids remain, and the second "a"
    // is merged into the first.
    const VizuAtlasSelection selection =
        VizuAtlas::buildSelection(cat, {"c", "a", "zz", "a"}, "2026-12-01T10:00:00Z");
    // An assertion, because the next line indexes into the list.
    ASSERT_EQ(selection.places.size(), 2u);
    EXPECT_EQ(selection.places[0].id, "a") << "catalogue order";
    // The whole text is pinned: member order, two-space indent, Cyrillic written as is, and a
    // closing newline. The coordinates member is written as null, and checkSelection refuses a
    // file that lacks it.
    EXPECT_EQ(selection.jsonText(), "{\n"
                                    "  \"schemaVersion\": \"vizu-atlas-selection/1.0\",\n"
                                    "  \"catalogVersion\": \"2026-12-01.1\",\n"
                                    "  \"createdAt\": \"2026-12-01T10:00:00Z\",\n"
                                    "  \"places\": [\n"
                                    "    {\n"
                                    "      \"id\": \"a\",\n"
                                    "      \"name\": \"Cave A\",\n"
                                    "      \"country\": \"Mexico\",\n"
                                    "      \"region\": \"QR\",\n"
                                    "      \"sourceIds\": [\n"
                                    "        \"s1\"\n"
                                    "      ],\n"
                                    "      \"coordinates\": null\n"
                                    "    },\n"
                                    "    {\n"
                                    "      \"id\": \"c\",\n"
                                    "      \"name\": \"C\",\n"
                                    "      \"country\": \"Россия\",\n"
                                    "      \"region\": \"Пермский край\",\n"
                                    "      \"sourceIds\": [],\n"
                                    "      \"coordinates\": null\n"
                                    "    }\n"
                                    "  ]\n"
                                    "}\n");
    // The trip c, b, c first loses its repeat. The file holds a and c, so a is appended and c is
    // reported as already present; b is in neither report because the file does not name it.
    const VizuAtlasMerge merge =
        VizuAtlas::importSelection(cat, selection.jsonText(), {"c", "b", "c"});
    EXPECT_EQ(merge.tripIds, (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_EQ(merge.added, std::vector<std::string>{"a"});
    EXPECT_EQ(merge.alreadyPresent, std::vector<std::string>{"c"});
    EXPECT_EQ(VizuAtlas::selectionFileName(cat, "favorites"),
              "vizu-atlas-favorites-2026-12-01.1.json");
    // A list name that is not recognized falls back to the trip's file name.
    EXPECT_EQ(VizuAtlas::selectionFileName(cat, "other"), "vizu-atlas-trip-2026-12-01.1.json");
    // The timestamp is bad too, but the empty selection is reported, so that check comes first.
    EXPECT_EQ(errorOf([&] { VizuAtlas::buildSelection(cat, {"zz"}, "bad"); }),
              "empty-selection|empty selection");
    // A date without a time is not a valid creation stamp.
    EXPECT_EQ(errorOf([&] { VizuAtlas::buildSelection(cat, {"a"}, "2026-12-01"); }),
              "invalid-envelope|selection");
}

TEST(VizuAtlasSelection, RefusesFaultyFiles) {
    const VizuAtlasCatalog cat = catalog();
    // A valid file for place a, which each case below spoils in its own way.
    const json good =
        json::parse(VizuAtlas::buildSelection(cat, {"a"}, "2026-12-01T10:00:00Z").jsonText());
    using Edit = std::function<void(json&)>;
    // Six well-formed places with distinct ids, so the envelope passes and the id check is
    // reached. That error lists all six; shortening the list is left to importErrorText.
    const auto six = [](json& v) {
        v["places"] = json::array();
        for (int i = 0; i < 6; ++i) {
            v["places"].push_back({{"id", "x" + std::to_string(i)},
                                   {"name", "X"},
                                   {"country", "X"},
                                   {"region", "X"},
                                   {"sourceIds", json::array()},
                                   {"coordinates", nullptr}});
        }
    };
    // Each result shows which check answers. The format is tested before the version, and a
    // malformed place is a fault of the envelope. When the catalogue version is empty there is
    // nothing to quote, so the message repeats the code.
    struct Case {
        const char* name;
        Edit edit;
        std::string result;
    } cases[] = {
        {"null", [](json& v) { v = nullptr; }, "wrong-format|not a selection"},
        {"numeric schema", [](json& v) { v["schemaVersion"] = 1; },
         "wrong-format|no cave-atlas-selection schemaVersion"},
        {"other version", [](json& v) { v["schemaVersion"] = "vizu-atlas-selection/2.0"; },
         "unsupported-version|vizu-atlas-selection/2.0"},
        {"extra member", [](json& v) { v["x"] = 1; }, "invalid-envelope|envelope"},
        {"shared id", [](json& v) { v["places"].push_back(v["places"][0]); },
         "invalid-envelope|envelope"},
        {"no coordinates", [](json& v) { v["places"][0].erase("coordinates"); },
         "invalid-envelope|envelope"},
        {"coordinates",
         [](json& v) {
             // The member has to be there and hold null: a pair of numbers is refused just like a
             // missing member.
             v["places"][0]["coordinates"] = {1, 2};
         },
         "invalid-envelope|envelope"},
        {"numeric source", [](json& v) { v["places"][0]["sourceIds"] = {1}; },
         "invalid-envelope|envelope"},
        {"local time", [](json& v) { v["createdAt"] = "2026-12-01T10:00:00+01:00"; },
         "invalid-envelope|envelope"},
        {"no places", [](json& v) { v["places"] = json::array(); }, "empty-selection|no places"},
        {"other catalogue", [](json& v) { v["catalogVersion"] = "2025-01-01.1"; },
         "catalog-version-mismatch|2025-01-01.1"},
        {"empty catalogue version", [](json& v) { v["catalogVersion"] = ""; },
         "catalog-version-mismatch|catalog-version-mismatch"},
        {"six unknown", six, "unknown-ids|x0, x1, x2, x3, x4, x5"},
        {"renamed", [](json& v) { v["places"][0]["name"] = "Other"; }, "place-mismatch|a"},
        {"decomposed name is the same",
         [](json& v) {
             // The name spells é as e plus a combining accent, while the catalogue has the single
             // character. The two must compare equal. The other members are set to those of place
             // b, since a difference there could cause a mismatch of its own.
             v["places"][0]["id"] = "b";
             v["places"][0]["name"] = "Cafe\u0301";
             v["places"][0]["country"] = "France";
             v["places"][0]["region"] = "Lot";
             v["places"][0]["sourceIds"] = json::array();
         },
         "ok"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that no edit carries over into the next.
        json value = good;
        c.edit(value);
        EXPECT_EQ(errorOf([&] { VizuAtlas::checkSelection(cat, &value); }), c.result) << c.name;
    }
}

TEST(VizuAtlasSelection, TextStagesAndMessages) {
    EXPECT_EQ(errorOf([] { VizuAtlas::selectionText(std::nullopt); }), "no-file|no file");
    // This byte opens a two-byte UTF-8 sequence that is never completed.
    EXPECT_EQ(errorOf([] { VizuAtlas::selectionText("\xC3"); }), "no-file|not UTF-8");
    // 256 KB is 262144 bytes: one byte more is refused, and the exact size passes below. Blank
    // content is no fault at this stage; parseSelectionText reports it.
    EXPECT_EQ(errorOf([] { VizuAtlas::selectionText(std::string(262145, ' ')); }),
              "too-large|larger than 256 KB");
    EXPECT_EQ(VizuAtlas::selectionText(std::string(262144, ' ')).size(), 262144u);
    EXPECT_EQ(errorOf([] { VizuAtlas::parseSelectionText(std::nullopt); }), "no-file|not text");
    // A byte order mark, an ideographic space and a line break together still count as empty.
    EXPECT_EQ(errorOf([] { VizuAtlas::parseSelectionText("\xEF\xBB\xBF \u3000\n"); }),
              "empty-file|empty");
    EXPECT_EQ(errorOf([] { VizuAtlas::parseSelectionText("{x"); }), "invalid-json|not JSON");
    // The literal null is valid JSON, so it passes here and is turned away later by checkSelection
    // as "not a selection".
    EXPECT_TRUE(VizuAtlas::parseSelectionText("null").is_null());

    VizuAtlasText::Table table;
    table["en"] = {{"ERR_UNKNOWN_IDS", "Unknown: {0}"},
                   {"ERR_CATALOG_VERSION", "{0} vs {1}"},
                   {"ERR_WRONG_FORMAT", "Wrong"}};
    const VizuAtlasText text(table, "en");
    // One id more than the message shows: five are listed and an ellipsis stands for the rest.
    const std::vector<std::string> ids{"a", "b", "c", "d", "e", "f"};
    EXPECT_EQ(VizuAtlas::importErrorText(VizuAtlasError("unknown-ids", "", {}, {}, ids), text),
              "Unknown: a, b, c, d, e, …");
    // The found version fills the first slot, and the expected one, which was not given, leaves
    // the second empty. The error's own message "x" is not shown.
    EXPECT_EQ(
        VizuAtlas::importErrorText(VizuAtlasError("catalog-version-mismatch", "x", "1"), text),
        "1 vs ");
    // Exceptions of other types and codes without a text of their own share the wrong-format
    // message.
    EXPECT_EQ(VizuAtlas::importErrorText(std::runtime_error("other"), text), "Wrong");
    EXPECT_EQ(VizuAtlas::importErrorText(VizuAtlasError("strange", ""), text), "Wrong");
}

} // namespace

} // namespace ostrakel_tests::vizu_atlas_selection_test_cpp
