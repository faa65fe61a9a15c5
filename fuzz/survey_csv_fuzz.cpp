// Fuzz target: the survey import of CSV tables, through to a validated profile.
#include "fuzz/survey_fuzz_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::checkText("cave.csv", data, size);
    return 0;
}
