// The atlas catalogue's places and sources as far as choosing a cave reads them, and the
// comparison form of atlas names.
#include "ostrakel/caveplan/vizu_atlas_catalog.hpp"

#include <algorithm>
#include <array>

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace ostrakel {

VizuAtlasCatalog::VizuAtlasCatalog(std::vector<VizuAtlasRecord> records,
                                   std::vector<VizuAtlasSource> sources)
    : records_(std::move(records)), sources_(std::move(sources)) {
    for (std::size_t i = 0; i < records_.size(); ++i) {
        recordIndex_.emplace(records_[i].id, i);
    }
    for (std::size_t i = 0; i < sources_.size(); ++i) {
        sourceIndex_.emplace(sources_[i].id, i);
    }
}

VizuAtlasCatalog::VizuAtlasCatalog(std::string schemaVersion, std::string catalogVersion,
                                   bool completeCoverage, std::string sourceCheckedAt,
                                   std::vector<VizuAtlasRecord> records,
                                   std::vector<VizuAtlasSource> sources,
                                   std::vector<VizuAtlasScheme> maps)
    : VizuAtlasCatalog(std::move(records), std::move(sources)) {
    maps_ = std::move(maps);
    for (std::size_t i = 0; i < maps_.size(); ++i) {
        mapIndex_.emplace(maps_[i].id, i);
    }
    catalogVersion_ = std::move(catalogVersion);
    schemaVersion_ = std::move(schemaVersion);
    completeCoverage_ = completeCoverage;
    sourceCheckedAt_ = std::move(sourceCheckedAt);
}

const VizuAtlasSource* VizuAtlasCatalog::source(std::string_view id) const {
    const auto found = sourceIndex_.find(id);
    return found == sourceIndex_.end() ? nullptr : &sources_[found->second];
}

const VizuAtlasScheme* VizuAtlasCatalog::map(std::string_view id) const {
    const auto found = mapIndex_.find(id);
    return found == mapIndex_.end() ? nullptr : &maps_[found->second];
}

const VizuAtlasRecord* VizuAtlasCatalog::record(std::string_view id) const {
    const auto found = recordIndex_.find(id);
    return found == recordIndex_.end() ? nullptr : &records_[found->second];
}

namespace VizuAtlas {

namespace {

bool isApostrophe(UChar32 c) {
    return c == 0x27 || c == 0x2018 || c == 0x2019 || c == 0x2BC || c == 0x60 || c == 0xB4;
}

bool isWordChar(UChar32 c) {
    switch (u_charType(c)) {
    case U_UPPERCASE_LETTER:
    case U_LOWERCASE_LETTER:
    case U_TITLECASE_LETTER:
    case U_MODIFIER_LETTER:
    case U_OTHER_LETTER:
    case U_DECIMAL_DIGIT_NUMBER:
    case U_LETTER_NUMBER:
    case U_OTHER_NUMBER:
        return true;
    default:
        return false;
    }
}

bool isMark(UChar32 c) {
    const auto type = u_charType(c);
    return type == U_NON_SPACING_MARK || type == U_COMBINING_SPACING_MARK ||
           type == U_ENCLOSING_MARK;
}

} // namespace

std::string normalize(std::optional<std::string_view> name) {
    if (!name || name->empty()) {
        return {};
    }
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status)) {
        return {};
    }
    const icu::UnicodeString source = icu::UnicodeString::fromUTF8(
        icu::StringPiece(name->data(), static_cast<std::int32_t>(name->size())));
    icu::UnicodeString decomposed = nfd->normalize(source, status);
    if (U_FAILURE(status)) {
        return {};
    }
    icu::UnicodeString stripped;
    for (std::int32_t i = 0; i < decomposed.length();) {
        const UChar32 c = decomposed.char32At(i);
        i += U16_LENGTH(c);
        if (!isMark(c)) {
            stripped.append(c);
        }
    }
    stripped.toLower(icu::Locale::getRoot());
    icu::UnicodeString out;
    bool inWord = false;
    for (std::int32_t i = 0; i < stripped.length();) {
        const UChar32 c = stripped.char32At(i);
        i += U16_LENGTH(c);
        if (isApostrophe(c)) {
            continue;
        }
        if (isWordChar(c)) {
            if (!inWord && !out.isEmpty()) {
                out.append(static_cast<UChar>(0x20));
            }
            out.append(c);
            inWord = true;
        } else {
            inWord = false;
        }
    }
    std::string utf8;
    out.toUTF8String(utf8);
    return utf8;
}

std::vector<NoteGroup> noteGroups(const VizuAtlasRecord& record) {
    static constexpr std::array<std::string_view, 7> topics{
        "history", "geology", "hydrology", "protection", "location", "identity", "biology"};
    std::vector<NoteGroup> groups;
    for (const std::string_view topic : topics) {
        NoteGroup group{.topic = std::string(topic)};
        for (const VizuAtlasNote& note : record.notes) {
            if (note.topic == topic) {
                group.notes.push_back(note);
            }
        }
        if (group.notes.empty()) {
            continue;
        }
        std::stable_sort(group.notes.begin(), group.notes.end(),
                         [](const auto& a, const auto& b) { return a.asOf < b.asOf; });
        groups.push_back(std::move(group));
    }
    return groups;
}

std::string typeKey(std::string_view type) {
    if (type == "system") {
        return "TYPE_SYSTEM";
    }
    if (type == "cenote") {
        return "TYPE_CENOTE";
    }
    if (type == "vizu") {
        return "TYPE_VIZU";
    }
    if (type == "mine") {
        return "TYPE_MINE";
    }
    return std::string(type);
}

} // namespace VizuAtlas

} // namespace ostrakel
