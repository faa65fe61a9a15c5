// The elements of a stored JSON array found one by one, so that a list file is read record by
// record and a truncated one gives back the records before the damage.
#include "ostrakel/store/json_array_scan_internal.hpp"

namespace ostrakel::detail {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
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
    for (++at_; at_ < text_.size(); ++at_) {
        const char c = text_[at_];
        if (c == '\\') {
            ++at_; // the escaped character, whatever it is; the parser judges it
        } else if (c == '"') {
            ++at_;
            return true;
        }
    }
    return false;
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
        if (at_ >= text_.size()) {
            return fault();
        }
        const char c = text_[at_];
        if (c == '"') {
            if (!skipString()) {
                return fault();
            }
            continue;
        }
        if (c == '[' || c == '{') {
            // The array itself is one level.
            if (closers_.size() + 1 >= maxDepth_) {
                return fault();
            }
            closers_.push_back(c == '[' ? ']' : '}');
        } else if (c == ']' || c == '}') {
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
        } else if (c == ',' && closers_.empty()) {
            break;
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
