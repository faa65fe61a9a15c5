// The data folder follows TREVANOR_DATA_DIR, then XDG, then the home folder.
#include "ostrakel/util/data_folder.hpp"

#include <gtest/gtest.h>

using ostrakel::detail::dataDirectoryFrom;

TEST(DataFolder, LookupOrder) {
    struct Case {
        const char* name;
        const char* dataDir;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"explicit folder wins", "/tmp/x", "/xdg", "/home/u", "/tmp/x"},
        {"xdg data home", "", "/xdg", "/home/u", "/xdg/trevanor"},
        {"relative xdg ignored", "", "rel", "/home/u", "/home/u/.local/share/trevanor"},
        {"home fallback", "", "", "/home/u", "/home/u/.local/share/trevanor"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dataDirectoryFrom(c.dataDir, c.xdg, c.home), std::filesystem::path(c.expected))
            << c.name;
    }
}
