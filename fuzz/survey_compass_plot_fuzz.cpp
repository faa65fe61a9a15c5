// Fuzz target: the survey import of Compass plot files, through to a validated profile.
#include "fuzz/survey_fuzz_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::checkText("cave.plt", data, size);
    return 0;
}
