// A process killed at any moment of a save leaves the file whole: the old content or the new,
// never a mixture, and no temporary files behind once the folder is loaded again.
#include "ostrakel/store/json_file_store.hpp"

#include "../../support/temp_dir.hpp"
#include "store_test_support.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <random>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace ostrakel::tests::json_file_store_kill_test_cpp {
namespace {

using List = std::vector<JsonRecord>;

/// About 70 KB of records, mostly text so that writing weighs against encoding; `tag` makes
/// the two versions differ in every record.
List bigList(char tag) {
    List list;
    for (int i = 0; i < 32; ++i) {
        auto r = record(R"({"id":"dive-)" + std::to_string(i) + R"("})");
        r.update([&](AnyJSON& value) {
            auto& object = *value.asObject();
            object["notes"] = AnyJSON(std::string(2000, tag));
            object["samples"] = AnyJSON(AnyJSON::Array(8, AnyJSON(i + (tag == 'a' ? 0.5 : 0.25))));
        });
        list.push_back(std::move(r));
    }
    return list;
}

/// Kills and reaps the child when a failed assertion leaves the round early.
struct Child {
    pid_t pid = -1;
    ~Child() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

/// Saves in a loop and writes 's' to `pace` as each save starts and 'e' as it ends, so that the
/// parent can time its kill by this process's own pace, whatever the load of the machine, and
/// tell afterwards whether the kill landed inside a save.
[[noreturn]] void saveForever(const fs::path& folder, const List& a, const List& b, int pace) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    try {
        // Loaded first, the file is known good, as in the application; the kills then hit the
        // steady loop of saves.
        JSONFileStore store(folder);
        if (!store.load<List>("divelog.json")) {
            ::_exit(4);
        }
        for (long i = 0; i < 1'000'000; ++i) {
            if (::write(pace, "s", 1) != 1) {
                ::_exit(2);
            }
            store.save(i % 2 == 0 ? b : a, "divelog.json");
            if (::write(pace, "e", 1) != 1) {
                ::_exit(2);
            }
        }
    } catch (...) {
        ::_exit(3);
    }
    ::_exit(0);
}

TEST(StoreKill, KilledSavesLeaveTheOldOrTheNewContentAndNoStrayFiles) {
    TempDir dir;
    const List a = bigList('a');
    const List b = bigList('b');
    const fs::path folder = dir.path() / "data";
    const fs::path scratch = dir.path() / "scratch";

    // The exact bytes of either version.
    std::string textA;
    std::string textB;
    {
        JSONFileStore s(scratch);
        s.save(a, "divelog.json");
        textA = readText(scratch / "divelog.json");
        s.save(b, "divelog.json");
        textB = readText(scratch / "divelog.json");
    }
    ASSERT_NE(textA, textB);
    {
        JSONFileStore s(folder);
        s.save(a, "divelog.json");
        s.save(b, "divelog.json");
        s.save(a, "divelog.json"); // a last good copy exists from the start
    }

    std::mt19937 random(20240611); // fixed, so a failure can be replayed
    std::uniform_real_distribution<double> fraction(0.0, 1.0);
    const std::vector<std::string> allowed = {"divelog.json", "safety-copies/",
                                              "safety-copies/divelog.json.lastgood"};
    int killsInsideASave = 0;
    constexpr int kills = 200;
    for (int round = 0; round < kills; ++round) {
        SCOPED_TRACE(round);
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        Child child{::fork()};
        ASSERT_GE(child.pid, 0);
        if (child.pid == 0) {
            ::close(pipe[0]);
            saveForever(folder, a, b, pipe[1]);
        }
        ::close(pipe[1]);
        // The second save's length is the pace now; the kill then lands at a random moment of
        // the third save.
        const auto nextStart = [&] {
            char mark = 0;
            do {
                ASSERT_EQ(::read(pipe[0], &mark, 1), 1);
            } while (mark != 's');
        };
        nextStart();
        nextStart();
        const auto begun = std::chrono::steady_clock::now();
        nextStart();
        const auto saveTime = std::chrono::steady_clock::now() - begun;
        std::this_thread::sleep_for(saveTime * fraction(random));
        ASSERT_EQ(::kill(child.pid, SIGKILL), 0);
        int status = 0;
        const pid_t pid = std::exchange(child.pid, -1);
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the saving process ended on its own";
        char last = 0;
        for (char mark = 0; ::read(pipe[0], &mark, 1) == 1;) {
            last = mark;
        }
        ::close(pipe[0]);
        killsInsideASave += last != 'e';

        const std::string onDisk = readText(folder / "divelog.json");
        ASSERT_TRUE(onDisk == textA || onDisk == textB) << "a torn file of " << onDisk.size();

        JSONFileStore store(folder);
        const auto loaded = store.load<List>("divelog.json");
        ASSERT_TRUE(loaded.has_value());
        EXPECT_EQ(loaded->size(), a.size());
        EXPECT_TRUE(store.issues().empty());
        EXPECT_EQ(listing(folder), allowed) << "stray files after the load";
        const std::string lastGood = readText(folder / "safety-copies/divelog.json.lastgood");
        ASSERT_TRUE(lastGood == textA || lastGood == textB);
    }
    // The kills must really have hit saves in progress, or the test proves nothing.
    EXPECT_GT(killsInsideASave, kills * 9 / 10);
}

} // namespace
} // namespace ostrakel::tests::json_file_store_kill_test_cpp
