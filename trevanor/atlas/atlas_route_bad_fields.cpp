// The route builder's record of number fields whose text is not a number.
#include "trevanor/atlas/atlas_route_bad_fields.hpp"

namespace trevanor {

// Keeps refused field texts by key and emits `changed` only when the stored content really
// differs, so repeated edits with the same text wake no listener. The pointer from `find` stays
// valid only until its entry is erased.
const std::string* AtlasRouteBadFields::find(std::string_view key) const {
    const auto found = raw_.find(key);
    return found == raw_.end() ? nullptr : &found->second;
}

void AtlasRouteBadFields::set(const std::string& key, std::string text) {
    const auto found = raw_.find(key);
    if (found != raw_.end() && found->second == text) {
        return;
    }
    raw_.insert_or_assign(key, std::move(text));
    emit changed();
}

void AtlasRouteBadFields::remove(std::string_view key) {
    const auto found = raw_.find(key);
    if (found == raw_.end()) {
        return;
    }
    raw_.erase(found);
    emit changed();
}

// Comparing the sizes gives one signal for the whole batch, and none when no key matched.
void AtlasRouteBadFields::removePrefix(std::string_view prefix) {
    const auto before = raw_.size();
    std::erase_if(raw_, [&](const auto& entry) { return entry.first.starts_with(prefix); });
    if (raw_.size() != before) {
        emit changed();
    }
}

} // namespace trevanor
