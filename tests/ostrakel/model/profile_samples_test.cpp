// Profile samples held as given or worked out on the first read, once for every copy.
#include "ostrakel/model/profile_samples.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace ostrakel_tests::profile_samples_test_cpp {

using namespace ostrakel;

namespace {

// Checks that ProfileSamples built from a function calls it on the first get(), and that copies
// share the one result until one is edited. Call counts and the addresses returned by get() show
// the sharing, while points() supplies the samples to compare with.
std::vector<ProfilePoint> points() {
    return {ProfilePoint(0, 0, 0), ProfilePoint(1, 10, 0), ProfilePoint(2, 20, 3)};
}

TEST(ProfileSamples, WorkedOutOnceOnTheFirstReadOfAnyCopy) {
    std::atomic<int> made = 0;
    const ProfileSamples lazy([&made] {
        ++made;
        return points();
    });
    const ProfileSamples copy = lazy;
    EXPECT_EQ(made.load(), 0);
    std::vector<std::thread> readers;
    // Sized before the threads start, so each writes its own element and the storage never moves.
    std::vector<const std::vector<ProfilePoint>*> seen(8, nullptr);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        readers.emplace_back([&, i] { seen[i] = &(i % 2 ? lazy : copy).get(); });
    }
    for (std::thread& reader : readers) {
        reader.join();
    }
    EXPECT_EQ(made.load(), 1);
    // Equal addresses prove that the list is shared, which equal contents would not.
    for (const auto* list : seen) {
        EXPECT_EQ(list, seen.front());
    }
    EXPECT_EQ(lazy.get(), points());
    EXPECT_EQ(made.load(), 1);
}

TEST(ProfileSamples, EqualByTheirSamplesHoweverHeld) {
    const ProfileSamples given(points());
    const ProfileSamples lazy([] { return points(); });
    EXPECT_TRUE(given == lazy);
    EXPECT_FALSE(given == ProfileSamples());
    EXPECT_TRUE(ProfileSamples() == ProfileSamples([] { return std::vector<ProfilePoint>{}; }));
}

TEST(ProfileSamples, AnEditedCopyNoLongerShares) {
    const ProfileSamples lazy([] { return points(); });
    // Editing must detach the copy whether or not the samples exist yet: the copy grows from 3 to
    // 4 while the original keeps its 3.
    for (const bool readFirst : {false, true}) {
        ProfileSamples edited = lazy;
        if (readFirst) {
            EXPECT_EQ(edited.get().size(), 3u);
        }
        edited.edit().emplace_back(3, 0, 0);
        EXPECT_EQ(edited.get().size(), 4u) << readFirst;
        EXPECT_EQ(lazy.get(), points()) << readFirst;
    }
    // The only holder gives its samples over.
    ProfileSamples alone([] { return points(); });
    alone.edit().clear();
    EXPECT_TRUE(alone.get().empty());
}

} // namespace

} // namespace ostrakel_tests::profile_samples_test_cpp
