// A sentence put inside a longer one loses its final full stop, and nothing else.
#include "ostrakel/text/clause.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::clause_test_cpp {

// Runs asClause over a table of sentences and compares each whole result, so a lost or added
// character anywhere fails the named case.
TEST(Clause, DropsOnlyTheFinalFullStops) {
    struct Case {
        const char* name;
        const char* sentence;
        const char* clause;
    };
    // Three stops are covered: the ASCII point, the Chinese U+3002 and the full-width U+FF0E. An
    // unbroken "..." is kept, yet ". ." with its blank is stripped to nothing.
    const Case cases[] = {
        {"plain", "allowed: 0.", "allowed: 0"},
        {"spaces after the stop", "allowed: 0.  ", "allowed: 0"},
        {"no stop", "stage S1", "stage S1"},
        {"decimal inside", "below 1.5 bar.", "below 1.5 bar"},
        {"Chinese stop", "\u9700\u8981\uff1a2\u3002", "\u9700\u8981\uff1a2"},
        {"full-width stop", "2\uff0e", "2"},
        {"ellipsis stays", "and more...", "and more..."},
        {"only stops", ". .", ""},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ostrakel::asClause(c.sentence), c.clause) << c.name;
    }
}

} // namespace ostrakel_tests::clause_test_cpp
