// The fields and private steps of the JSON file store, shared by its source files.
#pragma once

#include "ostrakel/model/plan_warning.hpp"
#include "ostrakel/store/json_file_store.hpp"
#include "ostrakel/store/json_file_store_retention_internal.hpp"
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

} // namespace detail

struct JSONFileStore::State {
    std::filesystem::path directory;
    Clock clock;
    NameSet syncedLists;
    Access access = Access::readWrite;
    mutable std::mutex lock;

    std::vector<WarningArg> issues;
    NameSet incomplete;
    NameSet blocked;
    /// Blocked because what protects them could not be written for lack of space.
    NameSet unprotectedNoSpace;
    NameSet unloadable;
    std::map<std::string, std::string, std::less<>> fallbacks;
    NameSet goodOnDisk;
    NameSet nonEmptyOnDisk;
    std::map<std::string, detail::Loaded, std::less<>> loaded;
    /// Per list file, the texts of its records' shared parts as the last save wrote them.
    std::map<std::string, PartTexts, std::less<>> partTexts;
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
    /// Blocks `file` after what protects it could not be written (`error` an `errno` value or
    /// 0), with the issue that says why.
    void refuseUnprotected(std::string_view file, int error, const std::string& description);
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
        std::filesystem::path from; ///< where `bytes` were read
        std::string copy;           ///< `restored` after damage, `damaged`: the copy's issue text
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
    /// The safety copies `safeWrite` makes before it replaces `file`.
    void protect(std::string_view file, bool emptyList, const detail::FileRead& current);
    /// Saves a list element by element straight into its file, never holding its text.
    void saveList(std::string_view file, const Writer& writer);
};

namespace detail {
/// A plain name inside the store's folder: not empty, no "/" or NUL, not "." or "..".
bool isPlainFileName(std::string_view name);
} // namespace detail

} // namespace ostrakel
