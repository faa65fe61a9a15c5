// Runs a fuzz target over every file of the corpus folders given on the command line.
#include "fuzz/replay_corpus.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
    return trevanor_fuzz::replayCorpus(LLVMFuzzerTestOneInput, argv + 1, argc - 1);
}
