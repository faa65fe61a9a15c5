// Confirming issues into a plan, the slate line, the plan notes and the notes on the cards.
#include "ostrakel/cert/cert_confirmations.hpp"

#include "ostrakel/deco/typical_equipment.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/cert_extra_text.hpp"
#include "ostrakel/text/i18n.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::cert_confirmations_test_cpp {

using namespace ostrakel;

namespace {

// A fixed clock makes every comparison with an expiry date repeatable, whatever day the test runs.
const Date now = Date::fromSecondsSince1970(1'800'000'000);

// The item falls back to "x", so two issues built from the same key alone compare equal. Cases
// about keys can then ignore the wording.
CertIssue issue(std::string key, std::string item = "x") {
    return {std::move(key), std::move(item), {}};
}

} // namespace

TEST(CertConfirmations, ConfirmByKey) {
    PlanInput plan = PlanInput::sampleTech();
    // The sample plan may bring its own confirmations. Clearing them makes the next check start
    // from a plan where nothing is confirmed.
    plan.certAck.reset();
    // Two issues share the key "helium" but differ in item, so the list tells matching by key
    // apart from matching by the whole issue.
    const std::vector issues{issue("helium", "diluent"), issue("helium", "bailout"),
                             issue("depth")};
    EXPECT_EQ(CertCheck::unconfirmed(plan, issues), issues);
    // The result comes back as a separate plan, and the input still has no confirmations
    // afterwards. The confirmed plan has to be kept by the caller.
    const PlanInput confirmed = CertCheck::confirm(plan, issues);
    EXPECT_TRUE(CertCheck::unconfirmed(confirmed, issues).empty());
    // This helium issue carries the item "x", which was not in the confirmed list. It still counts
    // as confirmed because the key decides. Oxygen was not confirmed, so it is the one issue left.
    const std::vector later{issue("helium"), issue("oxygen")};
    EXPECT_EQ(CertCheck::unconfirmed(confirmed, later), std::vector{issue("oxygen")});

    struct Case {
        const char* name;
        // An absent list and an empty list are different states here, so the starting value is
        // optional while the expected one is not.
        std::optional<std::vector<std::string>> before;
        std::vector<CertIssue> issues;
        std::vector<std::string> after;
    };
    // The first case merges {deco, depth} with {oxygen, depth}: depth is already there and is kept
    // once, and oxygen sorts to the end. In the last case b, a, b becomes a, b. Confirming nothing
    // on an absent list still gives a list, an empty one.
    const Case cases[] = {
        {"merged, sorted, once",
         std::vector<std::string>{"deco", "depth"},
         {issue("oxygen"), issue("depth")},
         {"deco", "depth", "oxygen"}},
        {"nothing on nothing", std::nullopt, {}, {}},
        {"twice the same", std::nullopt, {issue("b"), issue("a"), issue("b")}, {"a", "b"}},
    };
    for (const Case& c : cases) {
        plan.certAck = c.before;
        const PlanInput out = CertCheck::confirm(plan, c.issues);
        // This has to stop the test on failure, because the next line dereferences the optional.
        ASSERT_TRUE(out.certAck) << c.name;
        EXPECT_EQ(*out.certAck, c.after) << c.name;
        // Putting the old confirmations back into the result must give the input plan again. That
        // shows that no other field taking part in the plan's comparison was changed by
        // confirming.
        PlanInput rest = out;
        rest.certAck = plan.certAck;
        EXPECT_EQ(rest, plan) << c.name;
    }
}

TEST(CertConfirmations, TextsAndNotes) {
    tests::ScopedLanguage en("en");
    const std::vector two{issue("a", "first"), issue("b", "second")};
    // The items are joined with "; " and passed as one argument. The keys a and b do not appear in
    // the text.
    EXPECT_EQ(CertCheck::confirmText(two), I18n::text(1490, "first; second"));
    EXPECT_EQ(CertCheck::confirmText({}), I18n::text(1490, ""));
    // With no issues the slate line is absent, whereas the confirmation text above is still
    // composed around an empty argument. Callers must test the slate line before dereferencing it.
    EXPECT_FALSE(CertCheck::slateLine({}));
    EXPECT_EQ(CertCheck::slateLine(two), I18n::text(1493, "first; second"));

    PlanInput plan = PlanInput::sampleTech();
    // The equipment choice adds a note of its own, so it is cleared to count the certification
    // note alone.
    plan.equipmentChoice.reset();
    EXPECT_TRUE(CertCheck::planNotes(plan, {}).empty());
    const auto notes = CertCheck::planNotes(plan, two);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], "\u26a0 " + *CertCheck::slateLine(two));
    plan.equipmentChoice = "typical";
    EXPECT_EQ(CertCheck::planNotes(plan, {}), std::vector{TypicalEquipment::line(plan)});
    // One warning for both issues plus one equipment line makes two notes. Their order is not
    // checked here.
    EXPECT_EQ(CertCheck::planNotes(plan, two).size(), 2u);
    // The choice is compared with its case, so a capital T adds no equipment line.
    plan.equipmentChoice = "Typical";
    EXPECT_TRUE(CertCheck::planNotes(plan, {}).empty());
}

TEST(CertConfirmations, ItemsThatAreSentencesReadAsOneSentence) {
    // An item written as a sentence keeps no full stop of its own inside the composed text.
    for (const char* language : {"en", "ru", "zh"}) {
        tests::ScopedLanguage scoped(language);
        const std::vector issues{issue("vizuStages", "Stages: 2; allowed: 0."),
                                 issue("deco", "Deco stops 5 min.")};
        // The three texts are built once per language and live in the list until the loop ends.
        for (const auto& text :
             {CertCheck::confirmText(issues), *CertCheck::slateLine(issues), issues[0].text()}) {
            EXPECT_EQ(text.find(".."), std::string::npos) << language << ": " << text;
            EXPECT_EQ(text.find(".;"), std::string::npos) << language << ": " << text;
            // U+3002 is the full stop used in Chinese text, so a doubled one is looked for
            // separately from the ASCII dots.
            EXPECT_EQ(text.find("\u3002\u3002"), std::string::npos) << language << ": " << text;
        }
        // Both items lose their closing full stop before they are joined, while the semicolon
        // inside the first one stays. With the stop kept, the join would read "0.; Deco".
        EXPECT_EQ(CertCheck::confirmText(issues),
                  I18n::text(1490, "Stages: 2; allowed: 0; Deco stops 5 min"));
    }
}

TEST(CertConfirmations, NotesOnTheCards) {
    tests::ScopedLanguage en("en");
    DiverCertification valid;
    valid.level = "Advanced Open Water";
    DiverCertification old;
    old.agency = CertificationAgency::ssi;
    old.level = "Deep";
    // One second before the clock is enough for the card to count as expired.
    old.expirationDate = Date{now.secondsSince2001 - 1};
    DiverCertification unknown;
    // No level is recognised from this text, and the card has no expiry date, so it tests
    // recognition apart from expiry.
    unknown.level = "Zqx";
    auto caps = [](const std::vector<DiverCertification>& cards) {
        return CertificationRules::capabilities(cards, now, true);
    };
    const std::string expiredText = CertExtraText::text("EXPIRED_NOTE", old.title());
    struct Case {
        const char* name;
        std::vector<DiverCertification> cards;
        std::optional<std::string> note;
        std::optional<std::string> expired;
    };
    // The expired text moves between the two notes. When the expired card is the only one, it is
    // the main note and the second stays empty. Beside a valid card the main note is empty and the
    // second one carries it, so the text is not shown twice.
    const Case cases[] = {
        {"no cards", {}, I18n::text(29350), std::nullopt},
        {"only expired", {old}, expiredText, std::nullopt},
        {"none recognised", {unknown}, I18n::text(1495), std::nullopt},
        {"recognised", {valid}, std::nullopt, std::nullopt},
        {"valid and expired", {valid, old}, std::nullopt, expiredText},
    };
    for (const Case& c : cases) {
        const auto k = caps(c.cards);
        EXPECT_EQ(CertCheck::note(k), c.note) << c.name;
        EXPECT_EQ(CertCheck::expiredNote(k), c.expired) << c.name;
    }
}

} // namespace ostrakel_tests::cert_confirmations_test_cpp
