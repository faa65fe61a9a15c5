// Survey bytes as text: the encoding a file declares or implies, bytes that are no text, and
// Walls project files, which list surveys but hold none.
#include "ostrakel/cave/survey/vizu_survey_internal.hpp"

#include "ostrakel/cave/survey/vizu_survey_data.hpp"
#include "ostrakel/caveplan/vizu_chars_internal.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/text_case.hpp"

#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include <memory>

namespace ostrakel::detail {

namespace {

/// UTF-8 text that is valid and holds no replacement character stays; anything else is read
/// as ISO Latin-1, one byte to one character.
std::string utf8OrLatin1(std::span<const std::uint8_t> bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // ASCII bytes skip the decoder. For the rest, nextCodePoint moves i past the character, and
    // the loop stops at the first failure. A U+FFFD that the file itself spells in valid UTF-8
    // also sends the whole text to Latin-1.
    bool clean = true;
    for (std::size_t i = 0; i < text.size() && clean;) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::int32_t c = nextCodePoint(text, i);
        clean = c >= 0 && c != 0xFFFD;
    }
    if (clean) {
        return std::string(text);
    }
    std::string latin;
    // Each Latin-1 byte takes one or two bytes in UTF-8, so twice the input is room enough: 0xE9
    // becomes 0xC3 0xA9.
    latin.reserve(bytes.size() * 2);
    for (const auto b : bytes) {
        appendUtf8(latin, b);
    }
    return latin;
}

/// The encoding a Therion file names in its first command, in the form ICU knows it.
std::optional<std::string> therionEncoding(std::string_view text) {
    // forEachLine cannot be stopped early, so `decided` turns every line after the first command
    // into a no-op.
    std::optional<std::string> name;
    bool decided = false;
    forEachLine(text, [&](std::string_view line) {
        if (decided) {
            return;
        }
        const std::string_view content = trimWhitespace(line.substr(0, line.find('#')));
        if (content.empty()) {
            return;
        }
        // Set before the word is looked at: a first command other than "encoding" settles the
        // matter too, and an "encoding" line further down is ignored.
        decided = true;
        const auto words = VizuSurvey::tokens(content);
        if (words.size() >= 2 && lowerCased(words[0]) == "encoding") {
            name = lowerCased(words[1]);
        }
    });
    if (!name) {
        return std::nullopt;
    }
    if (*name == "utf8" || *name == "utf-8") {
        return "UTF-8";
    }
    // Only the spelling of the prefix changes, the part number is kept: "iso8859-2" gives
    // "ISO-8859-2".
    for (const std::string_view iso : {"iso8859-", "iso-8859-", "iso8859_", "iso_8859-"}) {
        if (name->starts_with(iso)) {
            return "ISO-8859-" + name->substr(iso.size());
        }
    }
    // Six characters means four after "cp": "cp1250" becomes "windows-1250", while "cp852" falls
    // through and goes to ICU as written.
    if (name->starts_with("cp") && name->size() == 6) {
        return "windows-" + name->substr(2);
    }
    if (*name == "ascii") {
        return "US-ASCII";
    }
    // Any other name is handed on in lower case; decodedAs finds out whether ICU knows it.
    return name;
}

/// The bytes in `encoding`, every unmapped byte as U+FFFD; nothing when ICU does not know it.
std::optional<std::string> decodedAs(std::span<const std::uint8_t> bytes,
                                     const std::string& encoding) {
    UErrorCode status = U_ZERO_ERROR;
    // The deleter closes the converter on every return path. The string constructor below only
    // borrows it, so it has to outlive that call.
    const std::unique_ptr<UConverter, decltype(&ucnv_close)> converter(
        ucnv_open(encoding.c_str(), &status), &ucnv_close);
    if (U_FAILURE(status) || !converter) {
        return std::nullopt;
    }
    const icu::UnicodeString unicode(reinterpret_cast<const char*>(bytes.data()),
                                     static_cast<std::int32_t>(bytes.size()), converter.get(),
                                     status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    std::string out;
    unicode.toUTF8String(out);
    return out;
}

// `lower` must already be lower case, since only `text` is folded. This is a bare prefix test with
// no word boundary, so ".bookish" also starts with ".book".
bool startsCaseBlind(std::string_view text, std::string_view lower) {
    return text.size() >= lower.size() && lowerCased(text.substr(0, lower.size())) == lower;
}

} // namespace

std::string surveyText(std::string_view fileName, std::span<const std::uint8_t> bytes) {
    // This first reading serves to detect the format and to find the encoding command. The
    // declared encoding is then applied to the raw bytes, not to this text, which may already have
    // turned them into Latin-1 characters. It remains the result when no encoding is named or ICU
    // cannot open it.
    std::string text = utf8OrLatin1(bytes);
    if (VizuSurvey::detect(fileName, text) == VizuSurvey::Format::therion) {
        if (const auto encoding = therionEncoding(text)) {
            if (auto declared = decodedAs(bytes, *encoding)) {
                return std::move(*declared);
            }
        }
    }
    return text;
}

bool looksBinary(std::string_view text) {
    constexpr std::size_t window = 64 * 1024;
    const std::string_view head = text.substr(0, window);
    // An end-of-file mark may close a text written on old systems.
    std::size_t end = head.size();
    // Only when the whole text fits in the window is the end of `head` the end of the file. In a
    // longer text, marks at that point lie in the middle and must count. Without the trimming, two
    // closing 0x1A bytes would form a run of two and make a plain text binary.
    if (text.size() <= window) {
        while (end > 0 && (head[end - 1] == '\x1A' || head[end - 1] == '\n' ||
                           head[end - 1] == '\r' || head[end - 1] == ' ')) {
            --end;
        }
    }
    std::size_t run = 0;
    for (std::size_t i = 0; i < end; ++i) {
        const auto c = static_cast<unsigned char>(head[i]);
        if (c == 0) {
            return true;
        }
        const bool control = c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f';
        // Any ordinary character resets the run, so single control characters scattered through a
        // text are tolerated, however many there are.
        run = control ? run + 1 : 0;
        if (run >= 2) {
            return true;
        }
    }
    return false;
}

std::optional<std::string> wallsProjectFiles(std::string_view text, bool named) {
    bool book = false;
    bool survey = false;
    // True between a ".SURVEY" line and its first ".NAME". A ".NAME" that follows ".BOOK" belongs
    // to the book and is passed over, because ".BOOK" clears the flag.
    bool inSurvey = false;
    std::vector<std::string> files;
    bool more = false;
    forEachLine(text, [&](std::string_view line) {
        const std::string_view content = trimWhitespace(line);
        if (startsCaseBlind(content, ".book")) {
            book = true;
            inSurvey = false;
        } else if (startsCaseBlind(content, ".endbook")) {
            inSurvey = false;
        } else if (startsCaseBlind(content, ".survey")) {
            survey = true;
            inSurvey = true;
        } else if (inSurvey && startsCaseBlind(content, ".name")) {
            const std::string_view file = trimWhitespace(content.substr(5));
            // Cleared even when the name turns out empty, so each survey contributes one file at
            // most.
            inSurvey = false;
            if (file.empty()) {
                return;
            }
            // Twelve names are listed; a thirteenth only sets `more`, which ends the list with an
            // ellipsis.
            if (files.size() == 12) {
                more = true;
                return;
            }
            std::string shown = firstGraphemes(file, 40);
            // A name without a dot gets the survey extension: "CAVE" is listed as "CAVE.srv".
            if (shown.find('.') == std::string::npos) {
                shown += ".srv";
            }
            files.push_back(std::move(shown));
        }
    });
    // Decided after the full scan, because the two kinds of line may stand anywhere. A text not
    // named as a project needs both; one named so is accepted even with neither and then gives
    // "*.srv".
    if (!named && !(book && survey)) {
        return std::nullopt;
    }
    std::string list;
    for (const auto& f : files) {
        list += (list.empty() ? "" : ", ") + f;
    }
    if (more) {
        list += ", …";
    }
    return list.empty() ? std::string("*.srv") : list;
}

} // namespace ostrakel::detail
