// The desktop wording of a few screens: pointer instructions, plainer cave sentences and the
// texts of desktop-only screens, in the six languages, and the rewording of planner texts.
#include "ostrakel/text/platform_wording.hpp"

#include "ostrakel/text/i18n.hpp"
#include <algorithm>

namespace ostrakel::PlatformWording {

namespace {

const VizuKeyedTable& wording() {
    static const VizuKeyedTable built = VizuKeyedTable::fromData(detail::document());
    return built;
}

// ---- Rewording: a template with markers read as a pattern -------------------------------

struct Token {
    enum class Kind { literal, shortest, restOfLine };
    Kind kind;
    std::string literal;
    std::size_t argument = 0;
};

constexpr char markerOpen = '\x01';
constexpr char markerClose = '\x02';

/// The template as literals and groups; groups of the argument whose marker ends the template
/// take the rest of the line, the others as little as they can.
std::vector<Token> tokenize(std::string_view templ, std::size_t argumentCount) {
    std::vector<Token> tokens;
    const auto addLiteral = [&tokens](std::string_view piece) {
        if (tokens.empty() || tokens.back().kind != Token::Kind::literal) {
            tokens.push_back({Token::Kind::literal, {}, 0});
        }
        tokens.back().literal += piece;
    };
    std::size_t i = 0;
    while (i < templ.size()) {
        if (templ[i] == markerOpen) {
            std::size_t j = i + 1;
            std::size_t n = 0;
            while (j < templ.size() && j - i <= 6 && templ[j] >= '0' && templ[j] <= '9') {
                n = n * 10 + static_cast<std::size_t>(templ[j] - '0');
                ++j;
            }
            if (j > i + 1 && j < templ.size() && templ[j] == markerClose && n < argumentCount) {
                tokens.push_back({Token::Kind::shortest, {}, n});
                i = j + 1;
                continue;
            }
        }
        addLiteral(templ.substr(i, 1));
        ++i;
    }
    if (!tokens.empty() && tokens.back().kind != Token::Kind::literal) {
        const std::size_t last = tokens.back().argument;
        for (auto& token : tokens) {
            if (token.kind == Token::Kind::shortest && token.argument == last) {
                token.kind = Token::Kind::restOfLine;
            }
        }
    }
    return tokens;
}

/// Length of the line terminator at `p`, 0 when there is none. A shortest group stays within
/// one line in every sense of the word; a rest-of-line group stops at a line feed only.
std::size_t lineTerminatorAt(std::string_view s, std::size_t p) {
    const auto byte = [&s](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    if (byte(p) >= 0x0A && byte(p) <= 0x0D) {
        return 1;
    }
    if (byte(p) == 0xC2 && p + 1 < s.size() && byte(p + 1) == 0x85) {
        return 2;
    }
    if (byte(p) == 0xE2 && p + 2 < s.size() && byte(p + 1) == 0x80 &&
        (byte(p + 2) == 0xA8 || byte(p + 2) == 0xA9)) {
        return 3;
    }
    return 0;
}

std::size_t nextCodePoint(std::string_view s, std::size_t p) {
    ++p;
    while (p < s.size() && (static_cast<unsigned char>(s[p]) & 0xC0) == 0x80) {
        ++p;
    }
    return p;
}

std::size_t previousCodePoint(std::string_view s, std::size_t p) {
    --p;
    while (p > 0 && (static_cast<unsigned char>(s[p]) & 0xC0) == 0x80) {
        --p;
    }
    return p;
}

class Matcher {
public:
    Matcher(std::string_view text, const std::vector<Token>& tokens)
        : text_(text), tokens_(tokens), spans_(tokens.size()) {}

    /// Matches the whole pattern at `start`; on success `end` is where the match stops.
    bool matchAt(std::size_t start, std::size_t& end) { return match(0, start, end); }
    bool exhausted() const { return budget_ == 0; }

    /// What each argument's first group captured in the last match; "" for an argument
    /// without a group.
    std::vector<std::string> captures(std::size_t argumentCount) const {
        std::vector<std::string> args(argumentCount);
        std::vector<bool> taken(argumentCount, false);
        for (std::size_t i = 0; i < tokens_.size(); ++i) {
            const Token& token = tokens_[i];
            if (token.kind != Token::Kind::literal && !taken[token.argument]) {
                args[token.argument] =
                    std::string(text_.substr(spans_[i].first, spans_[i].second - spans_[i].first));
                taken[token.argument] = true;
            }
        }
        return args;
    }

private:
    // Enough for any sentence a planner writes; a text that needs more is left as it is.
    static constexpr std::size_t maxSteps = 1'000'000;

    bool match(std::size_t ti, std::size_t pos, std::size_t& end) {
        if (budget_ == 0) {
            return false;
        }
        --budget_;
        if (ti == tokens_.size()) {
            end = pos;
            return true;
        }
        const Token& token = tokens_[ti];
        switch (token.kind) {
        case Token::Kind::literal:
            return text_.substr(pos).starts_with(token.literal) &&
                   match(ti + 1, pos + token.literal.size(), end);
        case Token::Kind::shortest:
            return matchShortest(ti, pos, end);
        case Token::Kind::restOfLine:
            return matchRestOfLine(ti, pos, end);
        }
        return false;
    }

    bool matchShortest(std::size_t ti, std::size_t pos, std::size_t& end) {
        const std::size_t lineEnd = lineEndFrom(pos);
        if (lineEnd == pos) {
            return false;
        }
        const bool literalNext =
            ti + 1 < tokens_.size() && tokens_[ti + 1].kind == Token::Kind::literal;
        std::size_t stop = nextCodePoint(text_, pos);
        while (stop <= lineEnd) {
            if (literalNext) {
                // Only where the following literal starts can the match go on.
                stop = findLiteral(ti + 1, stop);
                if (stop == std::string_view::npos || stop > lineEnd) {
                    return false;
                }
            }
            spans_[ti] = {pos, stop};
            if (match(ti + 1, stop, end)) {
                return true;
            }
            if (budget_ == 0 || stop >= text_.size()) {
                return false;
            }
            stop = nextCodePoint(text_, stop);
        }
        return false;
    }

    bool matchRestOfLine(std::size_t ti, std::size_t pos, std::size_t& end) {
        std::size_t stop = text_.find('\n', pos);
        if (stop == std::string_view::npos) {
            stop = text_.size();
        }
        while (stop > pos) {
            spans_[ti] = {pos, stop};
            if (match(ti + 1, stop, end)) {
                return true;
            }
            if (budget_ == 0) {
                return false;
            }
            stop = previousCodePoint(text_, stop);
        }
        return false;
    }

    /// Where the line holding `pos` ends. Start positions only grow, so remembering the last
    /// answer keeps the scans linear over the whole text.
    std::size_t lineEndFrom(std::size_t pos) {
        if (pos < lineFrom_ || pos > lineEnd_) {
            std::size_t p = pos;
            while (p < text_.size() && lineTerminatorAt(text_, p) == 0) {
                p = nextCodePoint(text_, p);
            }
            lineFrom_ = pos;
            lineEnd_ = p;
        }
        return lineEnd_;
    }

    /// The first occurrence of literal token `ti` at or after `from`, remembered per token for
    /// the same reason.
    std::size_t findLiteral(std::size_t ti, std::size_t from) {
        Found& found = found_[ti];
        if (!found.valid || from < found.from ||
            (found.at != std::string_view::npos && from > found.at)) {
            found = {true, from, text_.find(tokens_[ti].literal, from)};
        }
        return found.at;
    }

    struct Found {
        bool valid = false;
        std::size_t from = 0;
        std::size_t at = 0;
    };

    std::string_view text_;
    const std::vector<Token>& tokens_;
    std::vector<std::pair<std::size_t, std::size_t>> spans_;
    std::vector<Found> found_ = std::vector<Found>(tokens_.size());
    std::size_t lineFrom_ = 1;
    std::size_t lineEnd_ = 0;
    std::size_t budget_ = maxSteps;
};

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    if (from.empty()) {
        return;
    }
    std::size_t at = text.find(from);
    while (at != std::string::npos) {
        text.replace(at, from.size(), to);
        at = text.find(from, at + to.size());
    }
}

std::string renderCatalog(std::string_view language, int id, std::size_t argumentCount) {
    std::vector<TextArg> markers;
    markers.reserve(argumentCount);
    for (std::size_t n = 0; n < argumentCount; ++n) {
        markers.emplace_back(detail::marker(n));
    }
    return I18n::render(language, id, markers);
}

} // namespace

namespace detail {

std::string marker(std::size_t n) {
    return markerOpen + std::to_string(n) + markerClose;
}

std::string reword(std::string_view text, std::string_view templ, std::size_t argumentCount,
                   std::string_view key, std::string_view language) {
    const std::vector<Token> tokens = tokenize(templ, argumentCount);
    const bool hasShortest = std::any_of(tokens.begin(), tokens.end(), [](const Token& t) {
        return t.kind == Token::Kind::shortest;
    });
    if (!hasShortest) {
        return std::string(text);
    }
    Matcher matcher(text, tokens);
    std::string out;
    std::size_t copied = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = start;
        if (matcher.matchAt(start, end)) {
            out.append(text.substr(copied, start - copied));
            const auto captured = matcher.captures(argumentCount);
            const std::vector<TextArg> args(captured.begin(), captured.end());
            out += wording().text.renderIn(language, key, TextArgs(args));
            copied = start = end;
            continue;
        }
        if (matcher.exhausted()) {
            return std::string(text);
        }
        start = nextCodePoint(text, start);
    }
    out.append(text.substr(copied));
    return out;
}

} // namespace detail

const VizuKeyedTable& table() {
    return wording();
}

const std::vector<std::string>& keys() {
    return wording().keys;
}

std::string textInArgs(std::string_view language, std::string_view key, TextArgs args) {
    return wording().text.renderIn(language, key, args);
}

std::string textArgs(std::string_view key, TextArgs args) {
    return textInArgs(I18n::language(), key, args);
}

bool hasMac(std::string_view key) {
    const auto& byLanguage = wording().text.table();
    const auto russian = byLanguage.find("ru");
    return russian != byLanguage.end() && russian->second.contains("MAC_" + std::string(key));
}

std::string macCoach(int step) {
    switch (step) {
    case 0:
        return text("MAC_COACH1");
    case 1:
        return text("MAC_COACH2");
    default:
        return I18n::text(coachLastStepText);
    }
}

std::string redFrom(std::string_view distance, const std::optional<std::string>& rule) {
    if (rule) {
        return text("V_RED", distance, *rule);
    }
    return text("V_RED_RB", distance);
}

std::string display(std::string_view input, const VizuAtlasText& routeKinds) {
    const std::string language = I18n::language();
    std::string out = detail::reword(input, renderCatalog(language, redRockBottomText, 1), 1,
                                     "V_RED_RB", language);
    out = detail::reword(out, renderCatalog(language, redRuleText, 2), 2, "V_RED", language);
    out = detail::reword(out, renderCatalog(language, addStageText, 2), 2, "FIX_STAGE", language);

    const TextArg gasForTwo[] = {TextArg(routeKinds.renderIn(language, "LIMIT_RB"))};
    replaceAll(out, routeKinds.renderIn(language, "LIMIT_LINE", TextArgs(gasForTwo)),
               textIn(language, "LIMIT_BY_RB"));
    const TextArg ruleMarker[] = {TextArg(detail::marker(0))};
    const TextArg byRule[] = {
        TextArg(routeKinds.renderIn(language, "LIMIT_RULE", TextArgs(ruleMarker)))};
    out = detail::reword(out, routeKinds.renderIn(language, "LIMIT_LINE", TextArgs(byRule)), 1,
                         "LIMIT_BY_RULE", language);

    if (!language.starts_with("en")) {
        replaceAll(out, " (rock bottom)", "");
        replaceAll(out, "\uFF08rock bottom\uFF09", "");
    }
    return out;
}

} // namespace ostrakel::PlatformWording
