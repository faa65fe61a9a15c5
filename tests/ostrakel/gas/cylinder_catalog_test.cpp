// The cylinder catalogue: reading the file, lookups, labels, picker groups, bodies and settings.
#include "ostrakel/gas/cylinder_catalog.hpp"

#include "ostrakel/gas/cylinder_buoyancy.hpp"
#include "ostrakel/gas/cylinder_text.hpp"
#include "ostrakel/physics/cylinder.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/resource_bundle.hpp"
#include "ostrakel/util/settings.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>
#include <set>
#include <unordered_set>

namespace ostrakel_tests::cylinder_catalog_test_cpp {

using namespace ostrakel;
using namespace ostrakel::Cylinders;

namespace {

// The row holds the seven members a model needs: id, maker, name, material, volume, pressure and
// mass. The rejection cases below drop or distort one of them at a time. Its id "m" is also what
// the twin rows under test point at through "of".
const char* const goodModel = R"({"id":"m","maker":"A","name":"N","material":"steel",
    "waterVolumeL":12,"workingPressureBar":232,"massKg":14})";

/// A catalogue of one good model plus the row under test, in a "models" array.
Catalog withModelRow(const std::string& row) {
    // The good row comes first, so models[0] is "m" whatever happens to the row under test, and an
    // accepted row lands at models[1].
    return parseCatalog(std::string(R"({"models":[)") + goodModel + "," + row + "]}");
}

// Here the row under test is a twin set. The good model is present so that a row with "of":"m" has
// a base that resolves, and a skipped twin can't be put down to a missing model.
Catalog withTwinRow(const std::string& row) {
    return parseCatalog(std::string(R"({"models":[)") + goodModel + R"(],"twins":[)" + row + "]}");
}

// The rows are arranged for the tests that share them. Maker A appears first and third, so
// grouping has to gather rows that aren't neighbours. st-c gives no empty buoyancy, which makes
// its stamped mass matter, and carries a derivation, a shop source and a boot, one for each note.
// tw resolves to st-c, while tw-orphan names a model that isn't in the list. The top-level
// densities and default masses are left out, so those keep their defaults.
Catalog sample() {
    return parseCatalog(R"({
      "models": [
        {"id":"al-a1","maker":"A","name":"A80","material":"aluminium","waterVolumeL":11.1,
         "workingPressureBar":206.8,"massKg":14.2,"emptyBuoyancySaltKg":1.9,
         "buoyancyIncludesValve":true},
        {"id":"al-b","maker":"B","name":"B40","material":"aluminium","waterVolumeL":5.7,
         "workingPressureBar":207,"massKg":7,"emptyBuoyancySaltKg":0.9,"design":"2023"},
        {"id":"al-a2","maker":"A","name":"A40","material":"aluminium","waterVolumeL":5.66,
         "workingPressureBar":207,"massKg":7,"emptyBuoyancySaltKg":0.9,"discontinued":true,
         "design":"pre2023"},
        {"id":"st-c","maker":"C","name":"C12","material":"steel","waterVolumeL":12,
         "workingPressureBar":232,"massKg":14.5,"derivation":"steelDensity","sourceTier":"shop",
         "buoyancyIncludesBoot":true}
      ],
      "twins": [
        {"id":"tw","of":"st-c","count":2,"manifoldMassKg":1.234,"bandsMassKg":0.5},
        {"id":"tw-orphan","of":"nothing","count":2,"manifoldMassKg":2,"bandsMassKg":1}
      ]
    })");
}

// Just the model id is set and the other fields keep their initial state. An equality check
// against this body therefore proves that no mass or other departure was stored.
CylinderBody bodyOf(std::string id) {
    CylinderBody body;
    body.modelId = std::move(id);
    return body;
}

} // namespace

TEST(CylinderCatalog, EmptyOrBrokenDataGivesDefaults) {
    // A number beyond a double makes the whole file unreadable JSON.
    for (const std::string_view data :
         {"", "not json", "[1,2]", "{}", "{\"models\":7}", "{\"models\":[{\"massKg\":1e999}]}"}) {
        // The trace puts the input text into any failure message, since the expectations below are
        // the same for the whole list of inputs.
        SCOPED_TRACE(std::string(data));
        const Catalog catalog = parseCatalog(data);
        EXPECT_TRUE(catalog.models.empty());
        EXPECT_TRUE(catalog.twins.empty());
        EXPECT_EQ(catalog.steelDensity, 7.85);
        EXPECT_EQ(catalog.valveMetalDensity, 8.4);
        EXPECT_EQ(catalog.referenceModel, "cat-s80");
        EXPECT_EQ(catalog.bandsMetalDensity, 8.0);
        EXPECT_EQ(catalog.defaultValveKg, 0.7);
        EXPECT_EQ(catalog.defaultRegulatorKg, 1.0);
    }
}

TEST(CylinderCatalog, TopLevelValuesOfTheWrongKindKeepTheirDefaults) {
    const Catalog catalog = parseCatalog(R"({"steelDensity":true,"valveMetalDensity":"8",
        "referenceModel":5,"bandsMetalDensity":7.9,"defaultValveKg":0.9,"defaultRegulatorKg":null})");
    EXPECT_EQ(catalog.steelDensity, 7.85);
    EXPECT_EQ(catalog.valveMetalDensity, 8.4);
    EXPECT_EQ(catalog.referenceModel, "cat-s80");
    EXPECT_EQ(catalog.bandsMetalDensity, 7.9);
    EXPECT_EQ(catalog.defaultValveKg, 0.9);
    EXPECT_EQ(catalog.defaultRegulatorKg, 1.0);
}

// A model row that is an object but lacks a needed member, or has it in the wrong kind, is dropped
// alone. Materials are matched by exact spelling, so "Steel" fails where "steel" is read.
TEST(CylinderCatalog, BadModelRowsAreSkippedAndTheOthersKept) {
    struct Case {
        const char* what;
        std::string row;
    };
    const Case cases[] = {
        {"no id", R"({"maker":"A","name":"N","material":"steel","waterVolumeL":1,
            "workingPressureBar":2,"massKg":3})"},
        {"numeric id", R"({"id":4,"maker":"A","name":"N","material":"steel","waterVolumeL":1,
            "workingPressureBar":2,"massKg":3})"},
        {"no maker", R"({"id":"x","name":"N","material":"steel","waterVolumeL":1,
            "workingPressureBar":2,"massKg":3})"},
        {"no name", R"({"id":"x","maker":"A","material":"steel","waterVolumeL":1,
            "workingPressureBar":2,"massKg":3})"},
        {"unknown material", R"({"id":"x","maker":"A","name":"N","material":"titanium",
            "waterVolumeL":1,"workingPressureBar":2,"massKg":3})"},
        {"material in capitals", R"({"id":"x","maker":"A","name":"N","material":"Steel",
            "waterVolumeL":1,"workingPressureBar":2,"massKg":3})"},
        {"volume as text", R"({"id":"x","maker":"A","name":"N","material":"steel",
            "waterVolumeL":"1","workingPressureBar":2,"massKg":3})"},
        {"no pressure", R"({"id":"x","maker":"A","name":"N","material":"steel",
            "waterVolumeL":1,"massKg":3})"},
        {"mass as boolean", R"({"id":"x","maker":"A","name":"N","material":"steel",
            "waterVolumeL":1,"workingPressureBar":2,"massKg":true})"},
        {"mass null", R"({"id":"x","maker":"A","name":"N","material":"steel",
            "waterVolumeL":1,"workingPressureBar":2,"massKg":null})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Catalog catalog = withModelRow(c.row);
        // The size is asserted first because the next line indexes the list. Together the two
        // checks show that the survivor is the good row and not the one under test.
        ASSERT_EQ(catalog.models.size(), 1u);
        EXPECT_EQ(catalog.models[0].id, "m");
    }
}

// A list element that isn't an object is treated more harshly than a bad object row: it costs the
// whole list, including the good rows before and after it.
TEST(CylinderCatalog, OneStrayElementEmptiesTheWholeList) {
    const Catalog models =
        parseCatalog(std::string(R"({"models":[)") + goodModel + ",3," + goodModel + "]}");
    EXPECT_TRUE(models.models.empty());
    // The two lists are read independently. The stray "x" empties the twins, although the first
    // twin row is sound, and the model list is untouched.
    const Catalog twins = parseCatalog(std::string(R"({"models":[)") + goodModel +
                                       R"(],"twins":[{"id":"t","of":"m","count":2,
        "manifoldMassKg":2,"bandsMassKg":1},"x"]})");
    EXPECT_EQ(twins.models.size(), 1u);
    EXPECT_TRUE(twins.twins.empty());
}

// Members beyond the needed seven never cost the row here: one of the wrong kind reads as if it
// were absent, so the flag falls to false, the text to empty and the optional to nothing. The
// well-formed ones in the same row are still read.
TEST(CylinderCatalog, OptionalModelMembersAreTolerant) {
    const Catalog catalog = withModelRow(R"({"id":"x","maker":"A","name":"N",
        "material":"aluminium","waterVolumeL":1,"workingPressureBar":2,"massKg":3,
        "massIncludesValve":"yes","emptyBuoyancySaltKg":"1","buoyancyIncludesValve":1,
        "derivation":7,"sourceUrl":false,"design":"2023","sourceTier":"shop",
        "discontinued":true,"buoyancyIncludesBoot":null})");
    ASSERT_EQ(catalog.models.size(), 2u);
    const Model& m = catalog.models[1];
    EXPECT_EQ(m.material, CylinderMaterial::aluminium);
    EXPECT_FALSE(m.massIncludesValve);
    EXPECT_FALSE(m.emptyBuoyancySaltKg);
    // The row is aluminium, so this can't be a plain test of the material. What the row lacks is a
    // usable buoyancy, because the "1" given as text was dropped.
    EXPECT_TRUE(m.fromSteel());
    EXPECT_FALSE(m.buoyancyIncludesValve);
    EXPECT_FALSE(m.derivation);
    EXPECT_FALSE(m.derived());
    EXPECT_EQ(m.sourceUrl, "");
    EXPECT_EQ(m.sourceTitle, "");
    EXPECT_EQ(m.design, "2023");
    EXPECT_EQ(m.sourceTier, "shop");
    EXPECT_TRUE(m.discontinued);
    EXPECT_FALSE(m.buoyancyIncludesBoot);
}

TEST(CylinderCatalog, TwinRows) {
    struct Case {
        const char* what;
        std::string row;
        // An expected count of 0 is different from nothing: the row with -0.5 is kept with a count
        // of 0.
        std::optional<int> count; ///< nothing: the row is skipped
    };
    const Case cases[] = {
        {"whole count", R"({"id":"t","of":"m","count":2,"manifoldMassKg":2,"bandsMassKg":1})", 2},
        {"count 2.9 is 2", R"({"id":"t","of":"m","count":2.9,"manifoldMassKg":2,"bandsMassKg":1})",
         2},
        {"count -0.5 is 0",
         R"({"id":"t","of":"m","count":-0.5,"manifoldMassKg":2,"bandsMassKg":1})", 0},
        {"count beyond an integer",
         R"({"id":"t","of":"m","count":1e30,"manifoldMassKg":2,"bandsMassKg":1})", std::nullopt},
        {"count as text", R"({"id":"t","of":"m","count":"2","manifoldMassKg":2,"bandsMassKg":1})",
         std::nullopt},
        {"no of", R"({"id":"t","count":2,"manifoldMassKg":2,"bandsMassKg":1})", std::nullopt},
        {"manifold as boolean",
         R"({"id":"t","of":"m","count":2,"manifoldMassKg":false,"bandsMassKg":1})", std::nullopt},
        {"no bands", R"({"id":"t","of":"m","count":2,"manifoldMassKg":2})", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Fractions are cut toward zero, so 2.9 gives 2 and -0.5 gives 0. A value that can't fit
        // an integer, such as 1e30, rejects the row instead of being converted. The reader sets no
        // lower limit of its own in these cases, which is why the shipped catalogue's counts are
        // checked separately further down.
        const Catalog catalog = withTwinRow(c.row);
        if (!c.count) {
            EXPECT_TRUE(catalog.twins.empty());
            continue;
        }
        ASSERT_EQ(catalog.twins.size(), 1u);
        EXPECT_EQ(catalog.twins[0].count, *c.count);
        EXPECT_EQ(catalog.twins[0].manifoldSourceUrl, "");
        EXPECT_EQ(catalog.twins[0].bandsSourceTitle, "");
    }
}

// Ids are compared exactly, letter case included, and with a repeated id the earlier row wins, so
// the order of the file matters. An empty optional finds nothing, and a model id isn't found among
// the twin sets.
TEST(CylinderCatalog, LookupsTakeTheFirstMatch) {
    const Catalog catalog = parseCatalog(R"({"models":[
        {"id":"d","maker":"First","name":"N","material":"steel","waterVolumeL":1,
         "workingPressureBar":2,"massKg":3},
        {"id":"d","maker":"Second","name":"N","material":"steel","waterVolumeL":1,
         "workingPressureBar":2,"massKg":3}]})");
    ASSERT_NE(catalog.model("d"), nullptr);
    EXPECT_EQ(catalog.model("d")->maker, "First");
    EXPECT_EQ(catalog.model(std::optional<std::string>()), nullptr);
    EXPECT_EQ(catalog.model("D"), nullptr);
    EXPECT_EQ(catalog.twin("d"), nullptr);
}

// A body's id may name a model or a twin set. For a set, modelOf goes on through its "of" to the
// base model, so "tw" gives st-c. If that second step finds nothing, as with tw-orphan, the result
// is null just as for a body that isn't there.
TEST(CylinderCatalog, ModelsThroughTwinSetsAndRegulators) {
    const Catalog catalog = sample();
    EXPECT_EQ(modelOf(std::optional<CylinderBody>(), catalog), nullptr);
    EXPECT_EQ(modelOf(bodyOf("tw"), catalog)->id, "st-c");
    EXPECT_EQ(modelOf(bodyOf("al-b"), catalog)->id, "al-b");
    EXPECT_EQ(modelOf(bodyOf("tw-orphan"), catalog), nullptr);
    EXPECT_EQ(twin(bodyOf("tw"), catalog)->of, "st-c");

    // This cylinder has no body yet, and still counts as needing one regulator. The count goes to
    // 2 when the body names the twin set.
    Cylinder single(Uuid(), Gas::air, GasRole::bottom, 12, 200, true);
    EXPECT_EQ(regulators(single, catalog), 1);
    single.body = bodyOf("al-a1");
    EXPECT_EQ(regulators(single, catalog), 1);
    single.body = bodyOf("tw");
    EXPECT_EQ(regulators(single, catalog), 2);
}

TEST(CylinderCatalog, SizesAndDefaults) {
    const Catalog catalog = sample();
    // The volume is multiplied by the count, 2 x 12 = 24 L, while the pressure stays that of one
    // cylinder. A set whose base is missing has no size at all.
    EXPECT_EQ(size("tw", catalog), (Size{24, 232}));
    EXPECT_EQ(size("al-b", catalog), (Size{5.7, 207}));
    EXPECT_FALSE(size("tw-orphan", catalog));
    EXPECT_FALSE(size("none", catalog));

    EXPECT_EQ(stampedDefault(std::string("st-c"), catalog), 14.5);
    // For a set this is the stamped mass of one cylinder, 14.5 and not 29, since the figure is
    // taken from the base model.
    EXPECT_EQ(stampedDefault(std::string("tw"), catalog), 14.5);
    EXPECT_FALSE(stampedDefault(std::string("al-b"), catalog)); // published buoyancy
    EXPECT_FALSE(stampedDefault(std::nullopt, catalog));

    // Manifold and bands are added and rounded to two decimals: 1.234 + 0.5 = 1.734, which gives
    // 1.73. A single cylinder has no such hardware, so it has no default.
    EXPECT_EQ(hardwareDefault(std::string("tw"), catalog), 1.73);
    EXPECT_FALSE(hardwareDefault(std::string("st-c"), catalog));
}

// A mass passed to body() is stored when it departs from the default of that id, and dropped
// otherwise. A saved body thus goes on following the catalogue for whatever the diver didn't
// change.
TEST(CylinderCatalog, BodiesKeepOnlyDepartures) {
    const Catalog catalog = sample();
    EXPECT_EQ(body("st-c", 14.5, std::nullopt, catalog), bodyOf("st-c"));
    EXPECT_EQ(body("st-c", 15.1, std::nullopt, catalog).stampedMassKg, 15.1);
    // al-b has no stamped default, as its buoyancy is published, so a stamped mass has nothing to
    // depart from and isn't kept.
    EXPECT_FALSE(body("al-b", 9.0, std::nullopt, catalog).stampedMassKg);
    EXPECT_FALSE(body("st-c", std::nullopt, 2.5, catalog).hardwareKg); // not a twin set
    // The comparison has some slack: 1.738 is 0.008 away from the default of 1.73 and still counts
    // as the same, whereas 2.5 on the next line is kept.
    EXPECT_FALSE(body("tw", std::nullopt, 1.738, catalog).hardwareKg);
    EXPECT_EQ(body("tw", 15.0, 2.5, catalog).hardwareKg, 2.5);
    EXPECT_EQ(body("tw", 15.0, 2.5, catalog).stampedMassKg, 15.0);
    // With an unknown id there are no defaults to compare with. Both masses are dropped but the id
    // itself survives.
    EXPECT_EQ(body("unknown", 15.0, 2.5, catalog), bodyOf("unknown"));
}

TEST(CylinderCatalog, LabelsAndNames) {
    tests::ScopedLanguage english("en");
    const Catalog catalog = sample();
    EXPECT_EQ(modelName(*catalog.model("al-b")), "B40 (" + text("DESIGN_2023") + ")");
    // The suffixes have a fixed order, the design first and then the discontinued mark.
    EXPECT_EQ(modelName(*catalog.model("al-a2")),
              "A40 (" + text("DESIGN_OLD") + ") (" + text("DISCONTINUED") + ")");

    // Figures are rounded for display: the stored 206.8 bar reads 207, and further down 5.66 L
    // reads 5.7.
    EXPECT_EQ(label(bodyOf("al-a1"), catalog), text("LABEL_MODEL", "A80", "11.1", "207"));
    // A set is labelled with the size of one of its cylinders, 12 and not 24, followed by the
    // maker of the base model. It has no name of its own to show.
    EXPECT_EQ(label(bodyOf("tw"), catalog), text("TWIN_LABEL", "12", "232") + " (C)");
    EXPECT_EQ(label(bodyOf("al-a2"), catalog),
              text("LABEL_MODEL", modelName(*catalog.model("al-a2")), "5.7", "207"));
    EXPECT_FALSE(label(bodyOf("tw-orphan"), catalog));
    EXPECT_FALSE(label(bodyOf("none"), catalog));
    EXPECT_FALSE(label(std::optional<CylinderBody>(), catalog));
    // A body without a model id is the diver's own cylinder. It still gets a label, with a dash
    // where the material is unknown, unlike an id that can't be resolved, which gives none.
    EXPECT_EQ(label(CylinderBody{}, catalog), text("OWN_LABEL", "—"));
    CylinderBody own;
    own.material = CylinderMaterial::aluminium;
    EXPECT_EQ(label(own, catalog), text("OWN_LABEL", text("ALU")));
    {
        tests::ScopedLanguage german("de");
        // The decimal sign follows the language in force when the label is built, so the same body
        // reads 11,1 here.
        EXPECT_EQ(label(bodyOf("al-a1"), catalog), text("LABEL_MODEL", "A80", "11,1", "207"));
    }
}

TEST(CylinderCatalog, ImperialLabelsReadInTheDiversUnits) {
    // The bundled catalogue, as the pickers show it: a name of its own stays, a metric size
    // name is read as the imperial size, and no row mixes the two systems.
    const Catalog& shared = catalog();
    struct Case {
        const char* id;
        const char* language;
        std::string expected;
    };
    // The unit system is passed in because the table below is built before the imperial scope
    // starts.
    const auto psi = [](double bar) {
        return Units::format(bar, UnitQuantity::pressure, 0, UnitSystem::imperial);
    };
    const std::string cuFt = " " + Units::imperialLabel(UnitQuantity::gasVolume, "en");
    // An empty expected text means that the exact wording isn't compared for that row. The general
    // checks in the loop still apply to it: no metric unit, and the current pressure unit present.
    const Case cases[] = {
        {"cat-s80", "en", "S80 (AL80) · 81" + cuFt + " @ " + psi(3000 / Units::psiPerBar)},
        {"fab-12-232", "en", "98" + cuFt + " @ " + psi(232)},
        // The pressure its name gives is the one its size is read at.
        {"fab-hp100", "en",
         "HP100 (FX100, 3442 psi) · 108" + cuFt + " @ " + psi(3442 / Units::psiPerBar)},
        {"twin-2x12-232", "en", ""},
        {"cat-s80", "ru", ""},
        {"fab-12-232", "ru", ""},
        {"twin-2x12-232", "ru", ""},
    };
    const tests::ScopedUnits imperial(UnitSystem::imperial);
    for (const auto& c : cases) {
        const tests::ScopedLanguage language(c.language);
        const auto shown = label(bodyOf(c.id), shared);
        ASSERT_TRUE(shown) << c.id;
        if (!c.expected.empty()) {
            EXPECT_EQ(*shown, c.expected) << c.id << " " << c.language;
        }
        // The units are listed in Latin and Cyrillic letters, each with its leading space, so that
        // a metric figure is caught in either language.
        for (const std::string_view metric : {" L", " bar", " л", " бар"}) {
            EXPECT_EQ(shown->find(metric), std::string::npos)
                << c.id << " " << c.language << ": " << *shown;
        }
        EXPECT_NE(shown->find(Units::label(UnitQuantity::pressure)), std::string::npos)
            << c.id << " " << c.language << ": " << *shown;
    }
    {
        const tests::ScopedLanguage english("en");
        EXPECT_EQ(*label(bodyOf("twin-2x12-232"), shared),
                  I18n::text(TextId{27500}, 2, "98" + cuFt + " @ " + psi(232)) + " (Faber)");
        // The metric diver keeps the catalogue's own label, on the whole bar.
        const tests::ScopedUnits metric(UnitSystem::metric);
        EXPECT_EQ(*label(bodyOf("cat-s80"), shared),
                  text("LABEL_MODEL", "S80 (AL80)", "11.1", "207"));
    }
    {
        // A size name reads once, in the diver's language: not "12 L 232 bar · 12 л · 232 бар".
        const tests::ScopedUnits metric(UnitSystem::metric);
        const tests::ScopedLanguage russian("ru");
        EXPECT_EQ(Units::label(UnitQuantity::pressure), "бар");
        // The name of this model is nothing but a size, so the label is made from the figures
        // alone, without the usual name in front.
        EXPECT_EQ(*label(bodyOf("fab-85-232"), shared),
                  "8,5 " + Units::label(UnitQuantity::gasVolume) + " · 232 " +
                      Units::label(UnitQuantity::pressure));
    }
}

TEST(CylinderCatalog, MetricRowsCarryNoPsiFromTheModelsName) {
    // Not "HP100 (FX100, 3442 psi) · 12,9 л · 237 бар": the maker's name without its psi.
    const Catalog& shared = catalog();
    const tests::ScopedUnits metric(UnitSystem::metric);
    const struct {
        const char* id;
        const char* language;
        const char* name;
        const char* litres;
        const char* bar;
    } cases[] = {
        {"fab-hp100", "en", "HP100 (FX100)", "12.9", "237"},
        {"fab-hp100", "ru", "HP100 (FX100)", "12,9", "237"},
        {"fab-lp85", "en", "LP85", "13.1", "182"},
        {"cat-s80", "en", "S80 (AL80)", "11.1", "207"},
    };
    for (const auto& c : cases) {
        const tests::ScopedLanguage language(c.language);
        const auto shown = label(bodyOf(c.id), shared);
        ASSERT_TRUE(shown) << c.id;
        EXPECT_EQ(*shown, text("LABEL_MODEL", c.name, c.litres, c.bar))
            << c.id << " " << c.language;
    }
    // Every row the picker offers, in every language.
    for (const char* language : {"en", "ru", "de", "es", "zh", "zh-Hant"}) {
        const tests::ScopedLanguage scoped(language);
        for (const auto& group : choiceGroups(shared)) {
            for (const auto& item : group.items) {
                // The search covers whole labels, twin sets included, so a psi figure that came in
                // through a base model's name would be caught too.
                EXPECT_EQ(item.label.find("psi"), std::string::npos)
                    << language << ": " << item.label;
            }
        }
    }
    // A name without a pressure in the other system, or only one in the diver's, stays whole.
    Catalog own;
    Model named;
    named.id = "x";
    // The name gives its pressure in both systems so that each diver should see one of them: bar
    // under metric units, psi under imperial.
    named.maker = "X";
    named.name = "X12 (300 bar, 4350 psi)";
    named.waterVolumeL = 12;
    named.workingPressureBar = 300;
    own.models = {named};
    const tests::ScopedLanguage english("en");
    EXPECT_EQ(modelName(own.models[0]), "X12 (300 bar)");
    {
        const tests::ScopedUnits imperial(UnitSystem::imperial);
        EXPECT_EQ(modelName(own.models[0]), "X12 (4350 psi)");
    }
    // Without a number in front of it, "psi" isn't a pressure, so the brackets stay even for a
    // metric diver.
    own.models[0].name = "X12 (psi)";
    EXPECT_EQ(modelName(own.models[0]), "X12 (psi)");
}

// The stored bar figure has to be exact enough to read back as the psi rating the cylinder is sold
// by, both as a number and in the label.
TEST(CylinderCatalog, ACylinderRatedInPsiReadsItsRating) {
    // The AL80 once read "81 cu ft @ 3 002 psi": 207 bar written for its 3 000 psi.
    const Catalog& shared = catalog();
    const struct {
        const char* id;
        double ratedPsi;
    } cases[] = {{"cat-s80", 3000}, {"cat-s40", 3000},   {"cat-s30", 3000}, {"lux-s80", 3000},
                 {"lux-s40", 3000}, {"fab-hp100", 3442}, {"fab-lp85", 2640}};
    const tests::ScopedUnits imperial(UnitSystem::imperial);
    for (const char* language : {"en", "ru"}) {
        const tests::ScopedLanguage scoped(language);
        for (const auto& c : cases) {
            const Model* model = shared.model(std::string_view(c.id));
            ASSERT_NE(model, nullptr) << c.id;
            // Half a psi is a tight limit for a figure in bar. 207 bar is about 3002.3 psi and
            // 206.8 bar about 2999.4, so both would fail against 3000, while 206.84 bar passes.
            // Ratings in the data need at least two decimals here.
            EXPECT_NEAR(model->workingPressureBar * Units::psiPerBar, c.ratedPsi, 0.5) << c.id;
            // The formatter takes bar, so the rating is converted back first. It is formatted
            // inside the loop because the digits and the unit follow the current language.
            const std::string rating =
                Units::format(c.ratedPsi / Units::psiPerBar, UnitQuantity::pressure, 0);
            const auto shown = label(bodyOf(c.id), shared);
            ASSERT_TRUE(shown) << c.id;
            EXPECT_TRUE(shown->ends_with(" @ " + rating))
                << c.id << " " << language << ": " << *shown;
        }
    }
    // Every aluminium model is sold by its psi rating: none is left on a rounded bar figure.
    for (const Model& model : shared.models) {
        // Steel models are left out because their ratings needn't be round in psi: 232 bar is
        // about 3365. For aluminium the rating must lie within half a psi of a whole hundred.
        if (model.material == CylinderMaterial::aluminium) {
            const double psi = model.workingPressureBar * Units::psiPerBar;
            EXPECT_NEAR(psi, std::round(psi / 100) * 100, 0.5) << model.id;
        }
    }
}

TEST(CylinderCatalog, NotesNameTheLabel) {
    tests::ScopedLanguage english("en");
    const Catalog catalog = sample();
    const std::string name = *label(bodyOf("tw"), catalog);
    // The set has no derivation, source tier or boot of its own; these come from its base model
    // st-c. The notes nevertheless name the label of the set, as that is what the diver picked.
    // Their order is fixed and part of the check.
    EXPECT_EQ(notes(bodyOf("tw"), catalog),
              (std::vector<std::string>{text("DERIVED", name), text("SHOP_NOTE", name),
                                        text("PASSPORT_BOOT", name)}));
    EXPECT_TRUE(notes(bodyOf("al-a1"), catalog).empty());
    EXPECT_TRUE(notes(bodyOf("none"), catalog).empty());
    EXPECT_TRUE(notes(CylinderBody{}, catalog).empty());
}

TEST(CylinderCatalog, ChoiceGroupsByMaterialThenMaker) {
    tests::ScopedLanguage english("en");
    const Catalog catalog = sample();
    // Aluminium groups come before steel ones and the twin sets close the list. A group id joins
    // the material key and the maker, as in GROUP_ALU with A. Maker A's rows, first and third in
    // the catalogue, end up in one group in their file order.
    const auto groups = choiceGroups(catalog);
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups[0].id, "GROUP_ALUA");
    EXPECT_EQ(groups[0].title, text("GROUP_ALU") + " · A");
    ASSERT_EQ(groups[0].items.size(), 2u);
    EXPECT_EQ(groups[0].items[0].id, "al-a1");
    EXPECT_EQ(groups[0].items[0].label, *label(bodyOf("al-a1"), catalog));
    EXPECT_EQ(groups[0].items[1].id, "al-a2");
    EXPECT_EQ(groups[1].id, "GROUP_ALUB");
    EXPECT_EQ(groups[2].id, "GROUP_STEELC");
    EXPECT_EQ(groups[3].id, "GROUP_TWIN");
    EXPECT_EQ(groups[3].title, text("GROUP_TWIN"));
    ASSERT_EQ(groups[3].items.size(), 2u);
    EXPECT_EQ(groups[3].items[1].label, "tw-orphan"); // no label without its base model

    // The twin group is there even when the catalogue is empty, so a caller can count on finding
    // it.
    const auto none = choiceGroups(Catalog{});
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].id, "GROUP_TWIN");
    EXPECT_TRUE(none[0].items.empty());
}

TEST(CylinderCatalog, Settings) {
    const Catalog catalog = sample();
    MemorySettings settings;
    EXPECT_TRUE(isOn(settings));
    EXPECT_EQ(endBarSetting(settings), 50);
    // Nothing is stored yet, so both masses come from the catalogue, which in turn holds its
    // built-in defaults because the sample doesn't set them.
    EXPECT_EQ(valveSetting(settings, catalog), 0.7);
    EXPECT_EQ(regulatorSetting(settings, catalog), 1.0);

    settings.setBool(gateKey, false);
    EXPECT_FALSE(isOn(settings));
    settings.setBool(gateKey, true);
    EXPECT_TRUE(isOn(settings));

    // One stored number is written under three keys, as the end pressure and the two masses have
    // different limits and different answers to a bad value. A mass of nothing here means that the
    // setting yields no mass at all, not that the default is used.
    struct Case {
        double stored;
        double endBar;
        std::optional<double> mass;
    };
    // The end pressure accepts 0 to 300 with both ends included, and anything else, NaN too, gives
    // the default of 50. A mass must be above 0 and at most 5: 5 is kept, while 0 and 6 give
    // nothing. So a stored 0 is a valid end pressure but switches a mass off, and a mass out of
    // range isn't the same as one never stored.
    const Case cases[] = {
        {0, 0, std::nullopt},    {-1, 50, std::nullopt},
        {350, 50, std::nullopt}, {300, 300, std::nullopt},
        {6, 6, std::nullopt},    {5, 5, 5},
        {0.8, 0.8, 0.8},         {std::numeric_limits<double>::quiet_NaN(), 50, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        settings.setDouble(endBarKey, c.stored);
        settings.setDouble(valveKey, c.stored);
        settings.setDouble(regulatorKey, c.stored);
        EXPECT_EQ(endBarSetting(settings), c.endBar);
        EXPECT_EQ(valveSetting(settings, catalog), c.mass);
        EXPECT_EQ(regulatorSetting(settings, catalog), c.mass);
    }
    settings.setInteger(endBarKey, 70); // whole numbers stored by a settings screen
    EXPECT_EQ(endBarSetting(settings), 70);
}

// The default depends on the diver's units, though the setting is returned in bar in both cases.
// Imperial divers get 750 psi, about 51.7 bar, and metric ones 50 bar, which would read as 725
// psi.
TEST(CylinderCatalog, TheDefaultEndPressureIsTheReservesRoundFigure) {
    // A walk read "750 psi reserve" on the plan and "End pressure, psi 725" in its weighting.
    MemorySettings settings;
    {
        const tests::ScopedUnits imperial(UnitSystem::imperial);
        EXPECT_NEAR(endBarSetting(settings) * Units::psiPerBar, 750, 1e-9);
        // A stored value out of range falls back to the default of the current units, so this
        // gives 750 psi and not 50 bar.
        settings.setDouble(endBarKey, -1);
        EXPECT_NEAR(endBarSetting(settings) * Units::psiPerBar, 750, 1e-9);
        settings.setDouble(endBarKey, 40);
        EXPECT_EQ(endBarSetting(settings), 40) << "a stored figure stays as it is";
    }
    // The stored 40 has to go, or it would be returned here in place of the default. The imperial
    // scope has ended by now, so the metric figure applies.
    settings.remove(endBarKey);
    EXPECT_EQ(endBarSetting(settings), 50);
}

TEST(CylinderCatalog, RecordsHashOverAllFields) {
    const Catalog catalog = sample();
    // Equal records would collapse into one, so matching sizes show that the four rows stay
    // distinct under hash and equality together.
    std::unordered_set<Model> models(catalog.models.begin(), catalog.models.end());
    EXPECT_EQ(models.size(), catalog.models.size());
    Model changed = catalog.models[0];
    // One flag is changed and everything else left alike. If equality overlooked this field, the
    // set could take the copy for the original.
    changed.buoyancyIncludesBoot = true;
    EXPECT_NE(changed, catalog.models[0]);
    EXPECT_FALSE(models.contains(changed));
    std::unordered_set<Twin> twins(catalog.twins.begin(), catalog.twins.end());
    EXPECT_EQ(twins.size(), 2u);
}

// The shipped catalogue: every row read, every reference resolved, figures physically sound.
TEST(ShippedCylinderCatalog, LoadsWithoutRejectedRows) {
    // The same resource is read a second time as plain JSON. The parser skips bad rows without an
    // error, so comparing its row counts with the raw ones is what reveals a rejected row or an
    // emptied list.
    const auto raw = ResourceBundle::shared().readJson("cylinders-catalog");
    const Catalog& shipped = catalog();
    ASSERT_TRUE(raw.contains("models"));
    EXPECT_EQ(shipped.models.size(), raw["models"].size());
    EXPECT_EQ(shipped.twins.size(), raw["twins"].size());
    // Equal counts would also hold for two empty lists, so a minimum is needed as well.
    EXPECT_GE(shipped.models.size(), 15u);
    ASSERT_NE(shipped.model(shipped.referenceModel), nullptr);

    // One set collects the ids of models and twin sets alike. A body stores a single id that may
    // mean either, so a clash between the two lists would be ambiguous.
    std::set<std::string> ids;
    for (const Model& model : shipped.models) {
        SCOPED_TRACE(model.id);
        EXPECT_TRUE(ids.insert(model.id).second) << "duplicate id";
        EXPECT_FALSE(model.sourceUrl.empty());
        EXPECT_FALSE(model.sourceTitle.empty());
        EXPECT_GT(model.waterVolumeL, 0);
        EXPECT_GE(model.workingPressureBar, 150);
        EXPECT_LE(model.workingPressureBar, 300);
        // The metal volume the buoyancy implies must match the material: aluminium about 2.7
        // kg/L, steel 7.85 to 8.0.
        const auto hull = Cylinders::hull(bodyOf(model.id), std::nullopt, shipped);
        ASSERT_TRUE(hull);
        double outside = hull->externalVolumeL;
        if (model.buoyancyIncludesValve) {
            // The published figure holds a valve of the default mass: take it out again.
            const double valve = shipped.defaultValveKg;
            // The published buoyancy was lowered by the valve's weight and raised by the water it
            // displaces, and both are undone here. With 0.7 kg, metal of 8.4 and sea water near
            // 1.025 kg/L this adds 0.68 - 0.08 = 0.60 L. For figures like those of al-a1 in the
            // sample, (14.2 + 1.9) / 1.025 = 15.7 L becomes 16.3 L.
            outside += valve / seaWater - valve / shipped.valveMetalDensity;
        }
        // The outer volume less the water volume is the metal itself. Continuing the example, 14.2
        // / (16.3 - 11.1) is about 2.73, inside the aluminium range. Without the valve correction
        // it would be near 3.1 and fail.
        const double density = model.massKg / (outside - model.waterVolumeL);
        switch (model.material) {
        case CylinderMaterial::aluminium:
            EXPECT_TRUE(model.emptyBuoyancySaltKg) << "aluminium needs a published buoyancy";
            EXPECT_NEAR(density, 2.7, 0.1);
            break;
        case CylinderMaterial::steel:
            EXPECT_GE(density, 7.8);
            EXPECT_LE(density, 8.05);
            break;
        }
    }
    for (const Twin& set : shipped.twins) {
        SCOPED_TRACE(set.id);
        EXPECT_TRUE(ids.insert(set.id).second) << "twin id clashes";
        EXPECT_NE(shipped.model(set.of), nullptr);
        // The parser lets other counts through, so this rule is held by the data and checked here.
        EXPECT_EQ(set.count, 2);
        EXPECT_GT(set.manifoldMassKg, 0);
        EXPECT_GT(set.bandsMassKg, 0);
    }
}

// Figures a diver can check against the makers' sheets: a steel row carries no buoyancy of its
// own, so its mass and size are all that guard it from a typo.
TEST(ShippedCylinderCatalog, FiguresAreThoseOfRealCylinders) {
    const Catalog& shipped = catalog();
    for (const Model& model : shipped.models) {
        SCOPED_TRACE(model.id);
        EXPECT_GE(model.waterVolumeL, 1.0);
        EXPECT_LE(model.waterVolumeL, 20.0);
        // Wall mass grows with volume and pressure: about 4.5 to 6.5 g per litre and bar for
        // both steel and aluminium diving cylinders.
        const double perLitreBar = model.massKg / (model.waterVolumeL * model.workingPressureBar);
        EXPECT_GE(perLitreBar, 0.004);
        EXPECT_LE(perLitreBar, 0.0075);
        // This time a valve of the default mass is included, as the limits below are for a
        // cylinder ready to dive.
        const auto hull = Cylinders::hull(bodyOf(model.id), shipped.defaultValveKg, shipped);
        ASSERT_TRUE(hull);
        // Buoyancy in kg is the mass of sea water displaced less the cylinder's own mass, so a
        // positive figure floats. The gas adds mass without adding volume, which is why the full
        // figure is simply lower by the mass of the air.
        const double empty = seaWater * hull->externalVolumeL - hull->massKg;
        const double full =
            empty - gasMassKg(Gas::air, model.waterVolumeL, model.workingPressureBar);
        switch (model.material) {
        case CylinderMaterial::aluminium:
            // Aluminium floats when empty; a full one about 80 or larger sinks a little.
            EXPECT_GT(empty, 0.2);
            EXPECT_LT(empty, 2.5);
            break;
        case CylinderMaterial::steel:
            // A full steel cylinder must sink, whatever its size. Empty, it may float slightly, so
            // that limit lies above zero.
            EXPECT_LT(full, 0);
            EXPECT_LT(empty, 1.0);
            EXPECT_GT(empty, -4.0);
            break;
        }
    }
    // The reference AL80 with its valve: about +2 kg empty, below zero when full.
    const Model* reference = shipped.model(shipped.referenceModel);
    ASSERT_NE(reference, nullptr);
    EXPECT_NEAR(reference->waterVolumeL, 11.1, 0.1);
    EXPECT_NEAR(reference->workingPressureBar, 207, 1);
    EXPECT_NEAR(reference->massKg, 14.2, 0.3);
    const auto hull = Cylinders::hull(bodyOf(reference->id), shipped.defaultValveKg, shipped);
    ASSERT_TRUE(hull);
    const double empty = seaWater * hull->externalVolumeL - hull->massKg;
    EXPECT_GT(empty, 1.4);
    EXPECT_LT(empty, 2.3);
    // The check above allows up to 2.3 kg of lift when empty. Air at 207 bar in 11.1 L weighs more
    // than 2.5 kg, enough to bring the total below zero.
    EXPECT_LT(empty - gasMassKg(Gas::air, 11.1, 207), 0);
    // Sets have no hull check of their own here, so plausible ranges for the manifold and the
    // bands are what would show a wrong unit or a misplaced decimal point.
    for (const Twin& set : shipped.twins) {
        SCOPED_TRACE(set.id);
        EXPECT_GE(set.manifoldMassKg, 1.0);
        EXPECT_LE(set.manifoldMassKg, 3.5);
        EXPECT_GE(set.bandsMassKg, 0.3);
        EXPECT_LE(set.bandsMassKg, 2.0);
    }
}

} // namespace ostrakel_tests::cylinder_catalog_test_cpp
