#include "fuzz/replay_corpus.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace trevanor_fuzz {

int replayCorpus(Entry entry, char** paths, int count) {
    std::size_t runs = 0;
    for (int i = 0; i < count; ++i) {
        std::filesystem::path root(paths[i]);
        std::vector<std::filesystem::path> files;
        if (std::filesystem::is_directory(root)) {
            for (const auto& item : std::filesystem::recursive_directory_iterator(root)) {
                if (item.is_regular_file()) {
                    files.push_back(item.path());
                }
            }
        } else {
            files.push_back(root);
        }
        for (const auto& file : files) {
            std::ifstream in(file, std::ios::binary);
            std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
            entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
            ++runs;
        }
    }
    std::printf("replayed %zu inputs\n", runs);
    return runs == 0 ? 1 : 0;
}

} // namespace trevanor_fuzz
