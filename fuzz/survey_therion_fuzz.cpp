// Fuzz target: the survey import of Therion bytes, read in the encoding they name.
#include "fuzz/survey_fuzz_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::checkBytes("cave.th", data, size);
    return 0;
}
