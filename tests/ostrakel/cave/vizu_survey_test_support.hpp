// Shared helpers of the survey and schematic tests: fixture files and shot lists.
#pragma once

#include "ostrakel/cave/survey/vizu_survey.hpp"
#include "tests/support/checkout_paths.hpp"

#include <fstream>
#include <sstream>
#include <string>

namespace ostrakel::testing {

/// The bytes of a fixture below the test data folder, such as "survex/cave.svx".
inline std::string fixtureText(const std::string& path) {
    std::ifstream in(std::string(TREVANOR_TEST_DATA_DIR) + "/" + path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// "from>to" for every shot, separated by spaces.
inline std::string shotNames(const VizuSurvey::Raw& raw) {
    std::string out;
    for (const auto& s : raw.shots) {
        out += (out.empty() ? "" : " ") + s.from + ">" + s.to;
    }
    return out;
}

} // namespace ostrakel::testing
