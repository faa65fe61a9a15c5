// Replaying seed corpora through fuzz entry points, for builds without libFuzzer.
#pragma once

#include <cstddef>
#include <cstdint>

namespace trevanor_fuzz {

using Entry = int (*)(const std::uint8_t* data, std::size_t size);

struct ReplayTarget {
    const char* name;
    Entry entry;
};

/// The targets linked into the shared replay executable (a generated table).
extern const ReplayTarget replayTargets[];
extern const std::size_t replayTargetCount;

/// Runs `entry` over every file of the corpus folders (or files) `paths[0..count)`; prints the
/// number of inputs. Gives the process's exit code: 1 when there was no input.
int replayCorpus(Entry entry, char** paths, int count);

} // namespace trevanor_fuzz
