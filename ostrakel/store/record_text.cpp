// A record's canonical text made without its whole tree, and the texts of its shared parts kept
// from one save to the next.
#include "ostrakel/store/record_text.hpp"

#include <utility>

namespace ostrakel {

const std::string& PartTexts::keep(const void* key, std::shared_ptr<const void> copy,
                                   std::string text) {
    return entries_.insert_or_assign(key, Entry{std::move(copy), std::move(text), true})
        .first->second.text;
}

void PartTexts::sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.used) {
            it->second.used = false;
            ++it;
        } else {
            it = entries_.erase(it);
        }
    }
}

} // namespace ostrakel
