// A record's canonical text made without its whole tree, and the texts of its shared parts kept
// from one save to the next.
#pragma once

#include "ostrakel/util/cow.hpp"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace ostrakel {

/// A list element as the file store writes it: its canonical text (compact, members sorted by
/// key at every depth) and its record id lower-cased, absent when it has none.
struct RecordText {
    std::string text;
    std::optional<std::string> id;
};

/// The canonical texts of record parts held in shared storage (`CowOptional`), by that storage.
/// A copy of the part is kept with its text: while it is, a change of any other copy copies the
/// storage first, and the storage cannot be freed and reused for another value, so a text found
/// is always the text of the part's value now.
class PartTexts {
public:
    /// The text of `part`, which holds a value, made by `make` when not kept yet. What `make`
    /// throws goes to the caller, and nothing is kept then.
    template <class T>
    const std::string& text(const CowOptional<T>& part,
                            const std::function<std::string(const T&)>& make) {
        const void* key = &*part;
        if (const auto found = entries_.find(key); found != entries_.end()) {
            found->second.used = true;
            return found->second.text;
        }
        std::string made = make(*part);
        return keep(key, std::make_shared<const CowOptional<T>>(part), std::move(made));
    }

    /// Forgets the texts not asked for since the last sweep, and the copies they kept.
    void sweep();

    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::shared_ptr<const void> copy;
        std::string text;
        bool used = true;
    };

    const std::string& keep(const void* key, std::shared_ptr<const void> copy, std::string text);

    std::unordered_map<const void*, Entry> entries_;
};

} // namespace ostrakel
