// The elements of a stored JSON array found one by one, so that a list file is read record by
// record and a truncated one gives back the records before the damage.
#include "ostrakel/store/json_array_scan_internal.hpp"

#include <array>

namespace ostrakel::detail {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

/// What a byte is to the walk; most bytes of a list (digits, letters, blanks, colons) are
/// nothing to it and are passed in one tight loop.
enum class Byte : unsigned char { plain, quote, open, close, comma };

constexpr std::array<Byte, 256> byteKinds() {
    std::array<Byte, 256> kinds{};
    kinds['"'] = Byte::quote;
    kinds['['] = Byte::open;
    kinds['{'] = Byte::open;
    kinds[']'] = Byte::close;
    kinds['}'] = Byte::close;
    kinds[','] = Byte::comma;
    return kinds;
}

constexpr std::array<Byte, 256> byteKindTable = byteKinds();

Byte kindOf(char c) {
    return byteKindTable[static_cast<unsigned char>(c)];
}

} // namespace

ArrayElements::ArrayElements(std::string_view text, std::size_t maxDepth)
    : text_(text), maxDepth_(maxDepth) {
    // The JSON reader takes a leading byte-order mark; so does this walk.
    if (text_.starts_with("\xEF\xBB\xBF")) {
        at_ = 3;
    }
    skipBlanks();
    array_ = at_ < text_.size() && text_[at_] == '[' && maxDepth_ >= 1;
    if (array_) {
        ++at_;
    } else {
        state_ = State::faulted;
    }
}

void ArrayElements::skipBlanks() {
    while (at_ < text_.size() && isBlank(text_[at_])) {
        ++at_;
    }
}

bool ArrayElements::skipString() {
    // A quote ends the string unless an odd run of backslashes escapes it: each backslash
    // escapes the character after it, whatever that is (the parser judges it).
    const std::size_t opening = at_;
    for (std::size_t from = at_ + 1;;) {
        const std::size_t quote = text_.find('"', from);
        if (quote == std::string_view::npos) {
            at_ = text_.size();
            return false;
        }
        std::size_t backslashes = 0;
        while (quote - backslashes > opening + 1 && text_[quote - backslashes - 1] == '\\') {
            ++backslashes;
        }
        if (backslashes % 2 == 0) {
            at_ = quote + 1;
            return true;
        }
        from = quote + 1;
    }
}

ArrayElements::Step ArrayElements::fault() {
    state_ = State::faulted;
    return Step::fault;
}

ArrayElements::Step ArrayElements::next(std::string_view& element) {
    switch (state_) {
    case State::ended:
        return Step::end;
    case State::faulted:
        return Step::fault;
    case State::open:
        break;
    }
    skipBlanks();
    if (at_ >= text_.size()) {
        return fault();
    }
    if (text_[at_] == ']') {
        if (count_ > 0) {
            return fault(); // "[1,]": the comma promised one more element
        }
        ++at_;
        skipBlanks();
        if (at_ != text_.size()) {
            return fault();
        }
        state_ = State::ended;
        return Step::end;
    }
    const std::size_t start = at_;
    closers_.clear();
    for (;;) {
        while (at_ < text_.size() && kindOf(text_[at_]) == Byte::plain) {
            ++at_;
        }
        if (at_ >= text_.size()) {
            return fault();
        }
        const char c = text_[at_];
        const Byte kind = kindOf(c);
        if (kind == Byte::quote) {
            if (!skipString()) {
                return fault();
            }
            continue;
        }
        if (kind == Byte::open) {
            // The array itself is one level.
            if (closers_.size() + 1 >= maxDepth_) {
                return fault();
            }
            closers_.push_back(c == '[' ? ']' : '}');
        } else if (kind == Byte::close) {
            if (closers_.empty()) {
                if (c == '}') {
                    return fault();
                }
                break; // the array's own end
            }
            if (closers_.back() != c) {
                return fault();
            }
            closers_.pop_back();
        } else if (closers_.empty()) {
            break; // the comma after the element
        }
        ++at_;
    }
    std::size_t end = at_;
    while (end > start && isBlank(text_[end - 1])) {
        --end;
    }
    if (end == start) {
        return fault(); // "[,1]" or "[1,,2]"
    }
    element = text_.substr(start, end - start);
    ++count_;
    const bool closing = text_[at_] == ']';
    ++at_;
    if (closing) {
        // The element is whole either way; what follows the array decides the next step.
        skipBlanks();
        state_ = at_ == text_.size() ? State::ended : State::faulted;
    }
    return Step::element;
}

} // namespace ostrakel::detail
