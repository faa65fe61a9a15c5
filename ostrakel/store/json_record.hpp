// Stored records whose typed form is not built yet, carried as the JSON objects they are.
#pragma once

#include "ostrakel/util/any_json.hpp"

#include <nlohmann/json_fwd.hpp>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace ostrakel {

/// One element of a synced record list. Reading requires an object with a non-empty text "id";
/// anything else is refused (the store then holds the element aside in its file). Written back
/// exactly as held.
///
/// The object is kept packed (its "id" apart, the rest as MessagePack), a fraction of its tree's
/// size: a data folder holds hundreds of thousands of these. `value()` unpacks a copy; a change
/// goes through `setValue` or `update`.
class JsonRecord {
public:
    /// The null value, as a default record always was.
    JsonRecord() = default;
    /// Throws `EncodingError` for nesting deeper than `kMaxJsonNesting`. A number that is not
    /// finite is held; writing the record then fails.
    explicit JsonRecord(const AnyJSON& value);

    /// The held value, unpacked: always an object with a non-empty text "id" when read by the
    /// store. A copy: changing it changes nothing here.
    AnyJSON value() const;
    /// Replaces the held value; throws `EncodingError` as the constructor does, and then keeps
    /// the old one.
    void setValue(const AnyJSON& value);
    /// Changes the held value through `change`, which gets an unpacked copy; when `change`
    /// throws, the record stays as it was.
    template <class Change> void update(Change&& change) {
        AnyJSON changed = value();
        std::forward<Change>(change)(changed);
        setValue(changed);
    }

    /// The held value in nlohmann's form, as the store writes it. Throws `EncodingError` when
    /// it holds a number that is not finite.
    nlohmann::json json() const;
    /// Holds `stored` as it is read from a file: numbers as `AnyJSON` reads them. Throws
    /// `DecodingError` for a value `AnyJSON` cannot read.
    static JsonRecord fromJson(const nlohmann::json& stored);

    /// The "id" text as stored; empty when there is none.
    std::string id() const { return std::string(idText()); }
    /// The id lower-cased: records, held elements and sync keys are matched on this form.
    std::string matchId() const;

    /// The same value as `AnyJSON` compares them.
    friend bool operator==(const JsonRecord& a, const JsonRecord& b);

private:
    std::string_view idText() const;
    /// The MessagePack part, unpacked; not for an empty record.
    nlohmann::json held() const;

    /// Empty for null. Else a form byte: 'i' for an object with a text "id" (then the id's
    /// length as a base-128 number, the id, and the object without it), or 'v' (the whole
    /// value), upper-case when a number in it is not finite; then MessagePack.
    std::string packed_;
};

/// Sorts `records` stably by `keyOf(record)` ordered by `before`, each key computed once:
/// unpacking two records for every comparison would cost a long list dearly.
template <class KeyOf, class Before>
void stableSortByKey(std::vector<JsonRecord>& records, KeyOf&& keyOf, Before&& before) {
    using Key = std::decay_t<std::invoke_result_t<KeyOf&, const JsonRecord&>>;
    std::vector<std::pair<Key, std::size_t>> keys;
    keys.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        keys.emplace_back(keyOf(records[i]), i);
    }
    std::stable_sort(keys.begin(), keys.end(),
                     [&before](const auto& a, const auto& b) { return before(a.first, b.first); });
    std::vector<JsonRecord> sorted;
    sorted.reserve(records.size());
    for (const auto& key : keys) {
        sorted.push_back(std::move(records[key.second]));
    }
    records = std::move(sorted);
}

/// A single-record file kept as its JSON object; reading requires an object.
struct JsonObjectRecord {
    AnyJSON value = AnyJSON::Object{};

    friend bool operator==(const JsonObjectRecord&, const JsonObjectRecord&) = default;
};

/// The key of one synced record: the collection, "/" and the record's id lower-cased.
std::string syncKey(std::string_view collection, std::string_view id);

} // namespace ostrakel
