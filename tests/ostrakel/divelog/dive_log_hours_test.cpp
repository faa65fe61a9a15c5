// The total dive time of a log.
#include "ostrakel/divelog/dive_log_hours.hpp"

#include "ostrakel/text/i18n.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace ostrakel_tests::dive_log_hours_test_cpp {

using namespace ostrakel;

namespace {

std::vector<DiveLogEntry> log(std::initializer_list<double> minutes) {
    std::vector<DiveLogEntry> out;
    for (const double m : minutes) {
        DiveLogEntry e;
        e.durationMin = m;
        out.push_back(e);
    }
    return out;
}

} // namespace

TEST(DiveLogHours, TextAndWholeHours) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        std::vector<DiveLogEntry> log;
        std::string language;
        std::string text;
        std::int64_t hours;
    };
    // 599 minutes are 9.98 hours: the text rounds to one decimal and gives 10.0, while the whole
    // hours are cut to 9. The -5 must count as zero, since 594 minutes would give 9.9. From 10
    // hours up the text has no decimal, and 630 minutes, which are 10.5 hours, must read 10.
    const std::vector<Case> cases{
        {log({300, 299, -5}), "en", "10.0", 9},
        {log({300, 299, -5}), "de", "10,0", 9},
        {log({600}), "ru", "10", 10},
        {log({}), "en", "0.0", 0},
        // A broken duration counts for nothing rather than spoiling the sum.
        {log({nan, 90, std::numeric_limits<double>::infinity()}), "en", "1.5", 1},
        {log({45, 45, 45, 45, 45, 45, 45, 45, 45, 45, 45, 45, 45, 45}), "en", "10", 10},
    };
    for (const auto& c : cases) {
        I18n::setLanguage(c.language);
        EXPECT_EQ(DiveLog::hoursText(c.log), c.text) << c.language << " " << c.text;
        EXPECT_EQ(DiveLog::totalHours(c.log), c.hours) << c.text;
    }
    // The language set in the loop outlasts it, so this call leaves English for tests that run
    // afterwards in the same process.
    I18n::setLanguage("en");
}

} // namespace ostrakel_tests::dive_log_hours_test_cpp
