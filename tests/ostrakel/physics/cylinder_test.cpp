// Cylinder records: derived values, gas roles, bodies and their JSON forms.
#include "ostrakel/physics/cylinder.hpp"

#include "ostrakel/util/json_errors.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>
#include <unordered_set>

namespace ostrakel_tests::cylinder_test_cpp {

using namespace ostrakel;

namespace {

// Checks how a cylinder record picks its derived values and passes through JSON. The helpers build
// one small cylinder, one with its five optional members set, and the JSON matching the small one;
// the tests change fresh copies and compare by value. Reading is strict for the cylinder itself,
// where a bad member throws a DecodingError naming it, and tolerant inside the body, where a bad
// field reads as absent. Writing leaves absent members out and throws on NaN or infinity. The
// tests share constants alone, so they can run in any order.
constexpr double nanValue = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();
const std::optional<double> none;

const Uuid fixedId = *Uuid::parse("0F8E2C4A-1B3D-4E5F-8A9B-0C1D2E3F4A5B");

Cylinder ean32(double startBar = 200) {
    return Cylinder(fixedId, Gas(0.32, 0), GasRole::bottom, 12, startBar, true);
}

// Sets all five optional cylinder members but only four of the body's seven fields, so the JSON
// tests see both written and omitted members.
Cylinder fullCylinder() {
    CylinderBody body;
    body.material = CylinderMaterial::steel;
    body.emptyMassKg = 14.5;
    body.emptyBuoyancyKg = -1.2;
    body.externalVolumeL = 13.9;
    return Cylinder(fixedId, Gas(0.18, 0.45), GasRole::bailout, 11.1, 207.5, false, 1.4, 232, body,
                    18.2, 44.9);
}

// Holds the six required members with the values of ean32(). The id is in lower case while fixedId
// was parsed from upper case, so a comparison with ean32() also shows that letter case does not
// matter when an id is read.
nlohmann::json minimalJson() {
    return nlohmann::json::parse(R"({"id":"0f8e2c4a-1b3d-4e5f-8a9b-0c1d2e3f4a5b",
        "gas":{"fO2":0.32,"fHe":0},"role":"bottom","volumeL":12,"startPressureBar":200,
        "enabled":true})");
}

} // namespace

TEST(Cylinder, OptionalFieldsStartAbsent) {
    const auto cylinder = ean32();
    EXPECT_FALSE(cylinder.switchPpO2);
    EXPECT_FALSE(cylinder.workingPressureBar);
    EXPECT_FALSE(cylinder.body);
    EXPECT_FALSE(cylinder.analysisO2);
    EXPECT_FALSE(cylinder.analysisHe);
    EXPECT_EQ(CylinderBody{}, (CylinderBody{std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                            std::nullopt, std::nullopt, std::nullopt}));
}

TEST(Cylinder, SizeAndSwitchPressure) {
    auto cylinder = ean32(200);
    // Without a working pressure the start pressure stands in, here 200; once 232 is set it wins,
    // even over a start pressure of 180. The switch pressure works alike: the argument 1.6 is a
    // default that the cylinder's own 1.4 replaces.
    EXPECT_EQ(cylinder.sizePressureBar(), 200);
    EXPECT_EQ(cylinder.effectiveSwitchPpO2(1.6), 1.6);
    cylinder.workingPressureBar = 232;
    cylinder.startPressureBar = 180;
    EXPECT_EQ(cylinder.sizePressureBar(), 232);
    cylinder.switchPpO2 = 1.4;
    EXPECT_EQ(cylinder.effectiveSwitchPpO2(1.6), 1.4);
}

TEST(Cylinder, GasForCalculationFollowsTheAnalysis) {
    struct Case {
        const char* name;
        std::optional<double> o2;
        std::optional<double> he;
        Gas expected;
    };
    // Percentages replace the planned fractions one gas at a time: helium 10 alone keeps the
    // planned 0.32 oxygen and gives 0.32/0.10. A value outside 0 to 100, NaN, or a sum such as 60
    // + 50 = 110 leaves the planned mix in use.
    const Case cases[] = {
        {"no analysis", none, none, Gas(0.32, 0)},
        {"oxygen measured", 31, none, Gas(0.31, 0)},
        {"oxygen out of range", 101, none, Gas(0.32, 0)},
        {"overfilled analysis", 60, 50, Gas(0.32, 0)},
        {"helium measured", none, 10, Gas(0.32, 0.10)},
        {"oxygen not a number", nanValue, none, Gas(0.32, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto cylinder = ean32();
        cylinder.analysisO2 = c.o2;
        cylinder.analysisHe = c.he;
        EXPECT_EQ(cylinder.gasForCalc(), c.expected);
        EXPECT_EQ(cylinder.gas, Gas(0.32, 0));
    }
}

TEST(Cylinder, GasRoles) {
    const std::array<const char*, 4> texts = {"bottom", "deco", "diluent", "bailout"};
    // Both arrays are read by the same index up to allGasRoles.size(), so a role added there needs
    // its text at the same position here.
    for (std::size_t i = 0; i < allGasRoles.size(); ++i) {
        EXPECT_EQ(toString(allGasRoles[i]), texts[i]);
        EXPECT_EQ(gasRoleFromString(texts[i]), allGasRoles[i]);
    }
    for (const char* other : {"Bottom", "stage", "oxygen", "", " deco"}) {
        EXPECT_FALSE(gasRoleFromString(other)) << other;
    }
}

TEST(Cylinder, JsonRoundTrip) {
    auto catalogue = ean32();
    catalogue.body = CylinderBody{.modelId = "al80", .stampedMassKg = 11.9};
    catalogue.role = GasRole::deco;
    const Cylinder cases[] = {ean32(), fullCylinder(), catalogue};
    for (const auto& cylinder : cases) {
        const auto json = toJson(cylinder);
        // Going through dump() and parse() takes the numbers through text, so exact equality also
        // requires that doubles such as 207.5 and 0.18 come back unchanged.
        EXPECT_EQ(cylinderFromJson(nlohmann::json::parse(json.dump())), cylinder) << json.dump();
    }
    const auto full = toJson(fullCylinder());
    EXPECT_EQ(full.size(), 11u);
    EXPECT_EQ(full.at("id"), "0F8E2C4A-1B3D-4E5F-8A9B-0C1D2E3F4A5B");
    EXPECT_EQ(full.at("role"), "bailout");
    EXPECT_EQ(full.at("body"), (nlohmann::json{{"material", "steel"},
                                               {"emptyMassKg", 14.5},
                                               {"emptyBuoyancyKg", -1.2},
                                               {"externalVolumeL", 13.9}}));
}

TEST(Cylinder, AbsentOptionalMembersStayAbsent) {
    const auto cylinder = cylinderFromJson(minimalJson());
    EXPECT_EQ(cylinder, ean32());
    EXPECT_FALSE(cylinder.workingPressureBar);
    const auto written = toJson(cylinder);
    EXPECT_EQ(written.size(), 6u);
    EXPECT_FALSE(written.contains("workingPressureBar"));

    // An explicit null counts as absence for the five optional members; other wrong kinds in the
    // same members throw, as StrictReadingFailures shows.
    auto withNulls = minimalJson();
    for (const char* member :
         {"switchPpO2", "workingPressureBar", "body", "analysisO2", "analysisHe"}) {
        withNulls[member] = nullptr;
    }
    EXPECT_EQ(cylinderFromJson(withNulls), ean32());
}

TEST(Cylinder, StrictReadingFailures) {
    struct Case {
        const char* name;
        const char* member;
        nlohmann::json value; // null removes the member
    };
    // Optional members may be missing but not mistyped, so switchPpO2 as text fails just like a
    // required volume as text. The infinity is put straight into the JSON value because JSON text
    // has no way to write it.
    const Case cases[] = {
        {"unknown role", "role", "stage"},
        {"role in capitals", "role", "Bottom"},
        {"missing role", "role", nullptr},
        {"missing enabled", "enabled", nullptr},
        {"enabled as text", "enabled", "true"},
        {"enabled as number", "enabled", 1},
        {"missing id", "id", nullptr},
        {"id not an identifier", "id", "cylinder-1"},
        {"id in braces", "id", "{0F8E2C4A-1B3D-4E5F-8A9B-0C1D2E3F4A5B}"},
        {"id as number", "id", 7},
        {"missing gas", "gas", nullptr},
        {"gas without helium", "gas", nlohmann::json{{"fO2", 0.32}}},
        {"gas as name", "gas", "EAN32"},
        {"missing volume", "volumeL", nullptr},
        {"volume as text", "volumeL", "12"},
        {"missing start pressure", "startPressureBar", nullptr},
        {"switch ppO2 as text", "switchPpO2", "1.6"},
        {"working pressure as boolean", "workingPressureBar", true},
        {"body not an object", "body", "al80"},
        {"analysis as text", "analysisO2", "32"},
        {"analysis not finite", "analysisHe", std::numeric_limits<double>::infinity()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto json = minimalJson();
        if (c.value.is_null()) {
            json.erase(c.member);
        } else {
            json[c.member] = c.value;
        }
        try {
            cylinderFromJson(json);
            ADD_FAILURE() << "read without error";
        } catch (const DecodingError& e) {
            // For the gas without helium the missing value lies one level down, yet the message
            // still has to contain the outer name gas.
            EXPECT_NE(std::string(e.what()).find(c.member), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(cylinderFromJson(nlohmann::json::array()), DecodingError);
}

// nlohmann::json writes NaN and infinity as null, and a null optional member reads back as absent,
// so without the exception a bad number would silently vanish.
TEST(Cylinder, EncodingRefusesNonFiniteNumbers) {
    struct Case {
        const char* name;
        Cylinder cylinder;
    };
    auto volume = ean32();
    volume.volumeL = nanValue;
    auto start = ean32(inf);
    auto switchPpO2 = ean32();
    switchPpO2.switchPpO2 = nanValue;
    auto analysis = ean32();
    analysis.analysisHe = -inf;
    auto gas = ean32();
    gas.gas.fO2 = nanValue;
    auto body = ean32();
    body.body = CylinderBody{};
    body.body->hardwareKg = inf;
    const Case cases[] = {{"volume", volume},
                          {"start pressure", start},
                          {"switch ppO2", switchPpO2},
                          {"analysis", analysis},
                          {"gas", gas},
                          {"body", body}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(toJson(c.cylinder), EncodingError);
    }
}

TEST(Cylinder, EqualityAndHash) {
    auto other = ean32();
    other.analysisO2 = 32;
    // Equality compares the stored fields, not their effect: 32 % measured gives the planned 0.32
    // again, yet the records differ.
    EXPECT_NE(ean32(), other);
    auto withBody = ean32();
    withBody.body = CylinderBody{};
    EXPECT_NE(ean32(), withBody);
    auto freshId = ean32();
    freshId.id = Uuid::random();
    EXPECT_NE(ean32(), freshId);
    // Five entries go in and ean32() occurs twice, so four remain; an empty body counts as
    // different from none.
    const std::unordered_set<Cylinder> set = {ean32(), other, withBody, freshId, ean32()};
    EXPECT_EQ(set.size(), 4u);
}

TEST(CylinderBody, TolerantReading) {
    struct Case {
        const char* name;
        const char* json;
        CylinderBody expected;
    };
    CylinderBody measured;
    measured.material = CylinderMaterial::aluminium;
    measured.emptyMassKg = 14.2;
    measured.externalVolumeL = 14.1;
    // Fields are judged one by one: in the catalogue case the text in stampedMassKg is dropped
    // while modelId and hardwareKg 2.5 survive.
    const Case cases[] = {
        {"wrong kinds read as absent", R"({"modelId":5,"emptyMassKg":"14"})", CylinderBody{}},
        {"unknown material", R"({"material":"titanium"})", CylinderBody{}},
        {"empty object", "{}", CylinderBody{}},
        {"nulls", R"({"modelId":null,"hardwareKg":null})", CylinderBody{}},
        {"measured", R"({"material":"aluminium","emptyMassKg":14.2,"externalVolumeL":14.1,
                        "unknown":1})",
         measured},
        {"catalogue", R"({"modelId":"d12","stampedMassKg":"x","hardwareKg":2.5})",
         CylinderBody{.modelId = "d12", .hardwareKg = 2.5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cylinderBodyFromJson(nlohmann::json::parse(c.json)), c.expected);
    }
    // Non-finite numbers held in memory read as absent here, whereas the cylinder's own analysisHe
    // throws for infinity.
    EXPECT_EQ(
        cylinderBodyFromJson(nlohmann::json{{"emptyBuoyancyKg", inf}, {"hardwareKg", nanValue}}),
        CylinderBody{});
    // Tolerance covers the fields, not the container: a value that is no object throws, null
    // included.
    for (const char* notObject : {"[]", "\"al80\"", "12", "null"}) {
        EXPECT_THROW(cylinderBodyFromJson(nlohmann::json::parse(notObject)), DecodingError)
            << notObject;
    }
}

TEST(CylinderBody, WritesPresentFieldsOnly) {
    EXPECT_EQ(toJson(CylinderBody{.modelId = "al80"}), (nlohmann::json{{"modelId", "al80"}}));
    EXPECT_EQ(toJson(CylinderBody{}), nlohmann::json::object());
    const CylinderBody full{"twin-d12", CylinderMaterial::steel, 1, 2, 3, 4, 5};
    const auto json = toJson(full);
    EXPECT_EQ(json.size(), 7u);
    EXPECT_EQ(cylinderBodyFromJson(json), full);
    EXPECT_EQ(cylinderMaterialFromString("aluminium"), CylinderMaterial::aluminium);
    EXPECT_FALSE(cylinderMaterialFromString("aluminum"));
    // A mass of zero is a value that was given, and so differs from an absent one.
    EXPECT_NE(CylinderBody{}, CylinderBody{.emptyMassKg = 0.0});
}

} // namespace ostrakel_tests::cylinder_test_cpp
