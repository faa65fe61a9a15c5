// What the JSON file store keeps of a load for its saves, the canonical form it compares and
// writes, and the bytes of a save.
#pragma once

#include "ostrakel/store/record_text.hpp"
#include "ostrakel/store/stored_spans_internal.hpp"
#include "ostrakel/util/sha256.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ostrakel::detail {

/// How a stored list element differs from the canonical form of its decoded record.
struct StoredDifference {
    /// The digest of the canonical form of the decoded record: what this build made of it. A
    /// record whose form has the same digest at a save is unchanged.
    Sha256Digest encoding{};
    /// The compact text of the element as read (members this build does not know, another
    /// spelling); an unchanged record goes back as this.
    std::string raw;
    /// The members of `raw` that the decoded record lacks: those this build does not know.
    std::vector<std::string> unknownKeys;
};

/// One stored element of a list file as the load found it, or as a save settled it.
struct StoredElement {
    /// Null when the element is its record's canonical form (or while it waits).
    std::unique_ptr<StoredDifference> difference;
    /// Where the element's text lies in what the load read (a file is at most 256 MB): the
    /// element's place in the file, and its text while it waits.
    std::uint32_t at = 0;
    std::uint32_t length = 0;
    /// Not compared yet: `difference` waits for the first save that needs it.
    bool pending = false;
    /// Settled by a save for its id: no other element of the id is looked at again.
    bool settled = false;
    /// Settled: no element of the id has a stored form to lend.
    bool none = false;
};

/// An element waiting to be compared, by a digest of its lower-cased id: the id itself lies in
/// its stored text, so a list of a million records does not hold every id once more. Two ids
/// of one digest are told apart by reading the text.
struct WaitingElement {
    std::uint64_t idDigest = 0;
    std::uint32_t at = 0;
    std::uint32_t length = 0;
};

/// The digest `WaitingElement` files a lower-cased id under.
std::uint64_t idDigest(std::string_view id) noexcept;

/// What the last successful load of one file found.
struct Loaded {
    /// List files, by lower-cased id: the first element of each id compared at the load, and
    /// the outcome of every id a save settled.
    std::unordered_map<std::string, StoredElement> elements;
    /// List files: the elements whose comparison waits, ordered by `idDigest` and, within one
    /// digest, in file order. Once a save settles an id its entry in `elements` holds.
    std::vector<WaitingElement> waiting;
    /// List files: the file the waiting elements were read from, while it holds what was read.
    std::unique_ptr<StoredSpans> spans;
    /// List files: the bytes the waiting elements were read from, kept only when `spans` could
    /// not be opened; empty when none waits.
    std::string text;

    /// The stored text of a waiting element, valid until the next call; absent when the file it
    /// came from changed since the load.
    std::optional<std::string_view> storedText(std::uint32_t at, std::uint32_t length);
    /// Orders `waiting` for lookups, once the load has found every element.
    void finishWaiting();
    /// Decodes a stored element and encodes its record again, as the load would have.
    void (*reencode)(const nlohmann::json&, nlohmann::json&) = nullptr;
    /// List files: the elements that could not be used, in file order.
    std::vector<nlohmann::json> held;
    /// Single-record files: the stored object and the canonical form of its decoded record.
    std::optional<nlohmann::json> objectRaw;
    std::optional<std::string> objectEncoding;
};

/// Compact JSON with every object's members sorted by key and "/" unescaped: the form in which
/// two values are compared, and the form in which the store writes files. Absent when the value
/// cannot be written (text that is not UTF-8).
std::optional<std::string> canonicalForm(const nlohmann::json& value);

/// `canonicalForm`, throwing `EncodingError` where it has no result.
std::string compactText(const nlohmann::json& value);

/// The "id" member lower-cased when the value is an object with a text "id"; else absent.
std::optional<std::string> recordID(const nlohmann::json& value);

/// Two elements of one array share a record id while unknown members are being carried.
struct DuplicateRecordIds {};

/// The bytes of a save: the encoded value with the stored members this build does not know and
/// the held elements merged in. The bytes are also the canonical form of the written value.
struct Encoded {
    std::string bytes;
    bool array = false;
    /// For an array, where each element's text lies in `bytes`: its canonical form.
    std::vector<std::pair<std::size_t, std::size_t>> elements;
};

/// One record's bytes. Throws `DuplicateRecordIds` and `EncodingError`. `own` is the load
/// state of the file being written, `lender` that of the other file named by the save; either
/// may be null.
Encoded retentionEncoded(nlohmann::json encoded, const Loaded* own, const Loaded* lender);
/// A list's bytes, its `count` records encoded one at a time by `encode`; settles the
/// comparison of the waiting elements of `own` that the bytes depend on. `sizeHint` is about
/// how long the bytes will be (the stored file's size), reserved at once. Throws
/// `EncodingError` and whatever `encode` throws.
Encoded retentionEncodedList(std::size_t count,
                             const std::function<void(std::size_t, nlohmann::json&)>& encode,
                             Loaded* own, std::size_t sizeHint = 0);

/// A list's records written as text without their trees, where their type can: `make(i,
/// parts)` gives record i's text, or nothing to have it encoded as a tree. `parts` keeps the
/// texts of shared parts from one save to the next.
struct ListText {
    std::function<std::optional<RecordText>(std::size_t, PartTexts&)> make;
    PartTexts* parts = nullptr;
};

/// The elements of a list's bytes, each handed to `element` as its canonical text, in order;
/// what `retentionEncodedList` frames as one array. Throws as that does. Records that `text`
/// makes are written alike, byte for byte.
void retentionStreamedList(std::size_t count,
                           const std::function<void(std::size_t, nlohmann::json&)>& encode,
                           Loaded* own, const std::function<void(std::string_view)>& element,
                           const ListText& text = {});

/// Compares a stored list element with what this build made of its record, as a save needs it:
/// where the two differ, `out` gets the digest of the encoding, the stored text and the stored
/// members the encoding lacks. False when either has no canonical form.
bool comparedWithStored(const nlohmann::json& stored, const nlohmann::json& encoded,
                        StoredElement& out);

/// Equal values with equal spellings: what `canonicalForm` writes alike. An integer and a
/// floating number never match, unlike nlohmann's own comparison.
bool sameJson(const nlohmann::json& a, const nlohmann::json& b);

} // namespace ostrakel::detail
