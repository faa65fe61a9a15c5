// Process-wide cache of compiled regular expressions (ICU syntax), one per pattern text.
#include "ostrakel/util/patterns.hpp"

#include "ostrakel/util/text_excerpt.hpp"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <fmt/format.h>

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ostrakel::Patterns {

namespace {

struct Cache {
    std::mutex lock;
    // Entries are never removed, so a pattern handed out stays valid for the process's life.
    std::map<std::string, std::unique_ptr<const icu::RegexPattern>, std::less<>> patterns;
};

Cache& cache() {
    static Cache c;
    return c;
}

const icu::RegexPattern& compiled(std::string_view pattern) {
    Cache& c = cache();
    std::lock_guard guard(c.lock);
    const auto it = c.patterns.find(pattern);
    if (it != c.patterns.end()) {
        return *it->second;
    }
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError{};
    if (pattern.size() > 65536) {
        throw PatternError("pattern text too long");
    }
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(
        icu::StringPiece(pattern.data(), static_cast<std::int32_t>(pattern.size())));
    std::unique_ptr<const icu::RegexPattern> compiledPattern(
        icu::RegexPattern::compile(text, 0, parseError, status));
    if (U_FAILURE(status) || !compiledPattern) {
        throw PatternError(fmt::format("pattern \"{}\" does not compile: {} at offset {}",
                                       excerpt(pattern), u_errorName(status), parseError.offset));
    }
    const auto* result = compiledPattern.get();
    c.patterns.emplace(std::string(pattern), std::move(compiledPattern));
    return *result;
}

icu::UnicodeString subjectOf(std::string_view text) {
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw PatternTimeoutError("text too long for a pattern search");
    }
    return icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
}

std::unique_ptr<icu::RegexMatcher> matcherOf(const icu::RegexPattern& pattern,
                                             const icu::UnicodeString& subject) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(pattern.matcher(subject, status));
    if (U_FAILURE(status) || !matcher) {
        throw PatternError(fmt::format("pattern matcher cannot be made: {}", u_errorName(status)));
    }
    matcher->setTimeLimit(stepLimit, status);
    return matcher;
}

/// The next match; the limit holds for each search, so a long text costs at most one limit per
/// match found.
bool next(icu::RegexMatcher& matcher) {
    UErrorCode status = U_ZERO_ERROR;
    const bool found = matcher.find(status);
    if (status == U_REGEX_TIME_OUT) {
        throw PatternTimeoutError("pattern search ran past its step limit");
    }
    if (U_FAILURE(status)) {
        throw PatternError(fmt::format("pattern search failed: {}", u_errorName(status)));
    }
    return found;
}

bool search(const icu::RegexPattern& pattern, std::string_view text) {
    const icu::UnicodeString subject = subjectOf(text);
    return next(*matcherOf(pattern, subject));
}

/// Calls `piece` with the text before each match and after the last one.
template <class F>
void eachPiece(const icu::RegexPattern& pattern, std::string_view text, F&& piece) {
    const icu::UnicodeString subject = subjectOf(text);
    const auto matcher = matcherOf(pattern, subject);
    std::int32_t from = 0;
    while (next(*matcher)) {
        UErrorCode status = U_ZERO_ERROR;
        const std::int32_t start = matcher->start(status);
        const std::int32_t end = matcher->end(status);
        if (U_FAILURE(status)) {
            throw PatternError(fmt::format("pattern match unreadable: {}", u_errorName(status)));
        }
        std::string out;
        subject.tempSubStringBetween(from, start).toUTF8String(out);
        piece(std::move(out), true);
        from = end;
    }
    std::string rest;
    subject.tempSubStringBetween(from, subject.length()).toUTF8String(rest);
    piece(std::move(rest), false);
}

} // namespace

bool find(std::string_view pattern, std::string_view text) {
    return search(compiled(pattern), text);
}

bool matchesWhole(std::string_view pattern, std::string_view text) {
    std::string anchored = "\\A(?:";
    anchored += pattern;
    anchored += ")\\z";
    return search(compiled(anchored), text);
}

std::vector<std::string> split(std::string_view pattern, std::string_view text) {
    std::vector<std::string> pieces;
    eachPiece(compiled(pattern), text,
              [&](std::string piece, bool) { pieces.push_back(std::move(piece)); });
    return pieces;
}

std::string replaceAll(std::string_view pattern, std::string_view text,
                       std::string_view replacement) {
    std::string out;
    eachPiece(compiled(pattern), text, [&](std::string piece, bool matched) {
        out += piece;
        if (matched) {
            out += replacement;
        }
    });
    return out;
}

std::string replaceAllGroups(std::string_view pattern, std::string_view text,
                             std::string_view templ) {
    const icu::UnicodeString subject = subjectOf(text);
    const auto matcher = matcherOf(compiled(pattern), subject);
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString replaced =
        matcher->replaceAll(icu::UnicodeString::fromUTF8(icu::StringPiece(
                                templ.data(), static_cast<std::int32_t>(templ.size()))),
                            status);
    if (status == U_REGEX_TIME_OUT) {
        throw PatternTimeoutError("pattern search ran past its step limit");
    }
    if (U_FAILURE(status)) {
        throw PatternError(fmt::format("pattern replacement failed: {}", u_errorName(status)));
    }
    std::string out;
    replaced.toUTF8String(out);
    return out;
}

std::optional<Match> firstMatch(std::string_view pattern, std::string_view text) {
    const icu::UnicodeString subject = subjectOf(text);
    const auto matcher = matcherOf(compiled(pattern), subject);
    if (!next(*matcher)) {
        return std::nullopt;
    }
    UErrorCode status = U_ZERO_ERROR;
    Match match;
    const std::int32_t start = matcher->start(status);
    const std::int32_t end = matcher->end(status);
    for (std::int32_t g = 0; g <= matcher->groupCount(); ++g) {
        std::string group;
        const std::int32_t gs = matcher->start(g, status);
        if (gs >= 0) {
            subject.tempSubStringBetween(gs, matcher->end(g, status)).toUTF8String(group);
        }
        match.groups.push_back(std::move(group));
    }
    if (U_FAILURE(status)) {
        throw PatternError(fmt::format("pattern match unreadable: {}", u_errorName(status)));
    }
    subject.tempSubStringBetween(0, start).toUTF8String(match.before);
    subject.tempSubStringBetween(end, subject.length()).toUTF8String(match.after);
    return match;
}

std::vector<Found> allMatches(std::string_view pattern, std::string_view text) {
    const icu::UnicodeString subject = subjectOf(text);
    const auto matcher = matcherOf(compiled(pattern), subject);
    std::vector<Found> found;
    while (next(*matcher)) {
        UErrorCode status = U_ZERO_ERROR;
        Found match;
        match.start = matcher->start(status);
        match.end = matcher->end(status);
        for (std::int32_t g = 0; g <= matcher->groupCount(); ++g) {
            const std::int32_t gs = matcher->start(g, status);
            if (gs < 0) {
                match.groups.emplace_back();
                continue;
            }
            std::string group;
            subject.tempSubStringBetween(gs, matcher->end(g, status)).toUTF8String(group);
            match.groups.emplace_back(std::move(group));
        }
        if (U_FAILURE(status)) {
            throw PatternError(fmt::format("pattern match unreadable: {}", u_errorName(status)));
        }
        found.push_back(std::move(match));
    }
    return found;
}

std::size_t cachedCount() {
    Cache& c = cache();
    std::lock_guard guard(c.lock);
    return c.patterns.size();
}

} // namespace ostrakel::Patterns
