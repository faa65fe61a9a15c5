// Cylinder hulls, gas mass and buoyancy, the reference cylinder, water density and the preview.
#include "ostrakel/gas/cylinder_buoyancy.hpp"

#include "ostrakel/gas/cylinder_text.hpp"
#include "ostrakel/model/environment.hpp"
#include "ostrakel/physics/cylinder.hpp"
#include "ostrakel/physics/gas.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ostrakel_tests::cylinder_buoyancy_test_cpp {

using namespace ostrakel;
using namespace ostrakel::Cylinders;

namespace {

// NaN fails ordinary range comparisons in both directions, so it needs cases of its own beside
// plain out-of-range values.
constexpr double nanValue = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

/// Two models with hand-checkable figures: a steel 12 L without published buoyancy and an
/// aluminium 11.1 L with one; twin sets of the steel one.
Catalog testCatalog() {
    // The figures are chosen to come out round: 15.7 kg of steel at 7.85 kg/L take up 2 L, and a
    // 0.84 kg valve at 8.4 kg/L takes 0.1 L. Twin sets and the reference cylinder point to a model
    // by its id, which the tests break to reach the failure paths.
    return parseCatalog(R"({
      "models": [
        {"id":"st12","maker":"S","name":"Steel 12","material":"steel","waterVolumeL":12,
         "workingPressureBar":232,"massKg":15.7},
        {"id":"al80","maker":"A","name":"Alu 80","material":"aluminium","waterVolumeL":11.1,
         "workingPressureBar":207,"massKg":14.35,"emptyBuoyancySaltKg":2.05},
        {"id":"al80v","maker":"A","name":"Alu 80 with valve","material":"aluminium",
         "waterVolumeL":11.1,"workingPressureBar":207,"massKg":14.35,
         "emptyBuoyancySaltKg":1.4,"buoyancyIncludesValve":true},
        {"id":"st7v","maker":"S","name":"Steel 7","material":"steel","waterVolumeL":7,
         "workingPressureBar":232,"massKg":9,"massIncludesValve":true,"sourceTier":"shop"}
      ],
      "twins": [
        {"id":"2x12","of":"st12","count":2,"manifoldMassKg":2.1,"bandsMassKg":0.8},
        {"id":"2x12bare","of":"st12","count":2,"manifoldMassKg":0,"bandsMassKg":0}
      ],
      "steelDensity": 7.85, "valveMetalDensity": 8.4, "bandsMetalDensity": 8.0,
      "referenceModel": "al80"
    })");
}

// Sets nothing but the id, so the mass and volume of the hull have to come from the catalogue
// unless a test adds its own figures.
CylinderBody modelBody(std::string id) {
    CylinderBody body;
    body.modelId = std::move(id);
    return body;
}

// Describes a cylinder without a model id, so the hull rests on these three figures alone. An
// empty one means the diver gave no value.
CylinderBody ownBody(std::optional<double> massKg, std::optional<double> buoyancyKg,
                     std::optional<double> externalL) {
    CylinderBody body;
    body.material = CylinderMaterial::steel;
    body.emptyMassKg = massKg;
    body.emptyBuoyancyKg = buoyancyKg;
    body.externalVolumeL = externalL;
    return body;
}

// The volume is the plan's own figure and may differ from the model's; the tests use this to see
// which of the two holds the gas. No body stands for a cylinder without hull details.
Cylinder cylinderWith(std::optional<CylinderBody> body, Gas gas = Gas::air, double volumeL = 12,
                      double startBar = 200) {
    return Cylinder(Uuid(), gas, GasRole::bottom, volumeL, startBar, true, std::nullopt,
                    std::nullopt, std::move(body));
}

} // namespace

// Volume times pressure over 1.01325 gives litres at one atmosphere. The densities are for 0 °C,
// so 273.15 / 288.15 brings them to 15 °C, and 1000 turns grams into kilograms. A negative
// pressure or NaN counts as an empty cylinder.
TEST(CylinderBuoyancy, GasMass) {
    struct Case {
        const char* what;
        Gas gas;
        double volumeL;
        double bar;
        double kg;
    };
    const Case cases[] = {
        // 11.1 L × 200 bar × 1.2211127381572098 g/L / 1.01325 / 1000
        {"air", Gas(0.21, 0), 11.1, 200, 2.6754210},
        // 10 × 200 × 0.1786 × 273.15/288.15 / 1.01325 / 1000
        {"helium", Gas(0, 1), 10, 200, 0.33417766},
        // 12 × 232 × (0.18·1.428 + 0.37·1.251 + 0.45·0.1786) × 273.15/288.15 / 1.01325 / 1000
        {"trimix 18/45", Gas(0.18, 0.45), 12, 232, 2.0843813},
        // No nitrogen term when the fractions exceed 1: 0.7·1.428 + 0.5·0.1786
        {"overfull", Gas(0.7, 0.5), 10, 100, 1.0187180},
        {"negative pressure", Gas::air, 12, -5, 0},
        {"pressure not a number", Gas::air, 12, nanValue, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The tolerance is one milligram, because the expected masses are written out to a limited
        // number of digits.
        EXPECT_NEAR(gasMassKg(c.gas, c.volumeL, c.bar), c.kg, 1e-6);
    }
}

// Buoyancy in sea water is 1.025 × external volume - mass, so the volume follows from mass and
// buoyancy: (14 - 2) / 1.025 = 11.71 L. The mass must be above 0 and at most 100 kg. A bad mass
// rules the hull out even if the volume is good, whereas a bad volume can still be replaced by the
// buoyancy.
TEST(CylinderBuoyancy, OwnCylinderHull) {
    const Catalog catalog = testCatalog();
    struct Case {
        const char* what;
        CylinderBody body;
        std::optional<double> externalL; ///< nothing: no hull
    };
    const Case cases[] = {
        {"volume from buoyancy: (14 − 2) / 1.025", ownBody(14, -2, std::nullopt), 12 / 1.025},
        {"measured volume wins", ownBody(14, -2, 13.2), 13.2},
        {"volume of 250 L falls back to the buoyancy", ownBody(14, -2, 250), 12 / 1.025},
        {"volume 200 L accepted", ownBody(14, std::nullopt, 200), 200},
        {"buoyancy of ±50 kg accepted", ownBody(14, 50, std::nullopt), 64 / 1.025},
        {"buoyancy of 60 kg refused", ownBody(14, 60, 250), std::nullopt},
        {"mass 0", ownBody(0, -2, 13), std::nullopt},
        {"mass 101", ownBody(101, -2, 13), std::nullopt},
        {"mass 100", ownBody(100, std::nullopt, 13), 13},
        {"mass not finite", ownBody(inf, -2, 13), std::nullopt},
        {"neither volume nor buoyancy", ownBody(14, std::nullopt, std::nullopt), std::nullopt},
        {"volume not finite, buoyancy given", ownBody(14, -2, nanValue), 12 / 1.025},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto h = hull(c.body, 0.7, catalog);
        // Stops on a mismatch, so the expected volume below is read only if there is one.
        ASSERT_EQ(h.has_value(), c.externalL.has_value());
        if (h) {
            EXPECT_NEAR(h->externalVolumeL, *c.externalL, 1e-12);
            EXPECT_EQ(h->massKg, *c.body.emptyMassKg); // no valve added to own cylinders
            // An own body has no water volume to offer; `of` then falls back on the volume in the
            // plan.
            EXPECT_FALSE(h->waterVolumeL);
            EXPECT_EQ(h->material, CylinderMaterial::steel);
            EXPECT_FALSE(h->derived);
        }
    }
    EXPECT_FALSE(hull(std::optional<CylinderBody>(), 0.7, catalog));
    // An id that the catalogue does not know gives no hull, just like a missing body.
    EXPECT_FALSE(hull(modelBody("not-there"), 0.7, catalog));
}

TEST(CylinderBuoyancy, ModelHull) {
    const Catalog catalog = testCatalog();
    struct Case {
        const char* what;
        CylinderBody body;
        std::optional<double> valveKg;
        double massKg;
        double externalL;
    };
    // 60 and 61 kg sit on either side of the accepted limit. A stamped mass replaces the catalogue
    // mass, and with it the metal volume: 60 / 7.85 = 7.64 L on top of the 12 L of water volume.
    CylinderBody stamped60 = modelBody("st12");
    stamped60.stampedMassKg = 60;
    CylinderBody stamped61 = modelBody("st12");
    stamped61.stampedMassKg = 61;
    // Here the catalogue mass has to stay, because it belongs to the published buoyancy. Pairing
    // that buoyancy with another mass would give a volume the cylinder does not have.
    CylinderBody stampedAlu = modelBody("al80");
    stampedAlu.stampedMassKg = 20;
    // A model without published buoyancy gets water volume plus metal volume; one with it gets
    // (buoyancy + mass) / 1.025. The valve then adds its mass and volume, unless the model's mass
    // or buoyancy already includes it: (1.4 + 14.35) / 1.025 = 15.37 L.
    const Case cases[] = {
        // 12 + 15.7 / 7.85 = 14; valve 0.84 kg adds 0.1 L
        {"steel, valve", modelBody("st12"), 0.84, 16.54, 14.1},
        {"steel, no valve", modelBody("st12"), std::nullopt, 15.7, 14},
        {"steel, valve of 0", modelBody("st12"), 0.0, 15.7, 14},
        {"stamped 60 kg taken", stamped60, std::nullopt, 60, 12 + 60 / 7.85},
        {"stamped 61 kg ignored", stamped61, std::nullopt, 15.7, 14},
        // (2.05 + 14.35) / 1.025 = 16
        {"published buoyancy", modelBody("al80"), std::nullopt, 14.35, 16},
        {"published buoyancy ignores a stamped mass", stampedAlu, std::nullopt, 14.35, 16},
        {"published buoyancy, valve", modelBody("al80"), 0.84, 15.19, 16.1},
        {"buoyancy with valve adds none", modelBody("al80v"), 0.84, 14.35, 15.75 / 1.025},
        {"mass with valve adds none", modelBody("st7v"), 0.84, 9, 7 + 9 / 7.85},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Unlike an own cylinder, a catalogue model takes the valve into account, so its mass
        // varies by case.
        const auto h = hull(c.body, c.valveKg, catalog);
        ASSERT_TRUE(h);
        EXPECT_NEAR(h->massKg, c.massKg, 1e-12);
        EXPECT_NEAR(h->externalVolumeL, c.externalL, 1e-12);
    }
    const auto steel = hull(modelBody("st12"), 0.7, catalog);
    // The hull carries the model's water volume, which later takes the place of the plan's volume
    // for the gas.
    EXPECT_EQ(steel->waterVolumeL, 12);
    EXPECT_EQ(steel->material, CylinderMaterial::steel);
    EXPECT_FALSE(steel->derived);
    EXPECT_TRUE(hull(modelBody("st7v"), 0.7, catalog)->derived); // figures from a shop
}

TEST(CylinderBuoyancy, TwinHull) {
    const Catalog catalog = testCatalog();
    // Cylinders: 2 × 15.7 kg, 2 × 14 L; hardware 2.1 + 0.8 kg, 2.1/8.4 + 0.8/8 = 0.35 L.
    const auto set = hull(modelBody("2x12"), 0.84, catalog); // no valves on twin cylinders
    ASSERT_TRUE(set);
    EXPECT_NEAR(set->massKg, 34.3, 1e-12);
    // 2 × 14 L of cylinders and 0.35 L of manifold and bands; the water volume below is 2 × 12 L.
    EXPECT_NEAR(set->externalVolumeL, 28.35, 1e-12);
    EXPECT_EQ(set->waterVolumeL, 24);
    EXPECT_EQ(set->material, CylinderMaterial::steel);

    // An own hardware mass replaces the listed 2.9 kg and scales its 0.35 L in proportion: 1.45 kg
    // is half, so 0.175 L and 28.175 L in total. Accepted values run from 0 up to at least 20 kg,
    // while 25 kg and NaN fall back to the listed hardware.
    struct Case {
        const char* what;
        std::string id;
        std::optional<double> hardwareKg;
        double massKg;
        double externalL;
    };
    const Case cases[] = {
        {"own hardware scales the volume", "2x12", 1.45, 32.85, 28.175},
        {"hardware 0 kg: no hardware at all", "2x12", 0, 31.4, 28},
        {"hardware 20 kg accepted", "2x12", 20, 51.4, 28 + 0.35 * 20 / 2.9},
        {"hardware 25 kg ignored", "2x12", 25, 34.3, 28.35},
        {"hardware not finite ignored", "2x12", nanValue, 34.3, 28.35},
        {"bare set, no own hardware", "2x12bare", std::nullopt, 31.4, 28},
        // A set listed without hardware has nothing to scale: the own mass counts, no volume.
        {"bare set, own hardware", "2x12bare", 2.5, 33.9, 28},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case, so a hardware mass cannot carry over to the next one.
        CylinderBody body = modelBody(c.id);
        body.hardwareKg = c.hardwareKg;
        const auto h = hull(body, 0.7, catalog);
        ASSERT_TRUE(h);
        EXPECT_NEAR(h->massKg, c.massKg, 1e-12);
        EXPECT_NEAR(h->externalVolumeL, c.externalL, 1e-12);
        // Scaling divides by the listed hardware mass, which is 0 for the bare set; this catches
        // an infinite or undefined volume.
        EXPECT_TRUE(std::isfinite(h->externalVolumeL));
    }

    Catalog orphan = testCatalog();
    // The set itself is still found, but the model it is made of is not, and that alone leaves it
    // without a hull.
    orphan.twins[0].of = "missing";
    EXPECT_FALSE(hull(modelBody("2x12"), 0.7, orphan));
}

TEST(CylinderBuoyancy, BuoyancyOfAPlanCylinder) {
    const Catalog catalog = testCatalog();
    // Steel 12 L, valve 0.84: base = 1.0 × 14.1 − 16.54 = −2.44 kg in fresh water.
    const auto air = [](double bar) { return gasMassKg(Gas::air, 12, bar); };
    // The arguments after the cylinder are its index, the water density, the requested end
    // pressure and the valve mass. The index is passed through to the result unchanged.
    const CylinderBuoyancy b =
        of(cylinderWith(modelBody("st12"), Gas::air, 10, 200), 3, 1.0, 50, 0.84, catalog);
    EXPECT_EQ(b.index, 3);
    EXPECT_EQ(b.gas, "Air");
    EXPECT_EQ(b.endBar, 50);
    EXPECT_NEAR(*b.emptyKg, -2.44, 1e-12);
    EXPECT_NEAR(*b.fullKg, -2.44 - air(200), 1e-12); // the hull's 12 L, not the plan's 10 L
    // The gas only adds weight: 12 L of air weigh about 2.89 kg at 200 bar and 0.72 kg at 50, so
    // the cylinder goes from -5.33 kg full to -3.16 kg at the end.
    EXPECT_NEAR(*b.endKg, -2.44 - air(50), 1e-12);
    EXPECT_TRUE(b.known());
    EXPECT_EQ(b.material, CylinderMaterial::steel);
    EXPECT_FALSE(b.derived);

    // Start below the requested end pressure: the end is the start.
    const auto low =
        of(cylinderWith(modelBody("st12"), Gas::air, 12, 30), 0, 1.0, 50, 0.84, catalog);
    EXPECT_EQ(low.endBar, 30);
    EXPECT_DOUBLE_EQ(*low.endKg, *low.fullKg);

    // Own cylinder without a water volume: the plan's volume holds the gas.
    const auto own = of(cylinderWith(ownBody(14, -2, std::nullopt), Gas::air, 10, 200), 0, 1.025,
                        50, 0.84, catalog);
    // The density is 1.025, the same that turned the buoyancy into a volume, so the entered -2 kg
    // comes back exactly. Another density would shift it.
    EXPECT_NEAR(*own.emptyKg, -2, 1e-12);
    EXPECT_NEAR(*own.endKg, -2 - gasMassKg(Gas::air, 10, 50), 1e-12);

    // Without a hull: nothing known, the body's material kept.
    CylinderBody unknown = ownBody(std::nullopt, -2, 12);
    // Changed from the helper's steel, so the check below can tell the body's material from a
    // default.
    unknown.material = CylinderMaterial::aluminium;
    const auto none = of(cylinderWith(unknown), 1, 1.0, 50, 0.84, catalog);
    EXPECT_FALSE(none.known());
    EXPECT_FALSE(none.emptyKg || none.fullKg || none.label);
    EXPECT_EQ(none.material, CylinderMaterial::aluminium);
    // With no body at all there is no material to keep either.
    EXPECT_FALSE(of(cylinderWith(std::nullopt), 1, 1.0, 50, 0.84, catalog).material);

    // The same figures through `buoyancy`.
    const auto h = hull(modelBody("st12"), 0.84, catalog);
    // The 99 L would weigh far more gas. It is ignored because the hull has its own water volume,
    // so the result matches the one from `of`.
    EXPECT_NEAR(buoyancy(*h, 99, Gas::air, 200, 1.0), *b.fullKg, 1e-12);
}

TEST(CylinderBuoyancy, ReferenceCylinder) {
    Catalog catalog = testCatalog();
    // al80: 1.025 × 16 − 14.35 = 2.05 kg empty in sea water, minus the air left at 50 bar.
    const double airAt50 = 1.2211127381572098 * 11.1 * 50 / 1.01325 / 1000;
    EXPECT_NEAR(referenceEndKg(1.025, 50, std::nullopt, catalog), 2.05 - airAt50, 1e-12);
    // A negative end pressure counts as no gas, which leaves the empty buoyancy.
    EXPECT_NEAR(referenceEndKg(1.025, -10, std::nullopt, catalog), 2.05, 1e-12);
    // Fresh water and a valve: 16.1 L carry 16.1 kg against 15.19 kg of mass, so 0.91 kg before
    // the air is taken off.
    EXPECT_NEAR(referenceEndKg(1.0, 50, 0.84, catalog), 16.1 - 15.19 - airAt50, 1e-12);
    catalog.referenceModel = "missing";
    // A reference model missing from the catalogue gives 0 instead of an error, which a caller
    // cannot tell from a neutral cylinder.
    EXPECT_EQ(referenceEndKg(1.025, 50, 0.7, catalog), 0);
}

// The range is tested on the value rounded to three decimals, but the stated value is used
// unrounded: 1.0504 counts as 1.050 and passes, 1.0506 counts as 1.051 and does not. A refused or
// missing value falls back to the density of the water type.
TEST(CylinderBuoyancy, WaterDensity) {
    struct Case {
        const char* what;
        std::optional<double> stated;
        WaterType water;
        double rho;
    };
    const Case cases[] = {
        {"stated 1.0504 used as it is", 1.0504, WaterType::fresh, 1.0504},
        {"stated 1.0506 rounds out of range", 1.0506, WaterType::fresh, 1.0},
        {"stated 0.9996 rounds to 1.000", 0.9996, WaterType::salt, 0.9996},
        {"none: salt", std::nullopt, WaterType::salt, 1.03},
        {"none: fresh", std::nullopt, WaterType::fresh, 1.0},
        {"none: EN 13319", std::nullopt, WaterType::en13319, 1.02},
        {"not finite", nanValue, WaterType::en13319, 1.02},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto env = DiveEnvironment::fromStored(0, c.water, c.stated, std::nullopt);
        // Exact comparison is right here, as the result is either the stated number itself or a
        // fixed constant.
        EXPECT_EQ(waterDensity(env), c.rho);
    }
}

// A value that rounds to zero loses its sign, and negative ones carry the minus sign U+2212, not a
// hyphen. 12.25 is exact in binary and its tie ends at 12.2, while 2.35 is stored slightly above
// and gives 2.4.
TEST(CylinderBuoyancy, NumberTexts) {
    struct Case {
        const char* language;
        double x;
        const char* signedText;
        const char* plain;
    };
    const Case cases[] = {
        {"en", 0.04, "0.0", "0.0"},        {"en", -0.04, "0.0", "0.0"},
        {"en", -0.06, "\u22120.1", "0.1"}, {"en", 2.35, "+2.4", "2.4"},
        {"de", 2.35, "+2,4", "2,4"},       {"ru", -12.25, "\u221212,2", "12,2"},
        {"zh", 7, "+7.0", "7.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.x));
        // Declared inside the loop, so each case runs in its own language and the decimal
        // separator follows it.
        tests::ScopedLanguage language(c.language);
        EXPECT_EQ(Weights::signedText(c.x), c.signedText);
        EXPECT_EQ(Weights::plainText(c.x), c.plain);
    }
    // Rounds to the nearest half kilogram and holds negative input at 0. 3.75 lies midway between
    // 3.5 and 4 and goes up, while 3.74 goes down.
    EXPECT_EQ(Weights::half(-0.3), 0);
    EXPECT_EQ(Weights::half(3.74), 3.5);
    EXPECT_EQ(Weights::half(3.75), 4);
    EXPECT_EQ(Weights::half(7.2), 7);
}

TEST(CylinderBuoyancy, Preview) {
    tests::ScopedLanguage english("en");
    const Catalog catalog = testCatalog();
    const DiveEnvironment fresh(0, WaterType::fresh);
    // No body and an unknown model both give an empty preview. An own cylinder that lacks its mass
    // gets a request for the figures instead, since the diver can supply them.
    EXPECT_EQ(preview(cylinderWith(std::nullopt), fresh, 50, 0.84, catalog), "");
    EXPECT_EQ(preview(cylinderWith(ownBody(std::nullopt, -2, 12)), fresh, 50, 0.84, catalog),
              text("OWN_NEED"));
    EXPECT_EQ(preview(cylinderWith(modelBody("missing")), fresh, 50, 0.84, catalog), "");

    const Cylinder steel = cylinderWith(modelBody("st12"), Gas::air, 12, 200);
    // The expected text is built from the figures of `of` and the same text lookups, so it follows
    // changes in wording. The density 1.0 has to match the fresh water given to `preview`.
    const auto b = of(steel, 0, 1.0, 50, 0.84, catalog);
    EXPECT_EQ(preview(steel, fresh, 50, 0.84, catalog),
              text("MATERIAL") + ": " + text("STEEL") + " · " +
                  text("PREVIEW", Weights::signedText(*b.emptyKg), Weights::signedText(*b.fullKg),
                       "50", Weights::signedText(*b.endKg)));
    // The end pressure shown is the smaller of start and requested end, rounded.
    const Cylinder low = cylinderWith(modelBody("st12"), Gas::air, 12, 40.4);
    // The label shows 40, while the buoyancy is still worked out at the unrounded 40.4 bar.
    const auto l = of(low, 0, 1.0, 50, 0.84, catalog);
    EXPECT_EQ(preview(low, fresh, 50, 0.84, catalog),
              text("MATERIAL") + ": " + text("STEEL") + " · " +
                  text("PREVIEW", Weights::signedText(*l.emptyKg), Weights::signedText(*l.fullKg),
                       "40", Weights::signedText(*l.endKg)));
    // An own cylinder without a material shows no material part.
    CylinderBody own = ownBody(14, -2, std::nullopt);
    // The helper sets steel, so the material has to be removed explicitly for this case.
    own.material.reset();
    const auto ownPreview = preview(cylinderWith(own), fresh, 50, 0.84, catalog);
    EXPECT_EQ(ownPreview.find(text("MATERIAL")), std::string::npos);
}

TEST(CylinderBuoyancy, RecordsHash) {
    const Catalog catalog = testCatalog();
    const auto a = *hull(modelBody("st12"), 0.7, catalog);
    auto b = a;
    b.derived = true;
    // C++ does not promise different hashes for unequal values; this checks that the flag takes
    // part in the hash, as the two hulls differ in nothing else.
    EXPECT_NE(std::hash<Hull>{}(a), std::hash<Hull>{}(b));
    const auto x = of(cylinderWith(modelBody("st12")), 0, 1.0, 50, 0.7, catalog);
    auto y = x;
    // The index alone must make two results unequal, so cylinders with the same figures in
    // different places of the plan stay distinct.
    y.index = 1;
    EXPECT_NE(x, y);
    EXPECT_NE(std::hash<CylinderBuoyancy>{}(x), std::hash<CylinderBuoyancy>{}(y));
}

} // namespace ostrakel_tests::cylinder_buoyancy_test_cpp
