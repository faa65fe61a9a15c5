// XML events read straight from UTF-8 bytes, without building a document: a dive file of a
// quarter gigabyte costs its own bytes and one element's attributes.
#include "ostrakel/divefile/xml_events_internal.hpp"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrakel::detail {

namespace {

// Walks UTF-8 XML text once from front to back and calls the handler for each element start, text
// run and element end. The reader moves one position through the text and keeps the names of open
// elements on a stack, which checks the nesting and limits its depth. Names and values are handed
// out as views into the input where possible, and through reused scratch strings where references
// or line ends must change, so a handler has to copy what it wants to keep. The first fault ends
// the walk, and events already sent stand.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Empty text counts as blank too.
bool blankOnly(std::string_view text) {
    for (const char c : text) {
        if (!isBlank(c)) {
            return false;
        }
    }
    return true;
}

// Splits the code into six-bit groups behind a lead byte that tells the length: 0xE9 gives 0xC3
// 0xA9. The caller has already limited the code to 0x10FFFF, so four bytes are enough.
void appendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

/// The length of a character reference's or predefined entity's text at `at` (just after the
/// '&') with its value appended to `out`; 0 when there is none, and the '&' stands as it is.
std::size_t reference(std::string_view text, std::size_t at, std::string& out) {
    const auto rest = text.substr(at);
    // The semicolon is part of each name, so "&lt" without one is not matched and stays as text.
    static constexpr std::pair<std::string_view, char> named[] = {
        {"lt;", '<'}, {"gt;", '>'}, {"amp;", '&'}, {"apos;", '\''}, {"quot;", '"'}};
    for (const auto& [name, value] : named) {
        if (rest.starts_with(name)) {
            out.push_back(value);
            return name.size();
        }
    }
    if (!rest.starts_with('#')) {
        return 0;
    }
    // Only a lower-case x marks a hexadecimal reference; with "#X41;" the X fails as a decimal
    // digit and the text stays as it is.
    const bool hex = rest.size() > 1 && rest[1] == 'x';
    std::size_t i = hex ? 2 : 1;
    std::uint32_t code = 0;
    const std::size_t digits = i;
    for (; i < rest.size() && rest[i] != ';'; ++i) {
        const char c = rest[i];
        std::uint32_t digit = 0;
        if (c >= '0' && c <= '9') {
            digit = std::uint32_t(c - '0');
        } else if (hex && c >= 'a' && c <= 'f') {
            digit = std::uint32_t(c - 'a' + 10);
        } else if (hex && c >= 'A' && c <= 'F') {
            digit = std::uint32_t(c - 'A' + 10);
        } else {
            return 0;
        }
        code = code * (hex ? 16 : 10) + digit;
        // Tested after each digit, so the code is at most 0x10FFFF before the next multiplication
        // and a long run of digits cannot overflow 32 bits.
        if (code > 0x10FFFF) {
            return 0;
        }
    }
    // Rejects a reference without digits, as in "&#;", and one whose semicolon never comes.
    if (i == digits || i >= rest.size()) {
        return 0;
    }
    appendUtf8(out, code);
    // The length includes the '#' and the semicolon: for "#65;" the loop stops at 3 and 4 is
    // returned.
    return i + 1;
}

/// Text as the document means it: references replaced, line ends made "\n", and in an
/// attribute every blank a space.
std::string_view decoded(std::string_view raw, bool attribute, std::string& scratch) {
    // Text with nothing to replace is returned as a view of the input, without a copy and with the
    // scratch string untouched.
    if (raw.find_first_of("&\r\t\n") == std::string_view::npos) {
        return raw;
    }
    scratch.clear();
    scratch.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '&') {
            if (const auto used = reference(raw, i + 1, scratch)) {
                // The loop's own increment steps over the '&'. For "&lt;" at 0, three characters
                // are used, i becomes 3, and the next round starts at 4.
                i += used;
            } else {
                scratch.push_back('&');
            }
        } else if (c == '\r') {
            // A carriage return and line feed pair gives one character, not two.
            if (i + 1 < raw.size() && raw[i + 1] == '\n') {
                ++i;
            }
            scratch.push_back(attribute ? ' ' : '\n');
        } else if (attribute && (c == '\t' || c == '\n')) {
            scratch.push_back(' ');
        } else {
            scratch.push_back(c);
        }
    }
    return scratch;
}

// The attributes of the tag being read, as undecoded views into the text. A value is decoded only
// when a handler asks for it, so attributes nobody looks up cost no decoding.
class TagAttributes final : public XmlAttributes {
public:
    std::vector<std::pair<std::string_view, std::string_view>> raw;
    /// Decoded values, one slot per attribute, for those whose raw text needs it.
    mutable std::vector<std::string> scratch;

    std::optional<std::string_view> find(std::string_view name) const override {
        // Grown once per tag, before any value of it is handed out: growing later would move
        // the texts that earlier answers point into.
        if (scratch.size() < raw.size()) {
            // The slots are kept from tag to tag and overwritten by later lookups, so an answer
            // must be used before the start event returns.
            scratch.resize(raw.size());
        }
        for (std::size_t i = 0; i < raw.size(); ++i) {
            // The first match wins when a tag repeats an attribute name.
            if (raw[i].first == name) {
                return decoded(raw[i].second, true, scratch[i]);
            }
        }
        return std::nullopt;
    }
};

// Holds the state of one walk. The position only moves forward, and the input text must outlive
// the reader because the open names point into it.
class Reader {
public:
    Reader(std::string_view text, XmlHandler& handler) : text_(text), handler_(handler) {}

    bool run() {
        while (at_ < text_.size()) {
            const auto lt = text_.find('<', at_);
            // Everything up to the next '<' is text, or the whole remainder when there is no
            // further markup.
            characters(text_.substr(at_, (lt == std::string_view::npos ? text_.size() : lt) - at_));
            if (lt == std::string_view::npos) {
                break;
            }
            at_ = lt;
            if (!markup()) {
                return false;
            }
        }
        // Reaching the end is not enough: an element still open means the document was cut short,
        // and one without any element was no document.
        return open_.empty() && sawElement_;
    }

private:
    void characters(std::string_view raw) {
        // Text outside every element belongs to no element: the document has none of it.
        if (open_.empty() || raw.empty() || blankOnly(raw)) {
            return;
        }
        handler_.characters(decoded(raw, false, scratch_));
    }

    /// Skips to just past `end`; false when the text ends first.
    bool skipPast(std::string_view end) {
        const auto found = text_.find(end, at_);
        if (found == std::string_view::npos) {
            return false;
        }
        at_ = found + end.size();
        return true;
    }

    // Called with the position on a '<'. The longer prefixes are tested first, since comments and
    // CDATA sections also begin with "<!" and would otherwise be read as declarations.
    bool markup() {
        const auto rest = text_.substr(at_);
        if (rest.starts_with("<!--")) {
            // Moves past the opening first, so that in "<!-->" the opening dashes are not taken
            // for the closing ones.
            at_ += 4;
            return skipPast("-->");
        }
        if (rest.starts_with("<![CDATA[")) {
            const auto start = at_ + 9;
            const auto end = text_.find("]]>", start);
            if (end == std::string_view::npos) {
                return false;
            }
            // Character data keeps its blanks, though its line ends are made "\n".
            const auto raw = text_.substr(start, end - start);
            // References are not replaced in CDATA, where "&amp;" means those five characters, so
            // the general decoding cannot be used here.
            if (raw.find('\r') == std::string_view::npos) {
                handler_.characters(raw);
            } else {
                scratch_.clear();
                for (std::size_t i = 0; i < raw.size(); ++i) {
                    if (raw[i] == '\r') {
                        if (i + 1 < raw.size() && raw[i + 1] == '\n') {
                            ++i;
                        }
                        scratch_.push_back('\n');
                    } else {
                        scratch_.push_back(raw[i]);
                    }
                }
                handler_.characters(scratch_);
            }
            at_ = end + 3;
            return true;
        }
        if (rest.starts_with("<?")) {
            at_ += 2;
            return skipPast("?>");
        }
        if (rest.starts_with("<!")) {
            return doctype();
        }
        if (rest.starts_with("</")) {
            return endTag();
        }
        return startTag();
    }

    /// A declaration such as the document type, with its bracketed internal subset, read past
    /// and never used.
    bool doctype() {
        at_ += 2;
        int brackets = 0;
        char quote = 0;
        for (; at_ < text_.size(); ++at_) {
            const char c = text_[at_];
            // Inside quotes, brackets and '>' have no meaning. In <!DOCTYPE a [<!ENTITY b "x>y">]>
            // the first '>' is quoted, the second is within the brackets, and the third ends the
            // declaration.
            if (quote != 0) {
                quote = c == quote ? 0 : quote;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '[') {
                ++brackets;
            } else if (c == ']') {
                --brackets;
            } else if (c == '>' && brackets <= 0) {
                ++at_;
                return true;
            }
        }
        return false;
    }

    // Stops on the delimiter without consuming it and keeps any namespace prefix. The result can
    // be empty, which callers must treat as a fault.
    std::string_view name() {
        const auto start = at_;
        while (at_ < text_.size() && !isBlank(text_[at_]) && text_[at_] != '/' &&
               text_[at_] != '>' && text_[at_] != '=') {
            ++at_;
        }
        return text_.substr(start, at_ - start);
    }

    void blanks() {
        while (at_ < text_.size() && isBlank(text_[at_])) {
            ++at_;
        }
    }

    bool startTag() {
        ++at_;
        const auto element = name();
        if (element.empty()) {
            return false;
        }
        attributes_.raw.clear();
        // A tag broken off still opened its element, with the attributes read whole.
        const auto broken = [&] {
            // The depth limit holds for a broken tag too. Its name is not pushed and gets no end
            // event, because the false result stops the walk.
            if (open_.size() < maxXmlDepth) {
                handler_.start(element, attributes_);
            }
            return false;
        };
        for (;;) {
            blanks();
            if (at_ >= text_.size()) {
                return broken();
            }
            const char c = text_[at_];
            if (c == '>' || c == '/') {
                break;
            }
            const auto attribute = name();
            blanks();
            if (attribute.empty() || at_ >= text_.size() || text_[at_] != '=') {
                return broken();
            }
            ++at_;
            blanks();
            if (at_ >= text_.size() || (text_[at_] != '"' && text_[at_] != '\'')) {
                return broken();
            }
            const char quote = text_[at_++];
            // Only the same kind of quote closes the value, so the other kind may appear inside
            // it.
            const auto end = text_.find(quote, at_);
            if (end == std::string_view::npos) {
                return broken();
            }
            attributes_.raw.emplace_back(attribute, text_.substr(at_, end - at_));
            at_ = end + 1;
        }
        const bool empty = text_[at_] == '/';
        if (empty && (at_ + 1 >= text_.size() || text_[at_ + 1] != '>')) {
            return broken();
        }
        at_ += empty ? 2 : 1;
        // With 256 elements open, the next one ends the walk before its start event is sent, even
        // if it is an empty element.
        if (open_.size() >= maxXmlDepth) {
            return false;
        }
        sawElement_ = true;
        handler_.start(element, attributes_);
        if (empty) {
            // An element closed in its own tag gets both events at once and never enters the
            // stack, so handlers see the same pairing as for separate tags.
            handler_.end(element);
        } else {
            open_.push_back(element);
        }
        return true;
    }

    bool endTag() {
        at_ += 2;
        const auto element = name();
        blanks();
        // An end tag must name the innermost open element exactly; a stray or crossed tag is a
        // fault and sends no event.
        if (at_ >= text_.size() || text_[at_] != '>' || open_.empty() || open_.back() != element) {
            return false;
        }
        ++at_;
        open_.pop_back();
        handler_.end(element);
        return true;
    }

    std::string_view text_;
    XmlHandler& handler_;
    std::size_t at_ = 0;
    std::vector<std::string_view> open_;
    TagAttributes attributes_;
    // Shared by plain text and CDATA and overwritten by the next run that needs changes, so text
    // events are valid only during the call.
    std::string scratch_;
    bool sawElement_ = false;
};

} // namespace

bool streamsAsUtf8(std::span<const std::uint8_t> data) {
    // UTF-16 and UTF-32 texts, with or without a byte-order mark, start with a zero byte or a
    // mark; a declared encoding other than UTF-8 needs converting first.
    if (data.size() >= 2 && (data[0] == 0 || data[1] == 0 || (data[0] == 0xFE && data[1] == 0xFF) ||
                             (data[0] == 0xFF && data[1] == 0xFE))) {
        return false;
    }
    std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    if (!text.starts_with("<?xml")) {
        return true;
    }
    const auto close = text.find("?>");
    // A declaration that never closes is cut to nothing, so no encoding is found in it and the
    // text is streamed.
    const auto declaration = text.substr(0, close == std::string_view::npos ? 0 : close);
    const auto at = declaration.find("encoding");
    if (at == std::string_view::npos) {
        return true;
    }
    auto value = declaration.substr(at + 8);
    const auto quote = value.find_first_of("\"'");
    if (quote == std::string_view::npos) {
        return true;
    }
    value.remove_prefix(quote + 1);
    value = value.substr(0, value.find_first_of("\"'"));
    std::string lower;
    for (const char c : value) {
        lower.push_back(c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c);
    }
    // Any other declared name, such as ISO-8859-1, sends the document to the tree reader.
    return lower == "utf-8" || lower == "utf8";
}

bool streamXml(std::span<const std::uint8_t> data, XmlHandler& handler) {
    std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    // A zero byte ends the text, as it ends a C string.
    text = text.substr(0, text.find('\0'));
    return Reader(text, handler).run();
}

} // namespace ostrakel::detail
