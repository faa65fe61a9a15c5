// The user manual: sections, chapters and their texts in every language, with search.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel::ManualText {

struct Step {
    std::string id;
    std::optional<std::string> group{}; ///< the overview block that shows the step
    std::optional<std::string> chapter{};
    std::optional<std::vector<std::string>> cards{};
    std::optional<std::vector<std::string>> terms{};

    bool operator==(const Step&) const = default;
};

struct Chapter {
    std::string id;
    std::string section = "start";
    std::vector<std::string> platforms{}; ///< empty: every platform
    std::string status = "planned";
    std::optional<std::string> kind{}; ///< "overview": built from the document's overview
    std::optional<std::string> feature{};
    std::optional<std::vector<std::string>> cards{};
    std::optional<std::vector<std::string>> terms{};
    std::optional<std::vector<Step>> steps{};
    std::optional<std::int64_t> check{};
    std::optional<std::int64_t> limits{};

    bool operator==(const Chapter&) const = default;
};

struct Overview {
    std::vector<std::string> blocks;
    std::vector<std::string> leads;
    std::vector<std::string> who;
    std::vector<std::string> plat;
    std::int64_t soon = 0;

    bool operator==(const Overview&) const = default;
};

struct Document {
    std::string schema;
    std::vector<std::string> sections;
    std::vector<Chapter> chapters;
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> text;
    Overview overview;

    bool operator==(const Document&) const = default;
};

inline constexpr std::string_view schema = "trevanor-manual/1";
/// The statuses of a written chapter.
inline constexpr std::array<std::string_view, 4> writtenStatuses = {"acceptance", "ready",
                                                                    "accepted", "sample"};
inline constexpr std::string_view currentPlatform = "mac";
inline constexpr std::string_view pdfName = "Trevanor-instruction-ru.pdf";

/// The manual of a file's bytes, or nothing when they are not a manual of this schema: every
/// member required, a chapter's identifying and filing members of their kind; a chapter's
/// links, steps and item counts of the wrong kind are dropped. Never throws but for lack of
/// memory.
std::optional<Document> decode(std::string_view bytes);
/// The manual of the process's resource bundle, read once; nothing when missing or unusable.
const std::optional<Document>& document();

/// Chapters for `platform` (any when absent) with a text containing the trimmed query,
/// ignoring letter case; every chapter for an empty query; document order.
std::vector<Chapter> chapters(const Document* doc, std::string_view query,
                              std::string_view language, std::optional<std::string_view> platform);
std::vector<Chapter> chapters(std::string_view query, std::string_view language,
                              std::optional<std::string_view> platform);

/// A chapter's text keys in display order.
std::vector<std::string> keys(const Chapter& chapter, const Document* doc);
std::vector<std::string> keys(const Chapter& chapter);
/// The help cards a chapter links to: its own and its steps', once each, in code point order.
std::vector<std::string> linkedCards(const Chapter& chapter);
/// The glossary terms a chapter links to, gathered as `linkedCards` gathers cards.
std::vector<std::string> linkedTerms(const Chapter& chapter);

/// The text of `key` in `language`, else English, else the key itself.
std::string text(const Document* doc, std::string_view key, std::string_view language);
std::string text(std::string_view key, std::string_view language);
/// `text`, but three texts of the reading view are fixed: Russian for "ru…", else English.
std::string readingText(std::string_view key, std::string_view language);

/// The chapter is not written yet.
bool isSoon(const Chapter& chapter);
/// The feature the chapter describes is still to come; `isolated` is the test build's mark.
bool featureSoon(const Chapter& chapter, bool isolated);

/// The PDF edition in the resource bundle, or nothing.
std::optional<std::filesystem::path> pdfURL();

} // namespace ostrakel::ManualText
