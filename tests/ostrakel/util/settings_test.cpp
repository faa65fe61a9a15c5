// In-memory user defaults: each kind reads back, kinds stay apart, sharing between threads.
#include "ostrakel/util/settings.hpp"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace ostrakel_tests::settings_test_cpp {

using ostrakel::MemorySettings;
using ostrakel::Settings;
using ostrakel::switchOn;

// Covers an in-memory settings store whose values carry a kind, and the helper that reads a stored
// value as a switch. Values are written with one setter and read back through the matching getter
// and through others, which must give nothing except where an integer is read as a double. A
// further test has several threads write to one store, and the last runs the switch helper over
// values of different kinds.
TEST(MemorySettings, EachKindReadsBackAndOtherKindsGiveNothing) {
    MemorySettings settings;
    settings.setBool("flag", true);
    settings.setInteger("count", 7);
    settings.setDouble("rate", 2.5);
    settings.setText("word", "salt");
    settings.setTextList("langs", {"de", "en"});
    // The explicit length 2 keeps the leading zero byte; built from the bare literal, the string
    // would end there and be empty.
    settings.setBytes("blob", std::string("\0\x01", 2));

    EXPECT_EQ(settings.boolValue("flag"), true);
    EXPECT_EQ(settings.integerValue("count"), 7);
    EXPECT_EQ(settings.doubleValue("rate"), 2.5);
    EXPECT_EQ(settings.textValue("word"), "salt");
    EXPECT_EQ(settings.textListValue("langs"), (std::vector<std::string>{"de", "en"}));
    EXPECT_EQ(settings.bytesValue("blob"), std::string("\0\x01", 2));

    EXPECT_EQ(settings.doubleValue("count"), 7.0) << "an integer reads as a number";
    EXPECT_FALSE(settings.integerValue("rate")) << "a fraction is not cut to an integer";
    EXPECT_FALSE(settings.boolValue("count"));
    EXPECT_FALSE(settings.integerValue("flag"));
    EXPECT_FALSE(settings.textValue("blob")) << "bytes are not text";
    EXPECT_FALSE(settings.bytesValue("word")) << "text is not bytes";
    EXPECT_FALSE(settings.textValue("langs"));
    EXPECT_FALSE(settings.textValue("missing"));

    // A key holds one value of one kind, so storing text drops the integer 7 instead of keeping
    // both side by side.
    settings.setText("count", "seven");
    EXPECT_FALSE(settings.integerValue("count")) << "a new kind replaces the old value";
    settings.remove("count");
    settings.remove("never set");
    EXPECT_FALSE(settings.textValue("count"));
}

TEST(MemorySettings, SharedBetweenThreads) {
    MemorySettings settings;
    std::vector<std::jthread> writers;
    for (int t = 0; t < 4; ++t) {
        // The loop variable t is captured by value because it changes, and then goes away, while
        // the threads run.
        writers.emplace_back([&settings, t] {
            const std::string key = "key" + std::to_string(t);
            for (int i = 0; i < 500; ++i) {
                settings.setInteger(key, i);
                // No other thread writes this key, so a value must be present straight after the
                // write.
                EXPECT_TRUE(settings.integerValue(key));
                settings.setInteger("shared", i);
                (void)settings.integerValue("shared");
            }
        });
    }
    // Destroying a std::jthread joins it, so clearing the vector waits for the writers. Each one
    // ends with i = 499, the value expected below.
    writers.clear();
    for (int t = 0; t < 4; ++t) {
        EXPECT_EQ(settings.integerValue("key" + std::to_string(t)), 499);
    }
}

TEST(Settings, SwitchesReadTheStoredValueAsABoolean) {
    // Lambdas without captures convert to plain function pointers, so each row carries its own way
    // of storing the value.
    struct Case {
        const char* name;
        void (*store)(Settings&);
        bool on;
    } cases[] = {
        {"absent", [](Settings&) {}, true},
        {"true", [](Settings& s) { s.setBool("k", true); }, true},
        {"false", [](Settings& s) { s.setBool("k", false); }, false},
        {"integer 0", [](Settings& s) { s.setInteger("k", 0); }, false},
        {"integer 2", [](Settings& s) { s.setInteger("k", 2); }, true},
        {"double 0.0", [](Settings& s) { s.setDouble("k", 0.0); }, false},
        {"text YES", [](Settings& s) { s.setText("k", "YES"); }, true},
        {"text true", [](Settings& s) { s.setText("k", " true"); }, true},
        {"text 007", [](Settings& s) { s.setText("k", "007"); }, true},
        {"text 0", [](Settings& s) { s.setText("k", "0"); }, false},
        {"text no", [](Settings& s) { s.setText("k", "no"); }, false},
        {"text empty", [](Settings& s) { s.setText("k", ""); }, false},
        {"list", [](Settings& s) { s.setTextList("k", {"1"}); }, false},
    };
    // An absent key counts as on, but a stored value has to earn it: the texts 0, no and the empty
    // text are off, while 007 and a true with a leading space are on. A list is off even when it
    // holds 1.
    for (const auto& c : cases) {
        // A fresh store for each row keeps k from carrying over, which matters most for the absent
        // case.
        MemorySettings settings;
        c.store(settings);
        EXPECT_EQ(switchOn(settings, "k"), c.on) << c.name;
    }
}

} // namespace ostrakel_tests::settings_test_cpp
