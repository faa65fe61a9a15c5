// The review of a plan's gas set against its advice and the agency standard, and accepting it.
#include "ostrakel/deco/gas_set_review.hpp"

#include "ostrakel/deco/agency_check.hpp"
#include "ostrakel/deco/gas_proposal.hpp"
#include "ostrakel/deco/gas_set_review_internal.hpp"
#include "ostrakel/gas/agency_standards.hpp"
#include "ostrakel/gas/gas_agency_text.hpp"
#include "ostrakel/model/gas_set_acceptance.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/model/scr_settings.hpp"
#include "ostrakel/text/i18n.hpp"
#include "tests/ostrakel/deco/planner_test_support.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace ostrakel_tests::gas_set_review_test_cpp {

using namespace ostrakel;
using namespace planner_test;

namespace {

namespace T = GasAgencyText;

/// 50 m on 21/35 with 50 % and oxygen: the diver's own set.
PlanInput ocFiftyMetres() {
    // Tests reach these cylinders by position: 0 is the bottom gas, 1 the 50 % mix, 2 the oxygen.
    // MixDifferences also counts on the sizes, 24 + 11.1 + 7 = 42.1 L, so a change of order or
    // volume here has to be carried through to it.
    return plan({cylinder(Gas(0.21, 0.35), GasRole::bottom, 24),
                 cylinder(Gas(0.5, 0), GasRole::deco, 11.1), cylinder(Gas(1, 0), GasRole::deco, 7)},
                {level(50, 25)});
}

// Builds the set that GasProposal would offer for the input. The function returns a value, so it
// can use EXPECT but not ASSERT; if no proposal comes back, the test is marked failed and the
// input is returned so that the caller still has a plan to work on.
PlanInput ownProposal(const PlanInput& input) {
    auto own = GasProposal::fresh(input, std::nullopt, std::nullopt);
    EXPECT_TRUE(own);
    return own ? *own : input;
}

// Works on a copy, so the caller's plan keeps its settings. Agency and programme are stored as
// plain strings without any check, which lets the tests below store an unknown agency or a
// programme that belongs to another one.
PlanInput withAgency(PlanInput p, std::string agency, std::optional<std::string> program) {
    p.settings.gasSetAgency = std::move(agency);
    p.settings.gasSetProgram = std::move(program);
    return p;
}

// Each review in this file is computed from the plan through this call, with the second argument
// left empty.
GasSetReview review(const PlanInput& p) {
    return GasSetReview::of(p, std::nullopt);
}

// Keeps the order of the findings, because the tests compare the result with the review's
// differences as an ordered list.
std::vector<std::string> violationTexts(const StandardCheck& check) {
    std::vector<std::string> texts;
    for (const auto& finding : check.violations) {
        texts.push_back(finding.text);
    }
    return texts;
}

} // namespace

TEST(GasSetReview, SemiClosedPlansGetNoSet) {
    tests::ScopedLanguage en("en");
    auto p = ocFiftyMetres();
    // Default semi-closed settings are enough to change the answer: the cylinders stay those of
    // the open-circuit plan, and yet no advice is given.
    p.settings.scr = ScrSettings{};
    const auto r = review(p);
    EXPECT_FALSE(r.advice.advice);
    // Stops the test here if no reason is given, since the next line reads the reason's code.
    ASSERT_TRUE(r.advice.impossible);
    EXPECT_EQ(r.advice.impossible->code, GasSetImpossible::Code::scr);
    EXPECT_FALSE(r.oxygen);
    EXPECT_EQ(r.acceptBlocked, I18n::text(T::impScr));
    EXPECT_EQ(r.origin, "user"); // without advice there is no own proposal to match
    // An acceptance that is blocked gives back an empty optional, not an unchanged plan, so
    // callers have to test the result before using it.
    EXPECT_FALSE(GasSetReview::accept(p, r, 5));
}

TEST(GasSetReview, OxygenBeyondTheLargestCylinderBlocksTheSet) {
    tests::ScopedLanguage en("en");
    auto p = PlanInput::sampleCCR();
    // At 8 L/min the roughly 600 L in 3 L at 200 bar would last 75 minutes even with no reserve
    // held back.
    p.settings.ccrO2Lpm = 8; // far beyond what 3 L at 200 bar holds above the reserve
    const auto r = review(p);
    ASSERT_TRUE(r.advice.advice) << "the advice stays";
    // Advice and impossibility stand side by side here, unlike in the semi-closed case, so a set
    // reason does not mean that the advice is absent.
    ASSERT_TRUE(r.advice.impossible);
    EXPECT_EQ(r.advice.impossible->code, GasSetImpossible::Code::oxygenLimit);
    EXPECT_EQ(r.acceptBlocked, r.advice.impossible->text);
    ASSERT_TRUE(r.oxygen);
    EXPECT_FALSE(r.oxygen->enough());
    ASSERT_FALSE(r.deficits.empty());
    // The oxygen shortfall is the last entry of the deficits and gives the need first, then what
    // is carried.
    EXPECT_EQ(r.deficits.back(),
              I18n::text(T::defO2, Units::format(r.oxygen->needL, UnitQuantity::gasVolume),
                         Units::format(r.oxygen->carriedL, UnitQuantity::gasVolume)));
    // The advice's reason has to be the very text that oxygenImpossible builds from the review's
    // oxygen figures, so the two cannot tell the diver different things.
    EXPECT_EQ(r.advice.impossible->text, GasSetReview::oxygenImpossible(r.oxygen, p)->text);
}

TEST(GasSetReview, OwnProposalWithoutAgency) {
    tests::ScopedLanguage en("en");
    const auto own = ownProposal(ocFiftyMetres());
    const auto r = review(own);
    // The set matches the system's own proposal and no agency is chosen, hence the plain origin
    // without the fallback suffix that a chosen agency brings.
    EXPECT_EQ(r.origin, "trevanor");
    EXPECT_FALSE(r.standard);
    EXPECT_FALSE(r.agencySet);
    EXPECT_FALSE(r.alternative);
    EXPECT_TRUE(r.differences.empty());
    // This flag belongs to the comparison with a standard. It stays false here although the plan
    // does carry the system's proposal, because there is no standard to compare with.
    EXPECT_FALSE(r.currentIsTrevanor);
    // Carrying a proposal is not accepting it: the state stays none until accept has written a
    // record.
    EXPECT_EQ(r.state, GasSetReview::AcceptState::none);
    EXPECT_TRUE(r.deficits.empty());
    EXPECT_FALSE(r.acceptBlocked);
    EXPECT_EQ(r.assumptions, GasSetReview::assumptionsOf(own, r.advice.advice));
    // The diver's own set is the diver's; without an agency nothing is compared.
    EXPECT_EQ(review(ocFiftyMetres()).origin, "user");
}

TEST(GasSetReview, MainGasBeyondEveryOfferedSetIsSaidPlainly) {
    tests::ScopedLanguage en("en");
    // 60 m for 40 min on the largest main set offered: no set holds the bottom gas.
    const auto p =
        plan({cylinder(Gas(0.19, 0.43), GasRole::bottom, 48),
              cylinder(Gas(0.5, 0), GasRole::deco, 11.1), cylinder(Gas(1, 0), GasRole::deco, 7)},
             {level(60, 40)});
    const auto r = review(p);
    ASSERT_TRUE(r.advice.advice);
    ASSERT_TRUE(r.advice.impossible);
    EXPECT_EQ(r.advice.impossible->code, GasSetImpossible::Code::cylinderLimit);
    const auto& advice = *r.advice.advice;
    // Holds the litres of main gas the dive needs when the largest offered set cannot supply them
    // above the reserve. The texts checked below are built from this figure.
    ASSERT_TRUE(advice.mainBeyondSetsL);
    // A proposal for the main cylinder has to be larger than the 48 L already carried; one of
    // equal or smaller size would send the diver round in a circle.
    for (const auto& proposal : advice.missing) {
        EXPECT_FALSE(proposal.replaces == p.cylinders[0].id &&
                     proposal.volumeL <= p.cylinders[0].volumeL)
            << "the set already carried is offered as the fix: " << proposal.id();
    }
    const std::string need = Units::format(*advice.mainBeyondSetsL, UnitQuantity::gasVolume);
    // 48 L hold 9 600 L at 200 bar: what they lack is gas above the 50 bar reserve.
    const std::string above = Units::format(48 * 150, UnitQuantity::gasVolume);
    const std::string reserve = Units::format(50, UnitQuantity::pressure);
    ASSERT_FALSE(r.deficits.empty());
    // The main gas shortfall comes first in the list. It names the mix, the need, the largest set
    // (4 × 12 L = 48 L), what that set gives above the reserve (48 × 150 = 7200 L) and the reserve
    // itself.
    EXPECT_EQ(r.deficits.front(),
              I18n::text(24900, "Trimix 19/43", need, "4 × 12 L", above, reserve));
    // Looks for an English word of the message, so this check depends on the language set at the
    // top of the test.
    for (const auto& deficit : r.deficits) {
        EXPECT_EQ(deficit.find("take"), std::string::npos) << deficit;
    }
    EXPECT_TRUE(r.acceptBlocked);
    EXPECT_EQ(*r.acceptBlocked, I18n::text(24901, need, above, reserve));

    // A smaller own set is still offered the largest one, but the deficit names no set as the
    // fix: even that one falls short of the reserve.
    auto smaller = p;
    // With 24 L the carried set gives just 3600 L above the reserve, yet the first deficit must
    // read the same as for 48 L, because it speaks of the largest set offered and not of the
    // carried one.
    smaller.cylinders[0].volumeL = 24;
    const auto r2 = review(smaller);
    ASSERT_TRUE(r2.advice.advice);
    ASSERT_FALSE(r2.advice.advice->missing.empty());
    EXPECT_EQ(r2.advice.advice->missing.front().volumeL, 48);
    ASSERT_FALSE(r2.deficits.empty());
    EXPECT_EQ(r2.deficits.front(), r.deficits.front());
    for (const auto& deficit : r2.deficits) {
        EXPECT_EQ(deficit.find("take"), std::string::npos) << deficit;
    }
}

TEST(GasSetReview, AProposedSetPassesItsOwnReview) {
    tests::ScopedLanguage en("en");
    // Varies the bottom gas, its volume, the depth and the time, while both deco cylinders stay at
    // 11.1 L.
    const auto sample = [](Gas bottom, double litres, double depth, double minutes) {
        return plan({cylinder(bottom, GasRole::bottom, litres),
                     cylinder(Gas(0.5, 0), GasRole::deco, 11.1),
                     cylinder(Gas(1, 0), GasRole::deco, 11.1)},
                    {level(depth, minutes)});
    };
    struct Case {
        const char* name;
        PlanInput input;
    };
    // The second entry is reviewed again by its index after the loop, so new cases belong at the
    // end.
    const std::vector<Case> cases{
        {"45 m on too small a twinset", sample(Gas(0.21, 0.35), 24, 45, 22.5)},
        {"60 m on a gas too rich for it",
         [] {
             // The technical planner's sample taken to 60 m for 30 min in Red Sea water.
             auto p = PlanInput::sampleTech();
             p.env = DiveEnvironment(0, 1.03, WaterType::salt);
             p.levels.front().depthM = 60;
             p.levels.front().durationMin = 30;
             return p;
         }()},
        {"60 m, right gas, small set", sample(Gas(0.19, 0.43), 24, 60, 25)},
        {"60 m for 40 min", sample(Gas(0.19, 0.43), 24, 60, 40)},
        {"50 m, own set", ocFiftyMetres()},
    };
    // Each input is reviewed, replaced by its proposal and reviewed again. Three endings are
    // possible: nothing was missing, the need lies beyond every offered set, or the proposed set
    // has to pass without a block or a deficit.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = review(c.input);
        ASSERT_TRUE(r.advice.advice);
        if (r.advice.advice->missing.empty()) {
            // Nothing proposed: the review says why, or the own set already passes.
            EXPECT_TRUE(!r.acceptBlocked || !r.deficits.empty());
            continue;
        }
        const auto proposed = ownProposal(c.input);
        const auto again = review(proposed);
        if (r.advice.advice->mainBeyondSetsL) {
            // Beyond every offered set: the largest is offered, and its review refuses it by the
            // same reserve rule that the note names, never as a set that holds the gas.
            ASSERT_TRUE(again.acceptBlocked);
            EXPECT_NE(again.acceptBlocked->find("above the 50 bar reserve"), std::string::npos)
                << *again.acceptBlocked;
            for (const auto& deficit : again.deficits) {
                EXPECT_EQ(deficit.find("take"), std::string::npos) << deficit;
            }
            continue;
        }
        // The message after the check is evaluated only when the check fails, that is, when
        // acceptBlocked holds a text, so the dereference does not meet an empty optional.
        EXPECT_FALSE(again.acceptBlocked) << *again.acceptBlocked;
        EXPECT_TRUE(again.deficits.empty());
    }

    // 60 m on 21/35: beyond every set; the deficits name the gas the dive needs and the reserve
    // it would break.
    const auto r = review(cases[1].input);
    // This is the review of the plan as entered, before any proposal is applied, so the refusal
    // must already be present at that point.
    ASSERT_TRUE(r.advice.advice);
    ASSERT_TRUE(r.advice.advice->mainBeyondSetsL);
    ASSERT_TRUE(r.acceptBlocked);
    EXPECT_NE(r.acceptBlocked->find("above the 50 bar reserve"), std::string::npos)
        << *r.acceptBlocked;
}

TEST(GasSetReview, OwnProposalInPlaceOfAFailedAgencySet) {
    tests::ScopedLanguage en("en");
    // The proposal is made before the agency is stored, so it is the system's own set that is then
    // measured against the agency's programme.
    const auto own = withAgency(ownProposal(ocFiftyMetres()), "padi", "padi.tec40");
    const auto r = review(own);
    ASSERT_TRUE(r.standard);
    EXPECT_EQ(r.standard->outcome, StandardOutcome::violation);
    EXPECT_EQ(r.origin, "trevanor-fallback");
    EXPECT_TRUE(r.currentIsTrevanor);
    EXPECT_FALSE(r.alternative) << "the plan already carries it";
    // The expected list starts with the violations in their order, followed by one text for the
    // rules that could not be confirmed, if there are any. No mix differences follow, as the
    // carried set and the proposal are the same.
    auto expected = violationTexts(*r.standard);
    if (const auto unconfirmed = GasSetReview::unconfirmedText(*r.standard)) {
        expected.push_back(*unconfirmed);
    }
    EXPECT_EQ(r.differences, expected);
}

TEST(GasSetReview, DiversOwnSetAgainstAFailedAgencyCheck) {
    tests::ScopedLanguage en("en");
    const auto p = withAgency(ocFiftyMetres(), "padi", "padi.tec40");
    const auto r = review(p);
    ASSERT_TRUE(r.standard);
    EXPECT_EQ(r.standard->outcome, StandardOutcome::violation);
    EXPECT_EQ(r.origin, "user");
    EXPECT_FALSE(r.currentIsTrevanor);
    // Here the plan carries something other than the proposal, so the failed check offers that
    // proposal as the alternative.
    ASSERT_TRUE(r.alternative);
    EXPECT_TRUE(GasProposal::sameSet(*r.alternative, ownProposal(p)));
    auto expected = violationTexts(*r.standard);
    if (const auto unconfirmed = GasSetReview::unconfirmedText(*r.standard)) {
        expected.push_back(*unconfirmed);
    }
    const auto mix = GasSetReview::mixDifferences(p, *r.alternative);
    // Makes sure that the two sets really differ; otherwise the comparison below would not show
    // that mix differences are appended after the findings.
    EXPECT_FALSE(mix.empty());
    expected.insert(expected.end(), mix.begin(), mix.end());
    EXPECT_EQ(r.differences, expected);
}

TEST(GasSetReview, ProgrammeOfAnotherAgencyIsDropped) {
    const auto r = review(withAgency(ocFiftyMetres(), "tdi", "padi.tec40"));
    ASSERT_TRUE(r.standard);
    EXPECT_EQ(r.standard->agency, GasAgency::tdi);
    // A programme that does not belong to the chosen agency is left out, while the agency itself
    // still counts.
    EXPECT_FALSE(r.standard->program);
    const auto direct =
        AgencyStandards::check(ocFiftyMetres(), r.advice, GasAgency::tdi, std::nullopt);
    // Dropping the programme has to give the same outcome as checking against the agency with no
    // programme at all.
    EXPECT_EQ(r.standard->outcome, direct.outcome);

    // An unknown agency is no agency at all.
    const auto unknown = review(withAgency(ocFiftyMetres(), "naui", std::nullopt));
    EXPECT_FALSE(unknown.standard);
    EXPECT_FALSE(unknown.agencySet);
}

TEST(GasSetReview, NoAgencySetWithoutTheAgencysFixedMixes) {
    // The built-in programmes prescribe no fixed mixes: the agency proposes no set of its own,
    // and the system's own proposal in its place is the fallback.
    const auto p = withAgency(ownProposal(ocFiftyMetres()), "gue", "gue.tech1");
    // The premise of the test: should this programme gain fixed mixes, the test stops here instead
    // of failing on the origin further down.
    ASSERT_FALSE(AgencyStandards::fixedMixes(p));
    const auto r = review(p);
    EXPECT_FALSE(r.agencySet);
    ASSERT_TRUE(r.standard);
    EXPECT_EQ(r.origin, "trevanor-fallback");
}

TEST(GasSetReview, StaleAcceptanceNamesWhatChanged) {
    tests::ScopedLanguage en("en");
    const auto own = ownProposal(ocFiftyMetres());
    const auto accepted = GasSetReview::accept(own, review(own), 1'700'000'000'000);
    ASSERT_TRUE(accepted);
    EXPECT_EQ(review(*accepted).state, GasSetReview::AcceptState::accepted);
    auto changed = *accepted;
    // Reserve and altitude are changed in this order, but the review lists the environment first:
    // the list follows its own order, not that of the edits.
    changed.settings.reserveBar = 60;
    changed.env.setAltitudeM(400);
    const auto r = review(changed);
    EXPECT_EQ(r.state, GasSetReview::AcceptState::stale);
    EXPECT_EQ(r.changed,
              (std::vector<std::string>{I18n::text(T::condEnv), I18n::text(T::condReserve)}));
    // One litre more changes the set itself. Edited then outranks stale, and the list of changed
    // conditions is emptied although reserve and altitude still differ from the accepted ones.
    changed.cylinders[0].volumeL += 1;
    const auto edited = review(changed);
    EXPECT_EQ(edited.state, GasSetReview::AcceptState::edited);
    EXPECT_TRUE(edited.changed.empty());
}

TEST(GasSetReview, AcceptRecordsTheFingerprintsAndClearsTheProposal) {
    const auto own = withAgency(ownProposal(ocFiftyMetres()), "padi", "padi.tec40");
    ASSERT_TRUE(own.settings.gasSetProposed);
    const auto r = review(own);
    // Breaking the agency's standard does not block acceptance. The set can be accepted, and the
    // violation goes into the record instead.
    ASSERT_FALSE(r.acceptBlocked);
    const auto accepted = GasSetReview::accept(own, r, 1'700'000'000'123);
    ASSERT_TRUE(accepted);
    EXPECT_FALSE(accepted->settings.gasSetProposed);
    ASSERT_TRUE(accepted->settings.gasSetAccepted);
    const auto& a = *accepted->settings.gasSetAccepted;
    EXPECT_EQ(a.origin, "trevanor-fallback");
    EXPECT_EQ(a.agency, "padi");
    EXPECT_EQ(a.program, "padi.tec40");
    EXPECT_EQ(a.outcome, "violation");
    std::vector<std::string> codes;
    // The record keeps the codes of the violations in their order, not their display texts.
    for (const auto& finding : r.standard->violations) {
        codes.push_back(finding.code);
    }
    EXPECT_EQ(a.violations, codes);
    // Conditions and set key are stored apart, so that a later review can tell a changed dive
    // (stale) from a changed set (edited).
    EXPECT_EQ(a.conditions, GasSetReview::conditions(own));
    EXPECT_EQ(a.set, GasSetReview::setKey(own));
    EXPECT_EQ(a.acceptedAt, 1'700'000'000'123);
    // Nothing else of the plan changes.
    auto back = *accepted;
    // Undoes the two settings that accepting writes. The comparison covers the whole plan, so any
    // further field that accept touched would fail here.
    back.settings.gasSetAccepted.reset();
    back.settings.gasSetProposed = true;
    EXPECT_EQ(back, own);
}

TEST(GasSetReview, AcceptWithoutAgencyWritesANullOutcome) {
    const auto own = ownProposal(ocFiftyMetres());
    const auto accepted = GasSetReview::accept(own, review(own), 7);
    ASSERT_TRUE(accepted && accepted->settings.gasSetAccepted);
    const auto& a = *accepted->settings.gasSetAccepted;
    EXPECT_FALSE(a.outcome);
    EXPECT_TRUE(a.violations.empty());
    const auto json = toJson(a);
    // Reading with at() throws when a key is absent, so these lines demand that the keys are
    // written with a null value and not left out.
    EXPECT_TRUE(json.at("outcome").is_null());
    EXPECT_TRUE(json.at("agency").is_null());
}

TEST(GasSetReview, BlockedReviewKeepsTheOldAcceptance) {
    auto p = ocFiftyMetres();
    p.settings.gasSetAccepted = GasSetAcceptance("user");
    GasSetReview blocked = review(p);
    // The block is set by hand, so the refusal depends on this field and not on the plan. As
    // accept returns nothing, the caller is left with its own plan and the earlier acceptance in
    // it.
    blocked.acceptBlocked = "no";
    EXPECT_FALSE(GasSetReview::accept(p, blocked, 9));
}

TEST(GasSetReview, MixDifferences) {
    tests::ScopedLanguage en("en");
    const auto a = ocFiftyMetres(); // 21/35 24 L, 50 % 11.1 L, O2 7 L
    auto b = a;
    // From here on b holds oxygen at index 1 and the 50 % mix at index 2, which is why the
    // near-oxygen mix below goes to index 1.
    std::swap(b.cylinders[1], b.cylinders[2]);
    EXPECT_TRUE(GasSetReview::mixDifferences(a, b).empty()) << "same gases in another order";

    b.cylinders[0].volumeL = 24.04;       // total volume within 0.05 L
    b.cylinders[1].gas = Gas(1.0, 0.004); // within 0.005 of oxygen
    EXPECT_TRUE(GasSetReview::mixDifferences(a, b).empty());

    auto c = a;
    c.cylinders[0].gas = Gas(0.18, 0.45);
    c.cylinders.push_back(cylinder(Gas(0.5, 0), GasRole::deco, 7)); // a repeated mix shows once
    c.cylinders.push_back(cylinder(Gas(0.32, 0), GasRole::deco, 7, 200));
    c.cylinders.back().enabled = false; // a disabled mix is not carried, but its volume counts
    using PlanFormatter::gasFullName;
    // Added mixes come first, then removed ones, then the total volume. The volume counts each
    // cylinder, the repeated and the disabled one too: 24 + 11.1 + 7 + 7 + 7 = 56.1 L against 42.1
    // L, each taken at 200 bar.
    EXPECT_EQ(GasSetReview::mixDifferences(a, c),
              (std::vector<std::string>{
                  I18n::text(T::diffAdded, gasFullName(Gas(0.18, 0.45))),
                  I18n::text(T::diffRemoved, gasFullName(Gas(0.21, 0.35))),
                  I18n::text(T::diffVolume, Units::format(42.1 * 200, UnitQuantity::gasVolume),
                             Units::format(56.1 * 200, UnitQuantity::gasVolume))}));
}

TEST(GasSetReview, TitlesOfACheck) {
    tests::ScopedLanguage en("en");
    StandardCheck check{StandardOutcome::compliant, GasAgency::padi};
    EXPECT_EQ(GasSetReview::agencyTitle(check), "PADI TecRec");
    // With a programme set, its name is joined to the agency's title; after the reset further down
    // the title is the agency alone.
    check.program = AgencyStandards::program(std::string("padi.tec40"));
    EXPECT_EQ(GasSetReview::agencyTitle(check), "PADI TecRec · Tec 40");
    EXPECT_EQ(GasSetReview::standardTitle(check), I18n::text(T::outOk, "PADI TecRec · Tec 40"));
    check.outcome = StandardOutcome::violation;
    EXPECT_EQ(GasSetReview::standardTitle(check),
              I18n::text(T::outViolation, "PADI TecRec · Tec 40"));
    check.outcome = StandardOutcome::noData;
    check.agency = GasAgency::gue;
    check.program.reset();
    EXPECT_EQ(GasSetReview::standardTitle(check), I18n::text(T::outNodata, "GUE"));
    check.outcome = StandardOutcome::impossible;
    // An impossible outcome shows its reason where the other outcomes show the agency's title, and
    // a dash while no reason is set.
    EXPECT_EQ(GasSetReview::standardTitle(check), I18n::text(T::outImpossible, "—"));
    check.impossible = GasSetImpossible{GasSetImpossible::Code::noRoute, "why"};
    EXPECT_EQ(GasSetReview::standardTitle(check), I18n::text(T::outImpossible, "why"));

    EXPECT_FALSE(GasSetReview::unconfirmedText(check));
    // Rule names are joined with commas in the order of this list; an empty list gives no text at
    // all, as the line above shows.
    check.unconfirmed = {RuleKind::maxDepth, RuleKind::reserve};
    EXPECT_EQ(GasSetReview::unconfirmedText(check),
              I18n::text(T::outNodataList, AgencyStandards::ruleName(RuleKind::maxDepth) + ", " +
                                               AgencyStandards::ruleName(RuleKind::reserve)));
}

TEST(GasSetReview, OriginOfTheCarriedSet) {
    const auto mine = ocFiftyMetres();
    const auto own = ownProposal(mine);
    auto agencySet = own;
    agencySet.cylinders[0].gas = Gas(0.18, 0.45);
    using detail::reviewOrigin;
    // The agency's set is recognised as such, and for the system's own set the last argument
    // decides between fallback and plain origin. A set that matches neither is the diver's.
    EXPECT_EQ(reviewOrigin(agencySet, own, agencySet, true), "agency");
    EXPECT_EQ(reviewOrigin(own, own, agencySet, true), "trevanor-fallback");
    EXPECT_EQ(reviewOrigin(own, own, std::nullopt, false), "trevanor");
    EXPECT_EQ(reviewOrigin(mine, own, agencySet, true), "user");
    EXPECT_EQ(reviewOrigin(mine, std::nullopt, std::nullopt, false), "user");
    // The same set under another proposal mark or name is still that set.
    auto renamed = own;
    // The match looks at the set and not at the whole plan, so a new name or a cleared proposal
    // mark must not turn the set into the diver's own.
    renamed.name = "x";
    renamed.settings.gasSetProposed.reset();
    EXPECT_EQ(reviewOrigin(renamed, own, std::nullopt, false), "trevanor");
}

TEST(GasSetReview, OnlyAFailedOrUnconfirmedStandardOffersTheAlternative) {
    tests::ScopedLanguage en("en");
    const auto mine = ocFiftyMetres();
    const auto own = ownProposal(mine);
    StandardFinding finding{RuleKind::maxDepth, "maxDepth", "too deep", AgencySource{}};
    struct Case {
        const char* name;
        StandardOutcome outcome;
        bool offers;
    } cases[] = {
        {"compliant", StandardOutcome::compliant, false},
        {"impossible", StandardOutcome::impossible, false},
        {"violation", StandardOutcome::violation, true},
        {"no data", StandardOutcome::noData, true},
    };
    for (const auto& c : cases) {
        // Pointers to the two plans let the loop tell by address which one is carried, without
        // comparing their contents.
        for (const auto* carried : {&mine, &own}) {
            GasSetReview r;
            // Each outcome gets the same finding and the same unconfirmed rule, so it is the
            // outcome, not the presence of findings, that decides whether anything is offered.
            r.standard = StandardCheck{
                c.outcome, GasAgency::tdi, std::nullopt, {finding}, {RuleKind::reserve}};
            r.origin = carried == &own ? "trevanor-fallback" : "user";
            r.alternative = own; // whatever came before is replaced
            r.differences = {"old"};
            detail::compareWithStandard(r, *carried, own);
            const bool alternative = c.offers && carried == &mine;
            EXPECT_EQ(r.alternative.has_value(), alternative) << c.name << " " << r.origin;
            EXPECT_EQ(r.currentIsTrevanor, c.offers && carried == &own) << c.name;
            // For compliant and impossible outcomes the old entry has to be cleared, not kept,
            // even though the check carries a finding.
            if (!c.offers) {
                EXPECT_TRUE(r.differences.empty()) << c.name;
                continue;
            }
            std::vector<std::string> expected = {"too deep",
                                                 *GasSetReview::unconfirmedText(*r.standard)};
            if (alternative) {
                const auto mix = GasSetReview::mixDifferences(mine, own);
                expected.insert(expected.end(), mix.begin(), mix.end());
            }
            EXPECT_EQ(r.differences, expected) << c.name << " " << r.origin;
        }
    }
    // A review without a standard passes through the comparison with nothing filled in.
    GasSetReview none;
    detail::compareWithStandard(none, mine, own);
    EXPECT_FALSE(none.alternative);
    EXPECT_TRUE(none.differences.empty());
}

} // namespace ostrakel_tests::gas_set_review_test_cpp
