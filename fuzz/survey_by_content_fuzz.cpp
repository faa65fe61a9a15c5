// Fuzz target: the survey import of bytes whose name says nothing, recognised by their content.
#include "fuzz/survey_fuzz_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::checkBytes("survey", data, size);
    return 0;
}
