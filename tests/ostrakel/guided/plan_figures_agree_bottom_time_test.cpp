// The two planners name their two times with one set of words: the time at depth after the
// descent, which the diver types, and the bottom time with the descent, which the guided plan's
// name, list and print give.
#include "ostrakel/deco/rec_basis.hpp"
#include "ostrakel/text/i18n.hpp"

#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace ostrakel_tests::plan_figures_agree_bottom_time_test_cpp {

namespace {

using namespace ostrakel;

/// The guided time step's note: {0} the bottom time with the descent.
constexpr TextId guidedTimeMeaning{20101};

TEST(PlanFiguresAgree, BothPlannersNameTheTypedTimeAndTheBottomTimeAlike) {
    // The recreational line once read "45.0 min bottom time + 0.9 min descent = 45.9 min at
    // depth", the guided note "time at depth after the descent … bottom time with the descent":
    // one name for two figures.
    const struct {
        const char* language;
        const char* typed;
        const char* withDescent;
        const char* recTyped;
        const char* recTotal;
    } cases[] = {
        {"en", "at depth after the descent", "ottom time with the descent", "45.0 min", "45.9 min"},
        {"ru", "на глубине после спуска", "на дне вместе со спуском", "45,0 мин", "45,9 мин"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        const tests::ScopedLanguage language(c.language);
        const auto rec = RecBasis::line(18, 45, std::string_view("bottom"), 20.0);
        ASSERT_TRUE(rec.has_value());
        const std::string guided = I18n::text(guidedTimeMeaning, 24);
        for (const std::string& text : {*rec, guided}) {
            EXPECT_NE(text.find(c.typed), std::string::npos) << text;
            EXPECT_NE(text.find(c.withDescent), std::string::npos) << text;
        }
        // Each figure stands before its own words on the recreational line.
        const auto typedAt = rec->find(std::string(c.recTyped) + " " + c.typed);
        const auto totalAt = rec->find(std::string(c.recTotal) + " ");
        EXPECT_NE(typedAt, std::string::npos) << *rec;
        ASSERT_NE(totalAt, std::string::npos) << *rec;
        EXPECT_NE(rec->find(c.withDescent, totalAt), std::string::npos) << *rec;
    }
}

} // namespace

} // namespace ostrakel_tests::plan_figures_agree_bottom_time_test_cpp
