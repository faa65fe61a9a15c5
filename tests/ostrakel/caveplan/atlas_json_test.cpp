// The atlas JSON readers refuse a reply or layer of more values than they accept, so a text
// within the byte cap cannot become trees many times its size.
#include "ostrakel/atlas/vizu_atlas_checks.hpp"
#include "ostrakel/caveplan/atlas_json.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace ostrakel::tests::atlas_json_test_cpp {
namespace {

/// An array of `count` numbers: `count` + 1 values, the array included.
std::string numbers(std::size_t count) {
    std::string text = "[";
    text.reserve(2 * count + 2);
    for (std::size_t i = 0; i < count; ++i) {
        text += i == 0 ? "0" : ",0";
    }
    return text + "]";
}

TEST(AtlasJsonBound, ValuesPastTheBoundAreRefused) {
    const struct Case {
        const char* name;
        std::size_t maxValues;
        std::function<bool(const std::string&)> reads;
    } cases[] = {
        {"replies and outbox", AtlasJ::maxValues,
         [](const std::string& text) { return AtlasJ::parse(text).has_value(); }},
        {"layers", AtlasJSON::maxValues,
         [](const std::string& text) { return AtlasJSON::parse(text).has_value(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.reads(numbers(c.maxValues - 1)));
        EXPECT_FALSE(c.reads(numbers(c.maxValues)));
    }
}

TEST(AtlasJsonBound, ALayerPastTheBoundSaysTooLarge) {
    EXPECT_TRUE(AtlasJSON::parseLayer(numbers(AtlasJSON::maxValues - 1)).has_value());
    EXPECT_FALSE(AtlasJSON::parseLayer("[1,").has_value()); // not JSON is no error of size
    try {
        (void)AtlasJSON::parseLayer(numbers(AtlasJSON::maxValues));
        ADD_FAILURE() << "a layer past the bound was read";
    } catch (const VizuAtlasError& error) {
        EXPECT_EQ(error.code(), "too-large");
    }
}

} // namespace
} // namespace ostrakel::tests::atlas_json_test_cpp
