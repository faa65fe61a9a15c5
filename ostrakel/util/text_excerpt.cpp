// Short excerpts of outside text for error descriptions.
#include "ostrakel/util/text_excerpt.hpp"

namespace ostrakel {

std::string excerpt(std::string_view text, std::size_t maxCharacters) {
    std::size_t characters = 0;
    std::size_t continuations = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Up to three continuation bytes belong to the character before; any other byte, valid
        // or not, starts a character, so invalid text is bounded too.
        const bool continuation = (static_cast<unsigned char>(text[i]) & 0xC0u) == 0x80u;
        if (continuation && characters > 0 && continuations < 3) {
            ++continuations;
            continue;
        }
        continuations = 0;
        if (characters == maxCharacters) {
            std::string cut(text.substr(0, i));
            cut += "\u2026";
            return cut;
        }
        ++characters;
    }
    return std::string(text);
}

} // namespace ostrakel
