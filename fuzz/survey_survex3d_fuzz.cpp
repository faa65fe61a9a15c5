// Fuzz target: the survey import of Survex 3D images, through to a validated profile.
#include "fuzz/survey_fuzz_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::checkBytes("cave.3d", data, size);
    return 0;
}
