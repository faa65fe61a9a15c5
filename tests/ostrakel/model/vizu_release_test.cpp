// Cave release stage: a beta that is offered, with its banner and mode label.
#include "ostrakel/model/vizu_release.hpp"

#include "ostrakel/text/i18n.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::vizu_release_test_cpp {

namespace VizuRelease = ostrakel::VizuRelease;
namespace I18n = ostrakel::I18n;

// The stage is checked at compile time, so moving on from beta stops this test from building until
// it is updated.
TEST(VizuRelease, BetaIsOfferedAndMarked) {
    static_assert(VizuRelease::state == VizuRelease::State::beta);
    static_assert(VizuRelease::offered && VizuRelease::beta);
}

TEST(VizuRelease, BannerAndModeLabelInEveryLanguage) {
    for (const auto& lang : I18n::languages) {
        const ostrakel::tests::ScopedLanguage scope(lang.code);
        EXPECT_EQ(VizuRelease::banner(), I18n::text(VizuRelease::betaBannerText)) << lang.code;
        const std::string label = VizuRelease::modeLabel();
        // The label joins mode name and beta mark with a middle dot, U+00B7.
        EXPECT_EQ(label, I18n::text(VizuRelease::modeVizuText) + " \u00B7 " +
                             I18n::text(VizuRelease::betaText))
            << lang.code;
        // Both sides of the label comparison use the same lookup, so a missing mode name would
        // pass there unnoticed.
        EXPECT_FALSE(I18n::text(VizuRelease::modeVizuText).empty()) << lang.code;
    }
}

} // namespace ostrakel_tests::vizu_release_test_cpp
