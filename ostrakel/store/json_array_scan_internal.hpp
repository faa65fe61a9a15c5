// The elements of a stored JSON array found one by one, so that a list file is read record by
// record and a truncated one gives back the records before the damage.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace ostrakel::detail {

/// Walks the top-level array of a JSON text without building it. Only the structure is
/// followed (strings, brackets, commas); each element's text is parsed by the caller, which
/// alone decides whether it is JSON. Linear in the text; nesting deeper than `maxDepth`
/// (counting the array itself) is a fault.
class ArrayElements {
public:
    enum class Step {
        element, ///< `next` gave the text of one more element
        end,     ///< the array closed, followed by nothing but white space
        fault,   ///< the text is no complete JSON array from here on
    };

    ArrayElements(std::string_view text, std::size_t maxDepth);

    /// The text opens an array (after an optional byte-order mark and white space).
    bool isArray() const { return array_; }

    /// The next element's text, without the white space around it.
    Step next(std::string_view& element);

private:
    void skipBlanks();
    /// Moves past one string whose opening quote is at the cursor; false at the end of text.
    bool skipString();

    /// What the next call of `next` gives once no element is left.
    enum class State { open, ended, faulted };

    Step fault();

    std::string_view text_;
    std::size_t maxDepth_;
    std::size_t at_ = 0;
    bool array_ = false;
    State state_ = State::open;
    std::size_t count_ = 0;
    std::vector<char> closers_;
};

} // namespace ostrakel::detail
