// Reading cards: the override, rebreather cards, semi-closed cards and the card-text rules.
#include "ostrakel/cert/card_reading.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::card_reading_test_cpp {

using namespace ostrakel;

namespace {

// Reads single cards with CertificationRules::read and checks what each one grants. A card goes in
// as an agency, a level text and, for an agency outside the list, a typed name; the reading comes
// back with level keys, a grant of depths and allowances, a rebreather unit and flags. The same
// text can give different levels under different agencies, which is why many table rows come in
// pairs. The later tests cover details that differ from the plain level, cards that give no level,
// and an override that replaces the text.
DiverCertification card(CertificationAgency agency, std::string level, std::string name = {}) {
    DiverCertification c;
    c.agency = agency;
    c.level = std::move(level);
    c.agencyName = std::move(name);
    return c;
}

using A = CertificationAgency;

} // namespace

// The typed name counts when the agency is other: a known full name maps to its own key, and a
// name that matches nothing stays "other". The table below relies on this for the NDL, GUE and
// BSAC rows.
TEST(CardReading, AgencyKeyFromTypedName) {
    EXPECT_EQ(CertificationRules::agencyKey(card(A::tdi, "")), "tdi");
    EXPECT_EQ(CertificationRules::agencyKey(card(A::other, "", "National Dive League")), "ndl");
    EXPECT_EQ(CertificationRules::agencyKey(card(A::other, "", "Global Underwater Explorers")),
              "gue");
    EXPECT_EQ(CertificationRules::agencyKey(card(A::other, "", "Local club")), "other");
}

TEST(CardReading, Table) {
    struct Case {
        const char* name;
        DiverCertification card;
        std::vector<std::string> levels;
        // -1 stands for "not checked", because 0 is a real expectation: the rebreather rows with a
        // depth require an open-circuit depth of exactly 0.
        double depthM = -1;    ///< open-circuit depth, when checked
        double ccrDepthM = -1; ///< rebreather depth, when checked
        // Compared only in rows that also give a rebreather depth, so the two "scr" rows say
        // nothing about the unit.
        std::optional<std::string> unit{};
    };
    // "Tech 2 Trimix" shows how agency rules narrow a reading: under NDL it gives trimixNormoxic
    // at 70 m, under PADI both trimix keys at 75 m. "Rec 2" and "Ocean Diver" mean something only
    // under their own agency. "Stage Overhead Diver" has to be the full text, since a trailing
    // "Plus" leaves no level.
    const Case cases[] = {
        {"tdi full cave", card(A::tdi, "Full Cave Diver"), {"fullVizu"}},
        {"padi full cave", card(A::padi, "Full Cave Diver"), {"fullVizu"}},
        {"ndl tech 2 trimix", card(A::other, "Tech 2 Trimix", "NDL"), {"trimixNormoxic"}, 70},
        {"padi tech 2 trimix", card(A::padi, "Tech 2 Trimix"), {"trimix", "trimixNormoxic"}, 75},
        {"gue rec 2", card(A::other, "Rec 2", "GUE"), {"helitrox"}, 30},
        {"padi rec 2", card(A::padi, "Rec 2"), {}},
        {"bsac ocean diver", card(A::other, "Ocean Diver", "BSAC"), {"ow"}, 20},
        {"padi ocean diver", card(A::padi, "Ocean Diver"), {}},
        {"tec 45", card(A::padi, "Tec 45"), {"decoProc"}, 45},
        {"tec 50", card(A::padi, "Tec 50"), {"extRange"}, 50},
        {"naui scuba diver", card(A::naui, "Scuba Diver"), {"ow"}, 18},
        {"padi scuba diver", card(A::padi, "Scuba Diver"), {"scuba"}, 12},
        {"tdi stage overhead", card(A::tdi, "Stage Overhead Diver"), {"stageVizu"}},
        {"tdi stage overhead plus", card(A::tdi, "Stage Overhead Diver Plus"), {}},
        {"3 star", card(A::cmas, "3 Star"), {"deep"}, 40},
        {"1 star", card(A::cmas, "1 Star"), {"ow"}, 20},
        {"ndl ccr diver", card(A::other, "CCR Diver", "National Dive League"), {"ccrAir"}, 0, 40},
        {"ndl tech 2 trimix ccr",
         card(A::other, "Tech 2 Trimix CCR", "NDL"),
         {"ccrNormoxic"},
         0,
         70},
        {"tec 100 ccr", card(A::sdi, "Tec 100 CCR"), {"ccrTrimix"}, 0, 100},
        {"tec 60 ccr", card(A::sdi, "Tec 60 CCR"), {"ccrNormoxic"}, 0, 60},
        {"tdi air diluent", card(A::tdi, "Air Diluent CCR"), {"ccrAir"}, 0, 30},
        {"tdi air diluent deco",
         card(A::tdi, "Air Diluent Decompression Procedures CCR"),
         {"ccrAir"},
         0,
         40},
        {"padi rebreather", card(A::padi, "Rebreather Diver"), {"ccrRec"}, 0, 18},
        {"padi adv rebreather", card(A::padi, "Advanced Rebreather Diver"), {"ccrRec"}, 0, 30},
        {"open water poseidon",
         card(A::padi, "Open Water Poseidon"),
         {"ccrAir"},
         0,
         40,
         "poseidon"},
        {"scr diver", card(A::padi, "SCR Diver"), {"scr"}},
        {"dolphin", card(A::padi, "Dolphin"), {"scr"}},
    };
    for (const Case& c : cases) {
        const CardReading r = CertificationRules::read(c.card);
        EXPECT_EQ(r.levels, c.levels) << c.name;
        if (c.depthM >= 0) {
            EXPECT_EQ(r.grant.depthM, c.depthM) << c.name;
        }
        if (c.ccrDepthM >= 0) {
            EXPECT_EQ(r.grant.ccrDepthM, c.ccrDepthM) << c.name;
            EXPECT_EQ(r.unit, c.unit) << c.name;
        }
        // None of these cards has an override, so a manual reading here would mean that text was
        // taken for a choice by hand.
        EXPECT_FALSE(r.manual) << c.name;
    }
}

TEST(CardReading, AdjustmentsAndFlags) {
    const CardReading tdiFull = CertificationRules::read(card(A::tdi, "Full Cave Diver"));
    // The TDI card carries a 40 m cave depth and a bar on dropping stages; the same words on a
    // PADI card carry no such bar.
    EXPECT_EQ(tdiFull.grant.vizuDepthM, 40);
    EXPECT_TRUE(tdiFull.grant.vizuNoStageDrop);
    EXPECT_FALSE(CertificationRules::read(card(A::padi, "Full Cave Diver")).grant.vizuNoStageDrop);

    const CardReading rec2 = CertificationRules::read(card(A::other, "Rec 2", "GUE"));
    // The table reads this card as helitrox, yet its grant allows no decompression and no
    // decompression gas. The level key alone therefore does not tell what a card permits.
    EXPECT_EQ(rec2.grant.deco, DecoAllowance::none);
    EXPECT_EQ(rec2.grant.decoGases, 0);

    const CardReading tec45 = CertificationRules::read(card(A::padi, "Tec 45"));
    EXPECT_EQ(tec45.grant.decoGases, 1);

    const CardReading airDil = CertificationRules::read(card(A::tdi, "Air Diluent CCR"));
    // Without "Decompression Procedures" in the text the rating excludes decompression, and the
    // table gives it 30 m instead of 40 m.
    EXPECT_FALSE(airDil.grant.ccrDeco);

    const CardReading caveCcr = CertificationRules::read(card(A::tdi, "Full Cave CCR JJ"));
    EXPECT_EQ(caveCcr.levels, std::vector<std::string>{"ccrVizu"});
    EXPECT_EQ(caveCcr.grant.vizuCcrDepthM, 45);
    EXPECT_EQ(caveCcr.grant.vizuCcrMinSac, 30);
    EXPECT_FALSE(caveCcr.unit); // no rebreather depth, so the unit is not kept

    const CardReading instructor = CertificationRules::read(card(A::padi, "Instructor"));
    EXPECT_TRUE(instructor.levels.empty());
    EXPECT_TRUE(instructor.instructor);
    // An instructor card has an empty level list but still grants what the "pro" level grants.
    // Code that asks whether a card counts must use grants() or recognized(), not look for levels.
    EXPECT_EQ(instructor.grant, CertGrant{}.unite(CertificationRules::level("pro")->grant));
    EXPECT_TRUE(instructor.grants() && instructor.recognized());
    EXPECT_FALSE(instructor.neutral);

    const CardReading firstAid = CertificationRules::read(card(A::padi, "First Aid"));
    EXPECT_TRUE(firstAid.levels.empty());
    // Neutral means known but without diving rights: the card is recognized and grants nothing.
    // The unknown text below differs in that it is not recognized either.
    EXPECT_TRUE(firstAid.neutral && firstAid.recognized());
    EXPECT_FALSE(firstAid.grants());

    const CardReading nothing = CertificationRules::read(card(A::padi, "Zqx"));
    EXPECT_FALSE(nothing.recognized());
    EXPECT_EQ(nothing.grant, CertGrant{});
}

// An override replaces the text reading as a whole: the card still says "Instructor", but the
// instructor flag is off and the grant is exactly that of the chosen level.
TEST(CardReading, Override) {
    DiverCertification c = card(A::padi, "Instructor");
    c.levelOverride = "ccrTrimix";
    const CardReading r = CertificationRules::read(c);
    EXPECT_EQ(r.levels, std::vector<std::string>{"ccrTrimix"});
    EXPECT_EQ(r.grant, CertificationRules::level("ccrTrimix")->grant);
    EXPECT_TRUE(r.manual);
    EXPECT_FALSE(r.instructor);
    EXPECT_EQ(r.cardId, c.id.lowercaseText());

    // Neither value names a level, so read() falls back to the text and finds the instructor
    // again. Dropping a card marked "none" is left to the step that joins the cards.
    for (const char* ignored : {"none", "unknownKey"}) {
        c.levelOverride = ignored;
        const CardReading text = CertificationRules::read(c);
        EXPECT_FALSE(text.manual) << ignored;
        EXPECT_TRUE(text.instructor) << ignored;
    }
}

} // namespace ostrakel_tests::card_reading_test_cpp
