// The fields and private steps of the JSON file store, shared by its source files.
#pragma once

#include "ostrakel/store/json_file_store.hpp"
#include "ostrakel/store/store_files_internal.hpp"
#include "ostrakel/text/text_arg.hpp"
#include "ostrakel/util/sha256.hpp"

#include <nlohmann/json.hpp>

#include <map>
#include <mutex>
#include <unordered_map>

namespace ostrakel {

namespace detail {

/// The last good copy of a file in "safety-copies": its name followed by this.
inline constexpr std::string_view lastGoodSuffix = ".lastgood";
/// The other copies: the file's name, one of these, a time stamp and perhaps "-n".
inline constexpr std::string_view unreadableMarker = ".unreadable-";
inline constexpr std::string_view beforeEmptyMarker = ".before-empty-";

/// One stored element of a list file as the load found it.
struct StoredElement {
    /// The digest of the canonical form of the decoded record: what this build made of it. A
    /// record whose form has the same digest at a save is unchanged.
    Sha256Digest encoding{};
    /// The compact text of the element as read, only where it differs from that form (members
    /// this build does not know, another spelling); an unchanged record goes back as this.
    /// Empty otherwise, so that memory holds no second copy of the list.
    std::string raw;
    /// The members of `raw` that the decoded record lacks: those this build does not know.
    std::vector<std::string> unknownKeys;
    /// Not compared yet: the fields above wait for the first save that needs them, and the
    /// element's text is `length` bytes at `at` in `Loaded::text`.
    bool pending = false;
    std::size_t at = 0;
    std::size_t length = 0;
};

/// What the last successful load of one file found.
struct Loaded {
    /// List files, by lower-cased id, for the first element of each id that decoded and whose
    /// record has a canonical form (or that waits to be compared).
    std::unordered_map<std::string, StoredElement> elements;
    /// Later elements of an id whose first element waits: one of them lends its stored form
    /// when that one turns out to have none. In file order.
    std::unordered_map<std::string, std::vector<StoredElement>> laterOfId;
    /// List files: the bytes the waiting elements were read from; empty when none waits.
    std::string text;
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
/// comparison of the waiting elements of `own` that the bytes depend on. Throws
/// `EncodingError` and whatever `encode` throws.
Encoded retentionEncodedList(std::size_t count,
                             const std::function<void(std::size_t, nlohmann::json&)>& encode,
                             Loaded* own);

/// Compares a stored list element with what this build made of its record, as a save needs it:
/// where the two differ, `out` gets the digest of the encoding, the stored text and the stored
/// members the encoding lacks. False when either has no canonical form.
bool comparedWithStored(const nlohmann::json& stored, const nlohmann::json& encoded,
                        StoredElement& out);

/// Equal values with equal spellings: what `canonicalForm` writes alike. An integer and a
/// floating number never match, unlike nlohmann's own comparison.
bool sameJson(const nlohmann::json& a, const nlohmann::json& b);

} // namespace detail

struct JSONFileStore::State {
    std::filesystem::path directory;
    Clock clock;
    NameSet syncedLists;
    Access access = Access::readWrite;
    mutable std::mutex lock;

    std::vector<std::string> issues;
    NameSet incomplete;
    NameSet blocked;
    NameSet unloadable;
    std::map<std::string, std::string, std::less<>> fallbacks;
    NameSet goodOnDisk;
    NameSet nonEmptyOnDisk;
    std::map<std::string, detail::Loaded, std::less<>> loaded;
    NameSet deletionUncertain;
    /// Files written completely by this store object (a real write, or identical bytes found on
    /// disk): only these may lose their deletion-uncertain mark.
    NameSet savedCompletely;
    std::map<std::string, LoadReport, std::less<>> reports;
    std::function<void(std::uintmax_t)> readProgress;
    /// How far the load under way has told `readProgress`; it is only told more.
    std::uintmax_t progressTold = 0;

    bool writable() const { return access == Access::readWrite; }

    std::filesystem::path copies() const; // creates the folder when missing
    std::int64_t stamp() const;
    /// The name in "safety-copies" if free, else the first free one of name-2, name-3, ...
    std::string freeName(std::string_view name) const;
    void addIssue(TextId id, std::initializer_list<TextArg> args);
    /// Tells `readProgress` that the load under way is `within` bytes into its file, unless it
    /// was told as much already.
    void tellProgress(std::uintmax_t within);
    /// `readStoreFile` of a file the load under way reads, its disk read told as the first half
    /// of the file's work.
    detail::FileRead readForLoad(const std::filesystem::path& path);

    /// Where the content a load used came from.
    struct Root {
        enum class Kind {
            none,     ///< nothing usable; the outcome and the issue are recorded already
            file,     ///< the file itself
            restored, ///< the last good copy in place of a missing or damaged file
            damaged,  ///< the file is damaged and no last good copy is usable
        };
        Kind kind = Kind::none;
        /// The content `accept` took last: the file's, its last good copy's or (`damaged`) the
        /// damaged content.
        std::string bytes;
        std::string copy; ///< `restored` after damage, `damaged`: the copy's issue text
    };
    /// Reads `file` (or its last good copy) and hands the bytes to `accept`, which takes what
    /// it can and says whether the content is usable. Records the outcome of every kind but
    /// `damaged`, which the caller settles.
    Root root(std::string_view file, const std::function<bool(std::string_view)>& accept);
    /// Keeps `bytes`, the damaged content of `file`, in "safety-copies" unless an identical
    /// copy is there already; the issue text of the copy. Throws `std::system_error`.
    std::string keepDamaged(std::string_view file, std::string_view bytes);
    /// Bounds the copies of `file` of the kind whose names carry `marker`, then the folder.
    void pruneCopies(std::string_view file, std::string_view marker, std::size_t kept);
    void markDeletionUncertain(std::string_view file);
    nlohmann::json metaForUpdate(); // throws std::system_error
    NameSet uncertainNames(const nlohmann::json& meta) const;
    void writeUncertain(nlohmann::json meta, const NameSet& names); // throws
    bool deletionUncertainLocked(std::string_view file) const;

    /// Writes `bytes` to `file` atomically after the safety copies of its current content
    /// `current`, as the caller read it just before. Throws `std::system_error`.
    void safeWrite(std::string_view file, std::string_view bytes, bool emptyList,
                   const detail::FileRead& current);
};

namespace detail {
/// A plain name inside the store's folder: not empty, no "/" or NUL, not "." or "..".
bool isPlainFileName(std::string_view name);
} // namespace detail

} // namespace ostrakel
