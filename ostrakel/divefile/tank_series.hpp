// Cylinder pressure series as the dive file readers deliver them, before resampling.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ostrakel::DiveTanks {

struct Sample {
    std::int64_t ms = 0; ///< milliseconds since 1970-01-01 00:00 UTC
    double bar = 0;

    friend bool operator==(const Sample&, const Sample&) = default;
};

struct Series {
    std::string name;
    std::vector<Sample> samples;

    friend bool operator==(const Series&, const Series&) = default;
};

/// Sample lists by key, keeping the order in which keys were first seen.
template <class Key> struct Ordered {
    std::vector<Key> keys;
    std::map<Key, std::vector<Sample>> values;

    void add(const Key& key, std::int64_t ms, double bar) {
        auto [it, inserted] = values.try_emplace(key);
        if (inserted) {
            keys.push_back(key);
        }
        it->second.push_back({ms, bar});
    }
};

} // namespace ostrakel::DiveTanks
