// The decompression model: label, water vapour, nested and flat JSON forms.
#include "ostrakel/model/deco_model.hpp"

#include "ostrakel/util/json_errors.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace ostrakel_tests::deco_model_test_cpp {

namespace {

using namespace ostrakel;
using nlohmann::json;

// Pins down how a decompression model is labelled, compared, hashed and converted to and from
// JSON. Writing has two shapes: toJson nests the parameters under a key that names the model,
// while androidJSON puts them beside a "type" member. The one reader, decoModelFromJson, has to
// accept both. Tests that start from text come through this helper, which parses first, so a
// DecodingError seen there is raised by the model reader and not by the JSON parser.
DecoModel read(std::string_view text) {
    return decoModelFromJson(json::parse(text));
}

TEST(DecoModel, LabelVapourAndKind) {
    struct Case {
        DecoModel model;
        std::string label;
        bool isVPM;
        double vapour;
    } cases[] = {
        {DecoModel::buhlmannGF(30, 70), "ZHL-16C GF 30/70", false, 0.0627},
        {DecoModel::buhlmannGF(100, 100), "ZHL-16C GF 100/100", false, 0.0627},
        {DecoModel::vpmB(2), "VPM-B +2", true, 0.0493},
        {DecoModel::vpmB(0), "VPM-B +0", true, 0.0493},
    };
    for (const auto& c : cases) {
        // The conservatism carries its plus sign even at zero, so vpmB(0) reads "VPM-B +0".
        EXPECT_EQ(c.model.label(), c.label);
        EXPECT_EQ(c.model.isVPM(), c.isVPM) << c.label;
        // Compared without tolerance: the vapour pressure has to be the very constant of the
        // model's kind, whatever its parameters.
        EXPECT_EQ(c.model.waterVapour(), c.vapour) << c.label;
        EXPECT_EQ(c.model.kind(), c.isVPM ? DecoModel::Kind::vpmB : DecoModel::Kind::buhlmannGF);
    }
}

TEST(DecoModel, EqualityAndHash) {
    const std::hash<DecoModel> hash;
    EXPECT_EQ(DecoModel::buhlmannGF(30, 70), DecoModel::buhlmannGF(30, 70));
    EXPECT_NE(DecoModel::buhlmannGF(30, 70), DecoModel::buhlmannGF(30, 85));
    // The same number under different kinds must not make two models equal.
    EXPECT_NE(DecoModel::buhlmannGF(2, 2), DecoModel::vpmB(2));
    EXPECT_EQ(hash(DecoModel::vpmB(3)), hash(DecoModel::vpmB(3)));
    // Equality alone does not require this; it shows that the conservatism, and not just the kind,
    // goes into the hash.
    EXPECT_NE(hash(DecoModel::vpmB(3)), hash(DecoModel::vpmB(4)));
}

TEST(DecoModel, NestedAndFlatForms) {
    EXPECT_EQ(toJson(DecoModel::buhlmannGF(30, 70)),
              json::parse(R"({"buhlmannGF": {"low": 30, "high": 70}})"));
    EXPECT_EQ(toJson(DecoModel::vpmB(2)), json::parse(R"({"vpmB": {"conservatism": 2}})"));
    // The library treats 2 and 2.0 as equal numbers, so the comparison above would pass for a
    // floating-point value too. This line holds the written type to an integer.
    EXPECT_TRUE(toJson(DecoModel::vpmB(2))["vpmB"]["conservatism"].is_number_integer());

    AnyJSON::Object flat{{"type", "buhlmannGF"}, {"low", 30}, {"high", 70}};
    EXPECT_EQ(DecoModel::buhlmannGF(30, 70).androidJSON(), AnyJSON(flat));
    AnyJSON::Object flatVpm{{"type", "vpmB"}, {"conservatism", 3}};
    EXPECT_EQ(DecoModel::vpmB(3).androidJSON(), AnyJSON(flatVpm));

    // The negative conservatism shows that the sign survives both written forms.
    for (const auto& model : {DecoModel::buhlmannGF(30, 70), DecoModel::vpmB(-1)}) {
        EXPECT_EQ(decoModelFromJson(toJson(model)), model) << model.label();
        EXPECT_EQ(decoModelFromJson(toJson(model.androidJSON())), model) << model.label();
    }
}

TEST(DecoModel, ReadingBothForms) {
    struct Case {
        const char* text;
        DecoModel expected;
    } cases[] = {
        {R"({"buhlmannGF": {"low": 30, "high": 85}, "type": "vpmB", "conservatism": 3})",
         DecoModel::buhlmannGF(30, 85)},
        {R"({"vpmB": {"conservatism": 4}, "type": "buhlmannGF", "low": 1, "high": 2})",
         DecoModel::vpmB(4)},
        {R"({"type": "vpmB", "conservatism": 0})", DecoModel::vpmB(0)},
        {R"({"type": "buhlmannGF", "low": 40, "high": 80.0, "extra": true})",
         DecoModel::buhlmannGF(40, 80)},
        {R"({"buhlmannGF": {"low": 30, "high": 70, "other": 1}})", DecoModel::buhlmannGF(30, 70)},
    };
    // When a nested key is present it decides the model, and the flat members beside it are
    // ignored even if they describe another kind. Unknown members are skipped, and 80.0 counts as
    // the whole number 80.
    for (const auto& c : cases) {
        EXPECT_EQ(read(c.text), c.expected) << c.text;
    }
}

TEST(DecoModel, RefusedForms) {
    const char* refused[] = {
        R"({"type": "VPMB", "conservatism": 2})",
        R"({"type": "bühlmann", "low": 30, "high": 70})",
        R"({"vpmB": {}})",
        R"({"vpmB": {}, "type": "vpmB", "conservatism": 2})",
        R"({"vpmB": null, "type": "vpmB", "conservatism": 2})",
        R"({"buhlmannGF": {"low": 30}})",
        R"({"buhlmannGF": {"low": 30, "high": "70"}})",
        R"({"type": "buhlmannGF", "low": 30.5, "high": 70})",
        R"({"type": "vpmB"})",
        R"({"conservatism": 2})",
        R"({})",
        R"({"type": 1})",
        R"([30, 70])",
    };
    // A nested key that is present but empty or null still settles the form: the reader fails
    // there and does not fall back to complete flat members. Numbers must be whole, so 30.5 is
    // refused where 80.0 is read.
    for (const char* text : refused) {
        EXPECT_THROW(read(text), DecodingError) << text;
    }
    try {
        read(R"({"type": "VPMB", "conservatism": 2})");
        // Reached when nothing was thrown. FAIL leaves the test at once, so silent acceptance
        // cannot pass.
        FAIL();
    } catch (const DecodingError& e) {
        EXPECT_EQ(std::string(e.what()), "DecoModel.type: unknown deco model");
    }
}

} // namespace

} // namespace ostrakel_tests::deco_model_test_cpp
