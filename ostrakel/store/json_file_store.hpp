// The store of one folder's JSON files: tolerant loads, safe writes with safety copies, unknown
// members carried into the next save, undecodable list elements held, deletion-uncertain marks.
#pragma once

#include "ostrakel/model/plan_warning.hpp"
#include "ostrakel/store/record_coding.hpp"
#include "ostrakel/store/record_text.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/util/date.hpp"

#include <nlohmann/json_fwd.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrakel {

/// The issue texts of a store; arguments as noted.
namespace StoreText {
inline constexpr TextId folder{390};      ///< the error description
inline constexpr TextId unusable{391};    ///< file name, error description
inline constexpr TextId base{1388};       ///< first of the store's own texts
inline constexpr TextId restored{1388};   ///< file name, "safety-copies/" + the damaged copy
inline constexpr TextId unreadable{1389}; ///< file name, "safety-copies/" + the damaged copy
inline constexpr TextId held{1390};       ///< file name, number of held elements
/// File name, number of records recovered, "safety-copies/" + the damaged copy.
inline constexpr TextId salvaged{2966};
/// Why a name that exists could not be read as a file: a folder, a link, anything else.
inline constexpr TextId isFolder{2967};
inline constexpr TextId isLink{2968};
inline constexpr TextId notAFile{2969};
inline constexpr TextId tooLarge{2970}; ///< the limit in megabytes
/// File name: what protects the file could not be written for lack of space.
inline constexpr TextId unprotectedNoSpace{19410};
} // namespace StoreText

namespace detail {
/// A requested type is a list file exactly when it is a `std::vector` of a stored record type.
template <class T> struct StoreShape {
    using Record = T;
    static constexpr bool list = false;
};
template <class R> struct StoreShape<std::vector<R>> {
    using Record = R;
    static constexpr bool list = true;
};
} // namespace detail

/// The JSON files of one folder. Every store of records reads and writes its files through its
/// own instance; instances share nothing, even over one folder. Thread-safe: one lock serialises
/// every operation, file-system work included.
///
/// What is on disk is never silently lost: a file that cannot be used is copied into
/// "safety-copies" before anything may overwrite it, a file that cannot be read is never written
/// by the same store object, and a list element that does not decode stays in the file.
class JSONFileStore {
public:
    using Clock = std::function<Date()>;
    using NameSet = std::set<std::string, std::less<>>;

    static constexpr std::string_view copiesFolder = "safety-copies";
    static constexpr std::string_view metaFile = "storage-meta.json";
    static constexpr int schemaVersion = 1;
    /// Larger files are not read (they count as unreadable, so they are never overwritten).
    static constexpr std::uintmax_t maxFileBytes = 256u * 1024u * 1024u;
    /// Deepest nesting of arrays and objects read from a file.
    static constexpr std::size_t maxFileDepth = 128;
    /// Before-empty copies kept per file.
    static constexpr std::size_t beforeEmptyCopiesKept = 5;
    /// Copies of damaged content kept per file.
    static constexpr std::size_t unreadableCopiesKept = 3;
    /// Above this, the oldest before-empty and damaged copies go, across every file, but never
    /// the newest of each kind for a file nor any last good copy.
    static constexpr std::uintmax_t maxCopiesBytes = 2 * maxFileBytes;

    /// Whether a store may write its folder.
    enum class Access {
        readWrite,
        /// Nothing is written, not even a safety copy: damaged files are left where they are,
        /// marks stay in memory and every save fails with `FileStoreError::Kind::noAccess`.
        readOnly,
    };

    /// How the last load of a file went.
    enum class LoadOutcome {
        missing,         ///< neither the file nor a usable last good copy exists
        good,            ///< the file was used as it is (held elements aside)
        restoredMissing, ///< the file was missing; its last good copy came back
        restored,        ///< the file is damaged; its last good copy was used instead
        salvaged,        ///< the file is damaged without a good copy; its leading records were used
        unloadable,      ///< the file is damaged and nothing of it could be used
        unreadable,      ///< the file exists but cannot be read, or could not be protected
    };
    struct LoadReport {
        LoadOutcome outcome = LoadOutcome::missing;
        /// "safety-copies/" and the name of the copy of the damaged content; empty when none
        /// was made (a read-only store names the file itself).
        std::string copy;
        /// The records recovered from a salvaged file.
        std::size_t salvagedRecords = 0;

        friend bool operator==(const LoadReport&, const LoadReport&) = default;
    };

    /// The synced list files of the data folder: while one of them may have lost records, sync
    /// must not take a record missing from it for a deletion.
    static const NameSet& dataFolderSyncedLists();

    /// Creates `directory` (mode 0700, parents as needed); a failure becomes issue 390 and the
    /// store is made all the same. Nothing is read here. `syncedLists` names the files that
    /// get deletion-uncertain marks.
    explicit JSONFileStore(std::filesystem::path directory, Clock clock = Date::now,
                           NameSet syncedLists = dataFolderSyncedLists(),
                           Access access = Access::readWrite);
    ~JSONFileStore();
    JSONFileStore(const JSONFileStore&) = delete;
    JSONFileStore& operator=(const JSONFileStore&) = delete;

    /// Per element for a list type, else for the record.
    template <class T>
    using Validate = std::function<bool(const typename detail::StoreShape<T>::Record&)>;

    /// Reads `file`, a plain name inside the folder, as `T`: a `std::vector` of records (a list
    /// file) or one record. Never throws. Absent when the file is missing without a usable
    /// ".lastgood" copy, cannot be read, is damaged and cannot be restored, or (one record) does
    /// not decode or validate; the caller then uses its own fallback. A damaged file is copied
    /// aside (once: a copy identical to one kept already is not made again) and replaced in
    /// memory by its ".lastgood" copy when that one is good. A damaged list without a good copy
    /// gives the whole records before the damage (salvaged), and the file is then protected
    /// like one that could not be used. List elements that do not decode or validate are held
    /// aside and the others returned. A list is read element by element, so memory stays a
    /// small multiple of the file. The elements of a list are decoded on a few threads at once,
    /// so `validate` must be safe to call from several threads. The fallback is only
    /// remembered, so that saving it unchanged over an unusable file writes nothing. Problems
    /// are appended to `issues()`.
    template <class T>
    std::optional<T> load(std::string_view file, const std::optional<T>& fallback = std::nullopt,
                          const Validate<T>& validate = {});

    /// Writes `value` (a list of records or one record) to `file` whole and atomically, keeping
    /// the stored members this build does not know, writing held elements back, and making
    /// safety copies first. Writes nothing when the bytes would not change, for an empty list or
    /// the unchanged fallback over a file that could not be loaded. `retainingUnknownFieldsFrom`
    /// names another file whose stored single record lends its unknown members at every depth
    /// to a record with the same id. Throws `FileStoreError`; the old file then stays.
    template <class T>
    void save(const T& value, std::string_view file,
              std::optional<std::string_view> retainingUnknownFieldsFrom = std::nullopt);

    /// Records the schema version (never lowered) and `writer` in "storage-meta.json", keeping
    /// its other members. Throws `FileStoreError` when the metadata cannot be obtained or written.
    void writeMeta(std::string_view writer);

    /// Tells the store what the caller holds in place of `file` when the last load could not
    /// use it (or salvaged it): saving that value unchanged then writes nothing, so a damaged
    /// file is only replaced once the records were really changed. Nothing for any other file.
    template <class T> void standIn(std::string_view file, const T& value);

    /// How the last load of `file` went; absent before any.
    std::optional<LoadReport> lastLoad(std::string_view file) const;
    /// Told about every megabyte of a load, with how far into its file the load is, in bytes of
    /// the file: reading it from disk makes the first half, parsing a list's records the second.
    /// Only ever told more within one load. Runs with the store's lock held: it must not call
    /// the store.
    void setReadProgress(std::function<void(std::uintmax_t)> progress);
    /// The store writes nothing (`Access::readOnly`).
    bool readOnly() const;

    /// Lower-cased text "id"s of the file's held elements.
    std::set<std::string> heldRecordIDs(std::string_view file) const;
    /// Each held element as pretty JSON with sorted keys, in order; empty bytes for one that
    /// cannot be written, so that position i is always held element i.
    std::vector<std::string> heldRecords(std::string_view file) const;
    /// Drops held element `position`, so the next save of the file no longer writes it back.
    /// False for an unknown file or position.
    bool removeHeld(std::string_view file, std::ptrdiff_t position);
    /// The file is neither incomplete nor blocked.
    bool loadedCompletely(std::string_view file) const;
    /// True while records missing from the file may never have been deleted.
    bool deletionUncertain(std::string_view file) const;
    /// Clears the file's mark; refused (false) while the file is blocked, or until it has been
    /// saved completely by this store, or when the metadata cannot be updated.
    bool clearDeletionUncertain(std::string_view file);
    /// Sync keys to keep although no loaded record has them: those of held elements, and every
    /// known key of `collection` while the file is deletion-uncertain.
    std::set<std::string> retainedSyncKeys(std::string_view file, std::string_view collection,
                                           const std::set<std::string>& knownKeys) const;
    /// The integer "schemaVersion" of "storage-meta.json"; absent for anything else.
    std::optional<std::int64_t> storedSchemaVersion() const;

    const std::filesystem::path& directory() const;
    /// User texts of load problems, in the order they happened, in the language of the moment.
    std::vector<std::string> issues() const;
    /// The same kept as catalogue texts with their arguments (`WarningArg::nested`), so that
    /// they can be read again in another language.
    std::vector<WarningArg> keptIssues() const;
    /// Files whose content was not fully used.
    NameSet incomplete() const;

    struct State; // the fields and private steps, in the store's internal header

private:
    /// A value to write, seen by the untyped core: a list of `count` records or one record.
    struct Writer {
        bool list = false;
        std::size_t count = 0;
        std::function<void(std::size_t, nlohmann::json&)> encode;
        /// Lists of a record type that writes its text without a tree: record i's text, or
        /// nothing where it has to be encoded.
        std::function<std::optional<RecordText>(std::size_t, PartTexts&)> text;
    };
    /// The caller's record type seen by the untyped core during a load.
    struct Reader {
        bool list = false;
        /// One record: decodes and validates it and keeps it; false when `validate` refuses
        /// it; throws when it does not decode.
        std::function<bool(const nlohmann::json&)> take;
        /// One record: encodes the record taken last.
        std::function<void(nlohmann::json&)> encodeTaken;
        /// Lists: a batch of elements is decoded into slots of its own, several at once, and
        /// the slots kept in file order afterwards. `openSlots(n)` makes n empty slots;
        /// `decodeSlot(i, value)` decodes and validates into slot i as `take` does, safe to
        /// call for distinct slots from several threads; `encodeSlot` encodes slot i's record;
        /// `keepSlot(i)` moves it to the records taken.
        std::function<void(std::size_t)> openSlots;
        std::function<bool(std::size_t, const nlohmann::json&)> decodeSlot;
        std::function<void(std::size_t, nlohmann::json&)> encodeSlot;
        std::function<void(std::size_t)> keepSlot;
        /// Lists: room for `count` records, as many as the text of `bytes` bytes has elements,
        /// before the first is kept: a list grown record by record would hold up to three times
        /// its records while it moves them.
        std::function<void(std::size_t count, std::size_t bytes)> reserve;
        /// Forgets every record taken, before the content is read again from another source.
        std::function<void()> clear;
        /// The records taken so far, as a value to write (lists only).
        std::function<Writer()> taken;
        /// Lists of a record type that decodes alike every time: decodes a stored element and
        /// encodes its record again, so that comparing it with the stored text can wait.
        void (*reencode)(const nlohmann::json&, nlohmann::json&) = nullptr;
        const Writer* fallback = nullptr;
    };

    template <class T> static Writer writerOf(const T& value);

    bool loadErased(std::string_view file, const Reader& reader);
    void saveErased(std::string_view file, const Writer& writer,
                    std::optional<std::string_view> other);
    void standInErased(std::string_view file, const Writer& writer);
    void standInLocked(std::string_view file, const Writer& writer);

    std::unique_ptr<State> state_;
};

template <class T> JSONFileStore::Writer JSONFileStore::writerOf(const T& value) {
    using Shape = detail::StoreShape<T>;
    using R = typename Shape::Record;
    if constexpr (Shape::list) {
        Writer writer;
        writer.list = true;
        writer.count = value.size();
        writer.encode = [&value](std::size_t i, nlohmann::json& out) {
            RecordCoding<R>::encode(value[i], out);
        };
        if constexpr (WritesText<R>) {
            writer.text = [&value](std::size_t i, PartTexts& parts) {
                return RecordCoding<R>::text(value[i], parts);
            };
        }
        return writer;
    } else {
        Writer writer;
        writer.count = 1;
        writer.encode = [&value](std::size_t, nlohmann::json& out) {
            RecordCoding<R>::encode(value, out);
        };
        return writer;
    }
}

template <class T>
std::optional<T> JSONFileStore::load(std::string_view file, const std::optional<T>& fallback,
                                     const Validate<T>& validate) {
    using Shape = detail::StoreShape<T>;
    using R = typename Shape::Record;
    static_assert(StoredRecordType<R>, "the record type needs a RecordCoding");
    Reader reader;
    reader.list = Shape::list;
    if constexpr (Shape::list && DecodesAlike<R>) {
        reader.reencode = [](const nlohmann::json& stored, nlohmann::json& out) {
            RecordCoding<R>::encode(RecordCoding<R>::decode(stored), out);
        };
    }
    Writer fallbackWriter;
    if (fallback) {
        fallbackWriter = writerOf(*fallback);
        reader.fallback = &fallbackWriter;
    }
    if constexpr (Shape::list) {
        T records;
        std::vector<std::optional<R>> decoded;
        reader.openSlots = [&](std::size_t count) {
            decoded.clear();
            decoded.resize(count);
        };
        reader.decodeSlot = [&](std::size_t slot, const nlohmann::json& value) {
            R record = RecordCoding<R>::decode(value);
            if (validate && !validate(record)) {
                return false;
            }
            decoded[slot].emplace(std::move(record));
            return true;
        };
        reader.encodeSlot = [&](std::size_t slot, nlohmann::json& out) {
            RecordCoding<R>::encode(*decoded[slot], out);
        };
        reader.keepSlot = [&](std::size_t slot) {
            records.push_back(std::move(*decoded[slot]));
            decoded[slot].reset();
        };
        reader.reserve = [&](std::size_t count, std::size_t bytes) {
            // Never more room than four times the text: elements that are no records (a long
            // list of numbers, say) take none.
            records.reserve(std::min(count, 4 * bytes / sizeof(R) + 1));
        };
        // Released, not cleared: content read again may have fewer records than the last.
        reader.clear = [&] { records = T{}; };
        reader.taken = [&] { return writerOf(records); };
        if (!loadErased(file, reader)) {
            return std::nullopt;
        }
        return records;
    } else {
        std::optional<T> record;
        reader.take = [&](const nlohmann::json& value) {
            T decoded = RecordCoding<R>::decode(value);
            if (validate && !validate(decoded)) {
                return false;
            }
            record = std::move(decoded);
            return true;
        };
        reader.encodeTaken = [&](nlohmann::json& out) { RecordCoding<R>::encode(*record, out); };
        reader.clear = [&] { record.reset(); };
        if (!loadErased(file, reader)) {
            return std::nullopt;
        }
        return record;
    }
}

template <class T> void JSONFileStore::standIn(std::string_view file, const T& value) {
    static_assert(StoredRecordType<typename detail::StoreShape<T>::Record>,
                  "the record type needs a RecordCoding");
    standInErased(file, writerOf(value));
}

template <class T>
void JSONFileStore::save(const T& value, std::string_view file,
                         std::optional<std::string_view> retainingUnknownFieldsFrom) {
    static_assert(StoredRecordType<typename detail::StoreShape<T>::Record>,
                  "the record type needs a RecordCoding");
    saveErased(file, writerOf(value), retainingUnknownFieldsFrom);
}

} // namespace ostrakel
