// Copy-on-write optionals: shared storage on copy, cloning on change, value equality.
#include "ostrakel/util/cow.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace ostrakel_tests::cow_test_cpp {

using namespace ostrakel;

TEST(CowOptional, CopiesShareUntilOneChanges) {
    CowOptional<std::vector<int>> original(std::vector<int>{1, 2, 3});
    const auto copy = original;
    EXPECT_TRUE(copy.sharesStorageWith(original));
    EXPECT_EQ(&*copy, &*original);

    original.mutate().push_back(4);
    EXPECT_FALSE(copy.sharesStorageWith(original));
    EXPECT_EQ(*copy, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(*original, (std::vector<int>{1, 2, 3, 4}));

    // A sole owner changes in place.
    const auto* storage = &*original;
    original.mutate().push_back(5);
    EXPECT_EQ(&*original, storage);
}

TEST(CowOptional, AbsenceBehavesLikeAnOptional) {
    CowOptional<std::string> empty;
    EXPECT_FALSE(empty);
    EXPECT_EQ(empty, std::nullopt);
    EXPECT_THROW((void)empty.value(), std::bad_optional_access);
    EXPECT_THROW(empty.mutate(), std::bad_optional_access);
    EXPECT_EQ(empty.value_or("fallback"), "fallback");
    EXPECT_FALSE(empty.sharesStorageWith(CowOptional<std::string>()));
    EXPECT_FALSE(empty.toOptional());

    empty.emplace(3, 'x');
    EXPECT_EQ(*empty, "xxx");
    EXPECT_EQ(empty.toOptional(), std::optional<std::string>("xxx"));
    empty = std::nullopt;
    EXPECT_FALSE(empty.has_value());
}

TEST(CowOptional, EqualityAndHashFollowTheValue) {
    const CowOptional<std::string> a(std::string("cave"));
    const CowOptional<std::string> b(std::string("cave"));
    const CowOptional<std::string> none;
    EXPECT_FALSE(a.sharesStorageWith(b));
    EXPECT_EQ(a, b);
    EXPECT_NE(a, none);
    EXPECT_EQ(none, CowOptional<std::string>());
    const std::hash<CowOptional<std::string>> hash;
    EXPECT_EQ(hash(a), hash(b));
    EXPECT_NE(hash(a), hash(none));

    // Shared storage does not make a value equal to itself when it is not.
    const CowOptional<double> nan(std::numeric_limits<double>::quiet_NaN());
    const auto copy = nan;
    EXPECT_TRUE(copy.sharesStorageWith(nan));
    EXPECT_NE(copy, nan);
}

} // namespace ostrakel_tests::cow_test_cpp
