// Suggestions while the user types: own sites at once, Wikidata names after a pause, a cache.
#pragma once

#include "ostrakel/caveplan/vizu_atlas_catalog.hpp"
#include "ostrakel/places/place_http.hpp"
#include "ostrakel/places/place_suggestion.hpp"

#include <cstdint>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel::PlaceSuggest {

inline constexpr std::int64_t debounceMs = 450;
inline constexpr std::size_t maxLocal = 15;
inline constexpr std::size_t maxNetwork = 20;
inline constexpr std::size_t maxAtlas = 6;
inline constexpr std::size_t cacheSize = 64;
inline constexpr std::int64_t defaultRetryAfterS = 30;

enum class Status { idle, shortText, loading, ready, empty, error, offline };

struct State {
    std::string text{};
    std::vector<PlaceSuggestion> local{};
    std::vector<PlaceSuggestion> network{};
    Status status = Status::idle;
    std::optional<PlaceError> error{};
    std::optional<PlaceSuggestion> selected{};

    /// The local suggestions, then the network ones that repeat none of them.
    std::vector<PlaceSuggestion> all() const;
};

struct Request {
    std::uint64_t seq = 0;
    std::string query;
    bool operator==(const Request&) const = default;
};

/// Network answers by normalised query, least recently used dropped first, ten minutes long.
/// Shared between threads.
class Cache {
public:
    explicit Cache(std::size_t capacity) : capacity_(capacity) {}
    std::optional<std::vector<PlaceSuggestion>> get(const std::string& key, std::int64_t now);
    void put(const std::string& key, std::vector<PlaceSuggestion> list, std::int64_t now);

private:
    std::mutex lock_;
    std::size_t capacity_;
    std::map<std::string, std::pair<std::int64_t, std::vector<PlaceSuggestion>>> map_;
    std::list<std::string> order_;
};

/// The engine of one search box; called from one thread.
class Engine {
public:
    Engine(std::string language, Cache& cache) : language_(std::move(language)), cache_(cache) {}
    /// A request when a network lookup is to start; otherwise the state is settled here.
    std::optional<Request> input(const std::string& text, std::vector<PlaceSuggestion> local,
                                 std::int64_t now);
    /// False (nothing changed) for an answer that is not the current request's.
    bool answer(const Request& request, const PlaceResult<std::vector<PlaceSuggestion>>& result,
                std::int64_t now);
    PlaceSuggestion select(const PlaceSuggestion& s);
    void clear();
    const State& state() const { return state_; }
    const std::optional<Request>& current() const { return current_; }
    const std::string& language() const { return language_; }
    Cache& cache() const { return cache_; }
    /// The language, "|" and the key tokens of the text joined by single spaces.
    std::string cacheKey(std::string_view text) const;

private:
    std::string language_;
    Cache& cache_;
    State state_;
    std::optional<Request> current_;
    std::uint64_t seq_ = 0;
    std::int64_t pausedUntil_ = 0;
};

/// The key tokens of the text run together.
std::string compact(std::string_view text);
/// The user's sites whose names match (caves only, with a usable point, in cave mode).
std::vector<PlaceSuggestion> localMatches(const std::vector<DiveSite>& sites,
                                          std::string_view query, bool caves);
/// Atlas records matching the query: those a name of which begins with it first; at most 6.
std::vector<VizuAtlasRecord> atlasMatches(const VizuAtlasCatalog* catalog, std::string_view query);

/// Safe inside a double-quoted SPARQL literal: cut to 80 UTF-16 units, controls dropped,
/// backslash and quote escaped.
std::string literal(std::string_view text);
std::string sparql(std::string_view query, std::string_view language, std::string_view apiHost);
std::string sparqlUrl(const PlaceServices& services, std::string_view query,
                      std::string_view language);
/// Throws when the text holds no SPARQL result rows; at most 20 suggestions.
std::vector<PlaceSuggestion> parse(std::string_view body, std::string_view query);
/// The Wikidata name search, retried once in Cyrillic letters when the first answer is empty.
PlaceResult<std::vector<PlaceSuggestion>> fetch(const PlaceServices& services,
                                                std::string_view query, std::string_view language,
                                                const PlaceHttp& http,
                                                const CancellationToken& cancel = {});

} // namespace ostrakel::PlaceSuggest
