// Bounded JSON parsing refuses malformed, deep and oversized text.
#include "ostrakel/util/json_reader.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>

using ostrakel::JsonLimits;
using ostrakel::JsonReadError;
using ostrakel::parseJson;

TEST(JsonReader, ParsesOrdinaryDocuments) {
    auto value = parseJson(R"({"a":[1,2,{"b":"c"}],"d":null})");
    EXPECT_EQ(value["a"][2]["b"], "c");
    EXPECT_TRUE(value["d"].is_null());
}

TEST(JsonReader, RefusesBadInput) {
    struct Case {
        const char* name;
        std::string text;
        JsonLimits limits;
    };
    const Case cases[] = {
        {"malformed", "{\"a\":", {}},
        {"trailing garbage", "{} x", {}},
        {"empty", "", {}},
        {"too deep arrays", std::string(100, '[') + std::string(100, ']'), {}},
        {"too deep objects", std::string(3, '{'), {2, 1024}},
        {"too long", "[1,2,3]", {64, 4}},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(parseJson(c.text, c.limits), JsonReadError) << c.name;
    }
}

TEST(JsonReader, DepthLimitIsExact) {
    JsonLimits limits{3, 1024};
    EXPECT_NO_THROW(parseJson("[[[1]]]", limits));
    EXPECT_THROW(parseJson("[[[[1]]]]", limits), JsonReadError);
}

TEST(JsonReader, HugeNestingDoesNotOverflowTheStack) {
    std::string deep(1'000'000, '[');
    EXPECT_THROW(parseJson(deep), JsonReadError);
}
