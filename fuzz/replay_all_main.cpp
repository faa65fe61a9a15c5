// fuzz_replay <target> <corpus...>: runs the named fuzz target over every file of the corpus
// folders.
#include "fuzz/replay_corpus.hpp"

#include <cstdio>
#include <string_view>

// Fontconfig keeps its font caches for the life of the process and never frees them (the text
// and map targets draw with it).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

int main(int argc, char** argv) {
    using namespace trevanor_fuzz;
    if (argc < 2) {
        std::fprintf(stderr, "usage: fuzz_replay <target> <corpus...>\n");
        return 2;
    }
    const std::string_view name(argv[1]);
    for (std::size_t i = 0; i < replayTargetCount; ++i) {
        if (name == replayTargets[i].name) {
            return replayCorpus(replayTargets[i].entry, argv + 2, argc - 2);
        }
    }
    std::fprintf(stderr, "fuzz_replay: no target %s\n", argv[1]);
    return 2;
}
