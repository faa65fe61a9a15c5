// A logged dive's cylinder models and undersuit: the pickers' edits and the editor's notes.
#include "ostrakel/divelog/cylinder_log_text.hpp"
#include "ostrakel/divelog/log_cylinder_edits.hpp"

#include "ostrakel/gas/cylinder_catalog.hpp"
#include "ostrakel/gas/cylinder_text.hpp"
#include "ostrakel/text/i18n.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ostrakel_tests::cylinder_log_text_test_cpp {

using namespace ostrakel;

namespace {

// Checks the edits behind the cylinder and undersuit pickers, then the notes built from the edited
// entry. Most cases start from plain(), a cylinder without a body, and pass it through
// LogCylinderEdits before reading the fields back. The last test puts such cylinders into a
// DiveLogEntry and compares CylinderLogText with labels from the same catalogue, so the expected
// wording is not spelled out here.
LoggedCylinder plain(double volumeL = 12, bool twin = false) {
    return LoggedCylinder("Air", volumeL, twin, CylinderUse::bottom, 200.0, 50.0, std::nullopt);
}

const Cylinders::Twin& firstTwin() {
    const auto& catalog = Cylinders::catalog();
    EXPECT_FALSE(catalog.twins.empty());
    return catalog.twins.front();
}

class CylinderLogTextTest : public ::testing::Test {
protected:
    // The language is global state, so it is set before each test and does not depend on which ran
    // earlier.
    void SetUp() override { I18n::setLanguage("en"); }
};

} // namespace

TEST_F(CylinderLogTextTest, ModelChoiceTakesVolumeAndTwinMarkFromTheCatalogue) {
    const auto& twin = firstTwin();
    // A twin entry has no volume of its own to compare with here; its `of` id leads to the single
    // model that has one.
    const auto* single = Cylinders::catalog().model(twin.of);
    ASSERT_NE(single, nullptr);

    auto c = plain(15);
    LogCylinderEdits::chooseModel(c, twin.id);
    EXPECT_EQ(c.body->modelId, twin.id);
    EXPECT_DOUBLE_EQ(c.volumeL, single->waterVolumeL); // one cylinder of the set
    EXPECT_TRUE(c.twin);

    // A single cylinder afterwards clears the twin mark.
    LogCylinderEdits::chooseModel(c, "cat-s80");
    EXPECT_FALSE(c.twin);
    EXPECT_DOUBLE_EQ(c.volumeL, Cylinders::catalog().model("cat-s80")->waterVolumeL);

    // The model it already has keeps its corrections.
    c.body->stampedMassKg = 14.2;
    c.body->hardwareKg = 0.4;
    // Choosing the current id again must not rebuild the body, or the two masses just entered
    // would be lost.
    LogCylinderEdits::chooseModel(c, "cat-s80");
    EXPECT_EQ(c.body->stampedMassKg, 14.2);
    EXPECT_EQ(c.body->hardwareKg, 0.4);

    // An id the catalogue lacks still names the model but keeps volume and twin mark.
    c.twin = true;
    // The body is replaced even for an unknown id, so the stamped mass of the old model goes with
    // it.
    LogCylinderEdits::chooseModel(c, "no-such-model");
    EXPECT_EQ(c.body->modelId, "no-such-model");
    EXPECT_FALSE(c.body->stampedMassKg);
    EXPECT_TRUE(c.twin);

    LogCylinderEdits::chooseModel(c, "");
    EXPECT_FALSE(c.body);
}

TEST_F(CylinderLogTextTest, OwnDescriptionIsKeptButNeverMade) {
    auto c = plain();
    EXPECT_EQ(LogCylinderEdits::modelChoice(c), "");
    // "own" without a body has nothing to keep, so the cylinder stays without one.
    LogCylinderEdits::chooseModel(c, "own");
    EXPECT_FALSE(c.body);

    CylinderBody own;
    own.material = CylinderMaterial::aluminium;
    own.emptyMassKg = 14;
    c.body = own;
    // A body with no modelId reads back as "own", and choosing that again leaves it as it was.
    EXPECT_EQ(LogCylinderEdits::modelChoice(c), "own");
    LogCylinderEdits::chooseModel(c, "own");
    EXPECT_EQ(c.body, own);
}

TEST_F(CylinderLogTextTest, UndersuitKindAndName) {
    DiveLogEntry e;
    LogCylinderEdits::setUndersuitKind(e, "custom");
    // 70 characters are cut to 60.
    LogCylinderEdits::setUndersuitName(e, std::string(70, 'x'));
    EXPECT_EQ(e.undersuitName, std::string(60, 'x'));
    LogCylinderEdits::setUndersuitName(e, "  Fleece 300 ");
    EXPECT_EQ(e.undersuitName, "  Fleece 300 "); // stored untrimmed
    // Blanks alone count as no name, although blanks around a real name are kept.
    LogCylinderEdits::setUndersuitName(e, " \t ");
    EXPECT_FALSE(e.undersuitName);

    LogCylinderEdits::setUndersuitName(e, "Fleece");
    // Choosing "custom" again keeps the name; changing to another kind drops it.
    LogCylinderEdits::setUndersuitKind(e, "custom");
    EXPECT_EQ(e.undersuitName, "Fleece");
    LogCylinderEdits::setUndersuitKind(e, "warm");
    EXPECT_EQ(e.undersuitKind, "warm");
    EXPECT_FALSE(e.undersuitName);
    // Not a custom kind: a typed name is not stored.
    LogCylinderEdits::setUndersuitName(e, "Fleece");
    EXPECT_FALSE(e.undersuitName);
    LogCylinderEdits::setUndersuitKind(e, "");
    EXPECT_FALSE(e.undersuitKind);
}

TEST_F(CylinderLogTextTest, NotesUnderTheEntry) {
    DiveLogEntry e;
    e.undersuitKind = "warm";
    // A wet suit gives no undersuit note even with a kind stored.
    EXPECT_FALSE(CylinderLogText::undersuit(e, true));
    e.suit = SuitType::dry;
    EXPECT_EQ(CylinderLogText::undersuit(e, true),
              Cylinders::text("UNDER") + ": " + *Undersuit::label(e.undersuitKind, std::nullopt));
    EXPECT_FALSE(CylinderLogText::undersuit(e, false));

    EXPECT_FALSE(CylinderLogText::models(e, true));
    auto first = plain();
    LogCylinderEdits::chooseModel(first, "cat-s80");
    auto second = plain();
    LogCylinderEdits::chooseModel(second, "cat-s40");
    // The middle cylinder has no body and is skipped, so the note joins two labels with a single
    // plus sign.
    e.cylinders = {first, plain(), second};
    EXPECT_EQ(CylinderLogText::models(e, true), Cylinders::text("LOG_MODELS") + ": " +
                                                    *Cylinders::label(first.body) + " + " +
                                                    *Cylinders::label(second.body));
    EXPECT_FALSE(CylinderLogText::models(e, false));
}

} // namespace ostrakel_tests::cylinder_log_text_test_cpp
