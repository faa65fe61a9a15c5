// The rebreather record: defaults, JSON form, validity, label, unit and the built-in models.
#include "ostrakel/model/rebreather.hpp"

#include "ostrakel/model/rebreather_models.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/json_errors.hpp"

#include "../../support/scoped_globals.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace ostrakel_tests::rebreather_test_cpp {

namespace {

using namespace ostrakel;
using nlohmann::json;

// Checks the Rebreather record and the table of built-in models that its model key refers to.
// label() and unit() look the key up first and turn to the free name when the key is "other" or
// unknown. The JSON cases cover defaults, refusals and a round trip, and isValid() is tested
// separately on lengths and numbers. Label checks fix the language first, because the fallback
// text depends on it.
TEST(Rebreather, Defaults) {
    const Rebreather r;
    EXPECT_EQ(r.model, "other");
    EXPECT_EQ(r.name, "");
    EXPECT_FALSE(r.scrubberMinutes);
    EXPECT_FALSE(r.o2CylinderL);
    EXPECT_FALSE(r.diluentCylinderL);
}

TEST(Rebreather, JsonForm) {
    // Model and name are written even at their defaults, while unset numbers are left out.
    EXPECT_EQ(toJson(Rebreather{}), json::parse(R"({"model": "other", "name": ""})"));
    const Rebreather full{.model = "jj",
                          .name = "Blue",
                          .scrubberMinutes = 180,
                          .o2CylinderL = 3,
                          .diluentCylinderL = 2.5};
    EXPECT_EQ(toJson(full), json::parse(R"({"model": "jj", "name": "Blue",
        "scrubberMinutes": 180, "o2CylinderL": 3, "diluentCylinderL": 2.5})"));
    EXPECT_EQ(rebreatherFromJson(toJson(full)), full);
    EXPECT_EQ(rebreatherFromJson(json::object()), Rebreather{});
    // A null model falls back to "other", and the unknown member x is ignored.
    EXPECT_EQ(rebreatherFromJson(json::parse(R"({"model": null, "name": "Mine", "x": 1})")),
              Rebreather{.name = "Mine"});
    for (const char* text :
         {R"({"model": 3})", R"({"name": ["a"]})", R"({"scrubberMinutes": "180"})", R"("jj")"}) {
        EXPECT_THROW(rebreatherFromJson(json::parse(text)), DecodingError) << text;
    }
    // JSON cannot express NaN, so writing has to fail rather than lose the number.
    EXPECT_THROW(toJson(Rebreather{.o2CylinderL = std::numeric_limits<double>::quiet_NaN()}),
                 EncodingError);
    const std::hash<Rebreather> hash;
    EXPECT_EQ(hash(full), hash(rebreatherFromJson(toJson(full))));
    EXPECT_NE(hash(full), hash(Rebreather{}));
    // A stored 0 is not the same as no value, so the two must compare unequal.
    EXPECT_NE(Rebreather{.scrubberMinutes = 0}, Rebreather{});
}

TEST(Rebreather, Validity) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        Rebreather rebreather;
        bool valid;
    };
    // The limits are inclusive: scrubber minutes from 0 to 1000, 80 characters for the name and 40
    // for the model. Cases sit on a limit and just past it, so an off-by-one change shows.
    const Case cases[] = {
        {"default", Rebreather{}, true},
        {"scrubber 1000", Rebreather{.scrubberMinutes = 1000}, true},
        {"scrubber 0", Rebreather{.scrubberMinutes = 0}, true},
        {"scrubber 1000.5", Rebreather{.scrubberMinutes = 1000.5}, false},
        {"scrubber -1", Rebreather{.scrubberMinutes = -1}, false},
        {"oxygen not a number", Rebreather{.o2CylinderL = nan}, false},
        {"diluent infinite", Rebreather{.diluentCylinderL = inf}, false},
        {"name of 80", Rebreather{.name = std::string(80, 'a')}, true},
        {"name of 81", Rebreather{.name = std::string(81, 'a')}, false},
        // Characters, not bytes: 80 Cyrillic letters are 160 bytes.
        {"Cyrillic name of 80",
         Rebreather{.name =
                        [] {
                            std::string s;
                            // Appended in a loop because std::string(count, char) repeats a single
                            // byte, and this letter takes two in UTF-8.
                            for (int i = 0; i < 80; ++i) {
                                s += "ж";
                            }
                            return s;
                        }()},
         true},
        {"model of 40", Rebreather{.model = std::string(40, 'm')}, true},
        {"model of 41", Rebreather{.model = std::string(41, 'm')}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.rebreather.isValid(), c.valid) << c.name;
    }
}

TEST(Rebreather, Label) {
    const tests::ScopedLanguage english("en");
    const std::string other = I18n::text(RebreatherText::modelOther);
    // An empty fallback text would let the blank-name cases pass without showing that a fallback
    // was used.
    ASSERT_FALSE(other.empty());
    struct Case {
        const char* model;
        const char* name;
        std::string label;
    };
    // A known key gives its label, with the name in brackets unless it is blank. For "other" or an
    // unknown key the name stands alone, and a blank one gives the fallback text. Blankness only
    // decides whether the name is used; the name is not trimmed.
    const Case cases[] = {
        {"jj", "  ", "JJ-CCR"},
        {"jj", "Blue", "JJ-CCR (Blue)"},
        {"jj", " Blue ", "JJ-CCR ( Blue )"}, // the name as typed
        {"jj", "\t\u00A0", "JJ-CCR"},        // blanks of any kind
        {"other", "Blue", "Blue"},
        {"other", "", other},
        {"other", " \t", other},
        {"unknownKey", "Blue", "Blue"},
        {"unknownKey", "", other},
        {"", "", other},
        {"apVision", "", "AP Vision electronics"},
    };
    for (const Case& c : cases) {
        // The outer parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ((Rebreather{.model = c.model, .name = c.name}).label(), c.label)
            << c.model << " / «" << c.name << "»";
    }
}

// Passed to unit() as the recogniser of free names. It answers "meg" for text containing
// "Megalodon" and nothing otherwise, so that result shows it was consulted.
std::optional<std::string> recogniseMeg(std::string_view text) {
    return text.find("Megalodon") != std::string_view::npos ? std::optional<std::string>("meg")
                                                            : std::nullopt;
}

TEST(Rebreather, Unit) {
    EXPECT_EQ((Rebreather{.model = "poseidonSe7en"}).unit(recogniseMeg), "poseidon");
    // The built-in model wins over the free name.
    EXPECT_EQ((Rebreather{.model = "revo", .name = "Megalodon"}).unit(recogniseMeg), "revo");
    EXPECT_EQ((Rebreather{.model = "other", .name = "Megalodon"}).unit(recogniseMeg), "meg");
    // An unknown key is treated like "other", so the name decides here as well.
    EXPECT_EQ((Rebreather{.model = "unknownKey", .name = "my Megalodon"}).unit(recogniseMeg),
              "meg");
    EXPECT_EQ((Rebreather{.model = "other", .name = "homemade"}).unit(recogniseMeg), std::nullopt);
    // A null recogniser is accepted, and the free name then gives no unit.
    EXPECT_EQ((Rebreather{.model = "other", .name = "Megalodon"}).unit(nullptr), std::nullopt);
}

TEST(RebreatherModels, List) {
    // Stops the test before front() and back() are used on a table of unexpected size.
    ASSERT_EQ(RebreatherModels::all.size(), 15u);
    EXPECT_EQ(RebreatherModels::all.front().key, "apInspiration");
    EXPECT_EQ(RebreatherModels::all.back().key, RebreatherModels::other);
    EXPECT_EQ(RebreatherModels::all.back().label, "");
    EXPECT_EQ(RebreatherModels::all.back().unit, std::nullopt);
    std::set<std::string_view> keys;
    for (const auto& model : RebreatherModels::all) {
        // insert reports false for a key already seen. Keys must be unique because model() looks
        // entries up by them.
        EXPECT_TRUE(keys.insert(model.key).second) << model.key;
        EXPECT_EQ(RebreatherModels::model(model.key), model);
        // "other" is the one entry without a unit, which leaves the free name to decide in unit().
        EXPECT_EQ(model.unit.has_value(), model.key != RebreatherModels::other) << model.key;
    }
    const auto prism = RebreatherModels::model("prism2");
    ASSERT_TRUE(prism);
    EXPECT_EQ(prism->label, "Hollis Prism 2");
    EXPECT_EQ(prism->unit, "prism");
    // A unit is a separate value from the key and may differ from it, here "optima" for
    // "choptima".
    EXPECT_EQ(RebreatherModels::model("choptima")->unit, "optima");
    EXPECT_EQ(RebreatherModels::model("JJ"), std::nullopt); // case-sensitive
    EXPECT_EQ(RebreatherModels::model(""), std::nullopt);
    const std::hash<RebreatherModels::Model> hash;
    EXPECT_NE(hash(RebreatherModels::all[0]), hash(RebreatherModels::all[1]));
}

} // namespace

} // namespace ostrakel_tests::rebreather_test_cpp
