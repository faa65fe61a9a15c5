// The records of the bailout advice: identities, validity, cylinders and hashing.
#include "ostrakel/deco/bailout_advice.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace ostrakel_tests::bailout_advice_test_cpp {

using namespace ostrakel;

namespace {

// Pins the value semantics of the advice records: which fields form an identity, which take part
// in equality and hashing, and when a result counts as valid. Two small builders vary the fields
// under test, volume and index for a proposal and litres for an item, and keep the rest fixed.
BailoutAdvice::Proposal proposal(double volume, std::int64_t index) {
    return BailoutAdvice::Proposal{GasRole::bailout,
                                   Gas(0.5, 0),
                                   volume,
                                   200,
                                   21,
                                   std::nullopt,
                                   1.6,
                                   21,
                                   1.56,
                                   10,
                                   4.1,
                                   index,
                                   false};
}

// Uses the same amount for planned and required litres, so two items can differ in amount alone.
BailoutAdvice::Item item(double litres) {
    return BailoutAdvice::Item{Gas(0.5, 0), "deco", 21, litres, litres, 7, 100, 0, 1};
}

} // namespace

TEST(BailoutAdvice, SizingRawValuesAreCaseSensitive) {
    EXPECT_EQ(bailoutSizingFromString("turn"), BailoutSizing::turn);
    EXPECT_EQ(bailoutSizingFromString("Turn"), std::nullopt);
    EXPECT_EQ(toString(BailoutSizing::retrace), "retrace");
}

TEST(BailoutAdvice, ResultIsValidOnlyWithAnAdviceAndNoReason) {
    const BailoutAdvice advice{60, 1, {}, 20, {}, proposal(3, 0), {}, {}, std::nullopt, {}};
    const auto reason = GasSetImpossible{GasSetImpossible::Code::cylinderLimit, "too many"};
    // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so the
    // comma inside would split the macro argument.
    EXPECT_TRUE((AdviceResult{advice, std::nullopt}.valid()));
    EXPECT_FALSE((AdviceResult{advice, reason}.valid()));
    EXPECT_FALSE((AdviceResult{std::nullopt, std::nullopt}.valid()));
    EXPECT_FALSE((AdviceResult{std::nullopt, reason}.valid()));
}

// A proposal id joins role, gas name, volume with one decimal and index, so two equal cylinders
// differ by index. An item id is the gas name alone: items with 100 and 200 litres share it but
// are not equal.
TEST(BailoutAdvice, Identities) {
    EXPECT_EQ(proposal(12, 0).id(), "bailout-EAN50-12.0-0");
    EXPECT_EQ(proposal(5.5, 3).id(), "bailout-EAN50-5.5-3");
    EXPECT_NE(proposal(7, 0).id(), proposal(7, 1).id());
    EXPECT_EQ(item(100).id(), item(200).id());
    EXPECT_NE(item(100), item(200));
    EXPECT_EQ(item(100).id(), "EAN50");
}

// Two reads give cylinders with different ids, so a caller that needs a stable id has to keep the
// one it read.
TEST(BailoutAdvice, ProposalCylinderIsNewOnEveryRead) {
    const auto p = proposal(7, 0);
    const Cylinder a = p.cylinder();
    const Cylinder b = p.cylinder();
    EXPECT_NE(a.id, b.id);
    EXPECT_NE(a, b);
    EXPECT_EQ(a.gas, p.gas);
    EXPECT_EQ(a.role, GasRole::bailout);
    EXPECT_EQ(a.volumeL, 7);
    EXPECT_EQ(a.switchPpO2, 1.6);
    EXPECT_TRUE(a.enabled);
    EXPECT_FALSE(a.workingPressureBar || a.body || a.analysisO2);
}

TEST(BailoutAdvice, EqualRecordsHashAlike) {
    const BailoutAdvice a{60,
                          2,
                          {item(100)},
                          20,
                          {"note"},
                          proposal(3, 0),
                          {proposal(7, 0)},
                          {{BailoutSizing::turn, 60, 1000, 20}},
                          BailoutAdvice::Scenario{BailoutSizing::turn, 60, 1000, 20},
                          {}};
    BailoutAdvice b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<BailoutAdvice>{}(a), std::hash<BailoutAdvice>{}(b));
    // The change sits in a nested record, so it shows that both equality and the hash reach into
    // the lists.
    b.missing.front().certSwap = true;
    EXPECT_NE(a, b);
    EXPECT_NE(std::hash<BailoutAdvice>{}(a), std::hash<BailoutAdvice>{}(b));
}

} // namespace ostrakel_tests::bailout_advice_test_cpp
