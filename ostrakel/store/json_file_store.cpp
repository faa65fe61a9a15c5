// The store of one folder's JSON files: construction, the load path and the deletion-uncertain
// marks kept in "storage-meta.json".
#include "ostrakel/store/json_file_store.hpp"

#include "ostrakel/store/file_store_error.hpp"
#include "ostrakel/store/json_array_scan_internal.hpp"
#include "ostrakel/store/json_file_store_internal.hpp"
#include "ostrakel/store/json_quick_reader_internal.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/json_reader.hpp"
#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/parallel_for.hpp"
#include "ostrakel/util/unrepeatable.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <limits>
#include <new>
#include <system_error>

namespace ostrakel {

namespace fs = std::filesystem;
using nlohmann::json;

namespace detail {

bool isPlainFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

} // namespace detail

namespace {

/// Parses file content with the store's bounds; absent for anything that is not JSON.
std::optional<json> parseStored(std::string_view bytes,
                                std::size_t maxDepth = JSONFileStore::maxFileDepth) {
    try {
        return detail::parseStoredJson(bytes, {maxDepth, JSONFileStore::maxFileBytes});
    } catch (const JsonReadError&) {
        return std::nullopt;
    }
}

/// The record as the caller's record type encodes it; nothing when that fails.
std::optional<json> encodedBy(const std::function<void(json&)>& encode) {
    try {
        json out;
        encode(out);
        return out;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<std::string> encodedCanonical(const std::function<void(json&)>& encode) {
    const auto encoded = encodedBy(encode);
    return encoded ? detail::canonicalForm(*encoded) : std::nullopt;
}

std::string errorText(const std::exception& error) {
    if (const auto* system = dynamic_cast<const std::system_error*>(&error)) {
        return detail::systemErrorText(system->code().value());
    }
    return error.what();
}

} // namespace

// ---- State: small steps ----

fs::path JSONFileStore::State::copies() const {
    const fs::path folder = directory / copiesFolder;
    try {
        detail::createPrivateFolder(folder);
    } catch (const std::system_error&) {
        // Shows up as the failure of the copy that needs the folder.
    }
    return folder;
}

std::int64_t JSONFileStore::State::stamp() const {
    const double ms = clock().secondsSince1970() * 1000.0;
    return clampedInt64(ms, std::numeric_limits<std::int64_t>::min(),
                        std::numeric_limits<std::int64_t>::max(), 0);
}

std::string JSONFileStore::State::freeName(std::string_view name) const {
    const fs::path folder = directory / copiesFolder;
    std::string candidate(name);
    for (int n = 2; detail::entryExists(folder / candidate); ++n) {
        candidate = fmt::format("{}-{}", name, n);
    }
    return candidate;
}

void JSONFileStore::State::addIssue(TextId id, std::initializer_list<TextArg> args) {
    std::vector<WarningArg> kept;
    kept.reserve(args.size());
    for (const auto& arg : args) {
        kept.push_back(WarningArg::of(arg));
    }
    issues.push_back(WarningArg::nested(int(id), std::move(kept)));
}

void JSONFileStore::State::refuseUnprotected(std::string_view file, int error,
                                             const std::string& description) {
    const std::string name(file);
    if (!blocked.insert(name).second) {
        return; // one load says it once
    }
    if (FileStoreError::kindOfSystemError(error) == FileStoreError::Kind::noSpace) {
        // The file is fine; only the disk is full. Saying so tells the diver what to do.
        unprotectedNoSpace.insert(name);
        addIssue(StoreText::unprotectedNoSpace, {name});
    } else {
        addIssue(StoreText::unusable, {name, description});
    }
}

void JSONFileStore::State::tellProgress(std::uintmax_t within) {
    if (readProgress && within > progressTold) {
        progressTold = within;
        readProgress(within);
    }
}

detail::FileRead JSONFileStore::State::readForLoad(const fs::path& path) {
    if (!readProgress) {
        return detail::readStoreFile(path, maxFileBytes);
    }
    return detail::readStoreFile(path, maxFileBytes,
                                 [this](std::uintmax_t read) { tellProgress(read / 2); });
}

// ---- Construction and plain accessors ----

const JSONFileStore::NameSet& JSONFileStore::dataFolderSyncedLists() {
    static const NameSet names = {"plans.json",        "divelog.json",      "divesites.json",
                                  "divecenters.json",  "equipment.json",    "insurance.json",
                                  "diveprofiles.json", "caveprofiles.json", "certifications.json",
                                  "trips.json"};
    return names;
}

JSONFileStore::JSONFileStore(fs::path directory, Clock clock, NameSet syncedLists, Access access)
    : state_(std::make_unique<State>()) {
    state_->directory = std::move(directory);
    state_->clock = clock ? std::move(clock) : Clock(Date::now);
    state_->syncedLists = std::move(syncedLists);
    state_->access = access;
    if (!state_->writable()) {
        return;
    }
    try {
        detail::createPrivateFolder(state_->directory);
    } catch (const std::system_error& error) {
        state_->addIssue(StoreText::folder, {detail::systemErrorText(error.code().value())});
    }
}

JSONFileStore::~JSONFileStore() = default;

const fs::path& JSONFileStore::directory() const {
    return state_->directory;
}

std::vector<std::string> JSONFileStore::issues() const {
    std::vector<std::string> out;
    for (const auto& issue : keptIssues()) {
        try {
            out.push_back(issue.shownText());
        } catch (const CatalogError&) {
            // A broken installation still reports the event, in the catalogue's own terms.
            std::string text = fmt::format("[{}]", issue.integer);
            for (const auto& arg : issue.parts) {
                text += ' ';
                text += arg.kind == WarningArg::Kind::text      ? arg.text
                        : arg.kind == WarningArg::Kind::integer ? TextArg(arg.integer).plain()
                                                                : TextArg(arg.number).plain();
            }
            out.push_back(std::move(text));
        }
    }
    return out;
}

std::vector<WarningArg> JSONFileStore::keptIssues() const {
    const std::lock_guard guard(state_->lock);
    return state_->issues;
}

JSONFileStore::NameSet JSONFileStore::incomplete() const {
    const std::lock_guard guard(state_->lock);
    return state_->incomplete;
}

// ---- The load path ----

JSONFileStore::State::Root
JSONFileStore::State::root(std::string_view file,
                           const std::function<bool(std::string_view)>& accept) {
    const std::string name(file);
    const auto report = [&](LoadOutcome outcome, std::string copy = {}) {
        reports[name] = LoadReport{outcome, std::move(copy), 0};
    };
    // The last good copy, read and taken; its bytes kept in `keep`.
    const auto lastGood = [&](Root& keep) {
        auto path = directory / copiesFolder / (name + std::string(detail::lastGoodSuffix));
        auto read = readForLoad(path);
        if (read.status != detail::FileRead::Status::ok || !accept(read.bytes)) {
            return false;
        }
        keep.bytes = std::move(read.bytes);
        keep.from = std::move(path);
        return true;
    };

    Root result;
    result.from = directory / name;
    auto current = readForLoad(result.from);
    switch (current.status) {
    case detail::FileRead::Status::missing: {
        if (!lastGood(result)) {
            report(LoadOutcome::missing);
            return result; // a file that never existed is no issue
        }
        markDeletionUncertain(file);
        report(LoadOutcome::restoredMissing);
        result.kind = Root::Kind::restored;
        if (!writable() || blocked.contains(file)) {
            return result;
        }
        try {
            detail::writeFileAtomically(directory, name, result.bytes);
        } catch (const std::system_error&) {
            // The copy stays where it is; the next save writes the file.
        }
        goodOnDisk.insert(name);
        return result;
    }
    case detail::FileRead::Status::failed:
        markDeletionUncertain(file);
        blocked.insert(name);
        incomplete.insert(name);
        addIssue(StoreText::unusable, {name, current.description});
        report(LoadOutcome::unreadable);
        return result;
    case detail::FileRead::Status::ok:
        break;
    }
    if (accept(current.bytes)) {
        goodOnDisk.insert(name);
        report(LoadOutcome::good);
        result.kind = Root::Kind::file;
        result.bytes = std::move(current.bytes);
        return result;
    }

    // Damaged: keep a copy before anything may overwrite it.
    incomplete.insert(name);
    markDeletionUncertain(file);
    if (writable()) {
        try {
            result.copy = keepDamaged(file, current.bytes);
        } catch (const std::system_error& error) {
            refuseUnprotected(file, error.code().value(),
                              detail::systemErrorText(error.code().value()));
            report(LoadOutcome::unreadable);
            return result;
        }
    } else {
        // Nothing can overwrite it either: the damaged file is its own copy.
        blocked.insert(name);
        result.copy = name;
    }
    if (lastGood(result)) {
        addIssue(StoreText::restored, {name, result.copy});
        report(LoadOutcome::restored, result.copy);
        result.kind = Root::Kind::restored;
        return result;
    }
    unloadable.insert(name);
    result.kind = Root::Kind::damaged;
    result.bytes = std::move(current.bytes);
    return result;
}

namespace {

/// Reads the elements of a list's text a batch at a time: each batch is parsed and decoded on a
/// few threads, then kept in file order. Only one batch's trees live at once, so a long list
/// never stands in memory as one tree. Whether a record reads back as stored is settled here
/// only for records whose type cannot wait; the others wait for the first save that needs it.
class ListReading {
public:
    /// The slot steps of a list's reader.
    struct Slots {
        const std::function<void(std::size_t)>& open;
        const std::function<bool(std::size_t, const json&)>& decode;
        const std::function<void(std::size_t, json&)>& encode;
        const std::function<void(std::size_t)>& keep;
        const std::function<void(std::size_t, std::size_t)>& reserve;
        /// Set when the comparison of a record may wait.
        void (*reencode)(const json&, json&);
    };

    /// `tell` hears how far the load of the text is, in bytes of it.
    ListReading(Slots slots, std::function<void(std::uintmax_t)> tell)
        : reader_(slots), tell_(std::move(tell)) {}

    /// Reads up to `limit` elements of `bytes` into `loaded`; true when the text is one whole
    /// JSON array and every element was read.
    bool read(std::string_view bytes, detail::Loaded& loaded, std::size_t limit) {
        count_ = 0;
        base_ = bytes.data();
        detail::ArrayElements elements(bytes, JSONFileStore::maxFileDepth);
        if (!elements.isArray()) {
            return false;
        }
        loaded.reencode = reader_.reencode;
        const Walk walk = walkElements(bytes, limit);
        reader_.reserve(walk.count, bytes.size());
        std::size_t given = 0;
        const auto next = [&](std::string_view& text) {
            if (!walk.kept) {
                return elements.next(text);
            }
            if (given == walk.texts.size()) {
                return walk.after;
            }
            text = walk.texts[given++];
            return detail::ArrayElements::Step::element;
        };
        std::vector<std::string_view> texts;
        texts.reserve(batchSize);
        std::size_t told = 0;
        while (count_ < limit) {
            texts.clear();
            auto step = detail::ArrayElements::Step::element;
            std::string_view text;
            while (texts.size() < batchSize && count_ + texts.size() < limit) {
                step = next(text);
                if (step != detail::ArrayElements::Step::element) {
                    break;
                }
                texts.push_back(text);
            }
            if (!texts.empty() && !readBatch(texts, loaded)) {
                return false;
            }
            if (tell_ && !texts.empty()) {
                const auto& last = texts.back();
                const auto at = static_cast<std::size_t>(last.data() + last.size() - base_);
                if (at - told >= progressStep) {
                    told = at;
                    // The disk read took the first half of the file's work.
                    tell_((bytes.size() + at) / 2);
                }
            }
            if (step == detail::ArrayElements::Step::end) {
                return true;
            }
            if (step == detail::ArrayElements::Step::fault) {
                return false;
            }
        }
        return false;
    }

    /// Elements read by the last `read`.
    std::size_t count() const { return count_; }

private:
    /// The elements the text has, up to `limit`, before any damage, and the step after them.
    struct Walk {
        std::size_t count = 0;
        /// The elements' texts, kept where they are few for the text's size; else the reading
        /// walks the text again.
        bool kept = true;
        std::vector<std::string_view> texts;
        detail::ArrayElements::Step after = detail::ArrayElements::Step::fault;
    };

    /// A walk over the structure alone, far cheaper than parsing the elements. The texts are
    /// kept only while they take less than an eighth of the text: a long list of tiny elements
    /// would otherwise hold several times the file in memory.
    static Walk walkElements(std::string_view bytes, std::size_t limit) {
        detail::ArrayElements elements(bytes, JSONFileStore::maxFileDepth);
        const std::size_t mostKept = bytes.size() / (8 * sizeof(std::string_view));
        Walk walk;
        // Reserved once, so growing never holds two copies or more than the eighth.
        walk.texts.reserve(std::min(limit, mostKept));
        std::string_view text;
        while (walk.count < limit) {
            const auto step = elements.next(text);
            if (step != detail::ArrayElements::Step::element) {
                walk.after = step;
                break;
            }
            ++walk.count;
            if (walk.kept && walk.texts.size() < mostKept) {
                walk.texts.push_back(text);
            } else if (walk.kept) {
                walk.kept = false;
                walk.texts = {};
            }
        }
        return walk;
    }

    /// One element after the threads: whether it is JSON, its tree while it is held, and
    /// where it decoded, how it compares with what this build makes of it, or that the
    /// comparison waits.
    struct Parsed {
        bool isJson = false;
        std::optional<json> value;
        bool taken = false;
        /// Taken, and its encoding has a canonical form.
        bool encodable = false;
        detail::StoredElement stored;
        /// Taken and encodable with a record id: the id lower-cased, or its digest while the
        /// comparison waits.
        bool hasId = false;
        std::string id;
        std::uint64_t idDigest = 0;
    };

    /// Parses and decodes on a helper thread, which also frees the tree of a taken element:
    /// only what the reading thread keeps leaves it.
    void parseAndSettle(std::string_view text, std::size_t slot, Parsed& out) const {
        parse(text, slot, out);
        out.isJson = out.value.has_value();
        if (!out.taken) {
            return;
        }
        if (out.encodable) {
            if (auto id = detail::recordID(*out.value)) {
                out.hasId = true;
                if (out.stored.pending) {
                    out.idDigest = detail::idDigest(*id);
                } else {
                    out.id = std::move(*id);
                }
            }
        }
        out.value.reset();
    }

    void parse(std::string_view text, std::size_t slot, Parsed& out) const {
        out.value = parseStored(text, JSONFileStore::maxFileDepth - 1);
        if (!out.value || !out.value->is_object()) {
            return;
        }
        const auto unrepeatable = Unrepeatable::readsOnThisThread();
        try {
            out.taken = reader_.decode(slot, *out.value);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {
            return; // does not decode: held
        }
        if (!out.taken) {
            return;
        }
        // A record that drew a fresh identifier or read the clock would decode otherwise at a
        // save: only what this build made of it now tells whether it changed meanwhile.
        static_assert(JSONFileStore::maxFileBytes <= UINT32_MAX);
        out.stored.at = static_cast<std::uint32_t>(text.data() - base_);
        out.stored.length = static_cast<std::uint32_t>(text.size());
        if (reader_.reencode && Unrepeatable::readsOnThisThread() == unrepeatable) {
            out.encodable = true;
            out.stored.pending = true;
            return;
        }
        const auto encoded = encodedBy([&](json& value) { reader_.encode(slot, value); });
        if (!encoded || !detail::comparedWithStored(*out.value, *encoded, out.stored)) {
            return;
        }
        out.encodable = true;
    }

    bool readBatch(const std::vector<std::string_view>& texts, detail::Loaded& loaded) {
        reader_.open(texts.size());
        parsed_.clear();
        parsed_.resize(texts.size());
        const std::size_t pieces = (texts.size() + piece - 1) / piece;
        parallelFor(pieces, maxThreads, [&](std::size_t p) {
            const std::size_t end = std::min(texts.size(), (p + 1) * piece);
            for (std::size_t i = p * piece; i < end; ++i) {
                parseAndSettle(texts[i], i, parsed_[i]);
            }
        });
        for (std::size_t i = 0; i < texts.size(); ++i) {
            Parsed& element = parsed_[i];
            if (!element.isJson) {
                return false;
            }
            ++count_;
            if (!element.taken) {
                loaded.held.push_back(std::move(*element.value));
                continue;
            }
            reader_.keep(i);
            // The first element of an id lends its stored form; later ones are only returned,
            // unless the first one waits: it may turn out to have no form to lend. Which one
            // lends is settled by the first save that needs it, from the elements' places.
            if (!element.hasId) {
                continue;
            }
            if (element.stored.pending) {
                loaded.waiting.push_back(
                    {element.idDigest, element.stored.at, element.stored.length});
            } else if (!loaded.elements.contains(element.id)) {
                loaded.elements.emplace(std::move(element.id), std::move(element.stored));
            }
        }
        return true;
    }

    static constexpr std::size_t progressStep = 1024 * 1024;
    static constexpr std::size_t batchSize = 512;
    static constexpr std::size_t piece = 16;
    static constexpr std::size_t maxThreads = 4;

    Slots reader_;
    std::function<void(std::uintmax_t)> tell_;
    const char* base_ = nullptr;
    std::vector<Parsed> parsed_;
    std::size_t count_ = 0;
};

} // namespace

bool JSONFileStore::loadErased(std::string_view file, const Reader& reader) {
    State& s = *state_;
    const std::lock_guard guard(s.lock);
    if (!detail::isPlainFileName(file)) {
        return false;
    }
    const std::string name(file);
    s.progressTold = 0;
    if (s.writable()) {
        detail::removeStaleTemporaries(s.directory, name, false);
        detail::removeStaleTemporaries(s.directory / copiesFolder, name, true);
    }

    const std::function<bool(const json&)> takes = [&reader](const json& value) {
        try {
            return reader.take(value);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {
            return false; // does not decode
        }
    };
    const auto registerFallback = [&] {
        if (!s.unloadable.contains(file) || !reader.fallback) {
            return;
        }
        const Writer& fallback = *reader.fallback;
        auto canonical = encodedCanonical([&fallback](json& out) {
            if (fallback.list) {
                out = json::array();
                for (std::size_t i = 0; i < fallback.count; ++i) {
                    json element;
                    fallback.encode(i, element);
                    out.push_back(std::move(element));
                }
            } else {
                fallback.encode(0, out);
            }
        });
        if (canonical) {
            s.fallbacks[name] = std::move(*canonical);
        } else if (const auto it = s.fallbacks.find(file); it != s.fallbacks.end()) {
            s.fallbacks.erase(it);
        }
    };
    const auto unusable = [&](const State::Root& root) {
        if (root.kind == State::Root::Kind::damaged) {
            s.addIssue(StoreText::unreadable, {name, root.copy});
            s.reports[name] = LoadReport{LoadOutcome::unloadable, root.copy, 0};
        }
        registerFallback();
        return false;
    };

    if (!reader.list) {
        std::optional<json> kept;
        const auto accept = [&](std::string_view bytes) {
            reader.clear();
            kept.reset();
            auto value = parseStored(bytes, maxFileDepth);
            if (!value || !takes(*value)) {
                return false;
            }
            kept = std::move(value);
            return true;
        };
        const auto root = s.root(file, accept);
        if (root.kind != State::Root::Kind::file && root.kind != State::Root::Kind::restored) {
            return unusable(root);
        }
        // `takes` kept the record decoded from exactly this value.
        detail::Loaded loaded;
        if (kept->is_object()) {
            loaded.objectEncoding = encodedCanonical(reader.encodeTaken);
            loaded.objectRaw = std::move(*kept);
        }
        s.loaded[name] = std::move(loaded);
        return true;
    }

    ListReading reading({reader.openSlots, reader.decodeSlot, reader.encodeSlot, reader.keepSlot,
                         reader.reserve, reader.reencode},
                        [&s](std::uintmax_t within) { s.tellProgress(within); });
    detail::Loaded loaded;
    bool nonEmpty = false;
    const auto accept = [&](std::string_view bytes) {
        reader.clear();
        loaded = detail::Loaded{};
        const bool whole = reading.read(bytes, loaded, std::numeric_limits<std::size_t>::max());
        nonEmpty = reading.count() > 0;
        return whole;
    };
    auto root = s.root(file, accept);
    std::size_t salvaged = 0;
    if (root.kind == State::Root::Kind::damaged) {
        // No good copy: the whole records before the damage are what is left of the list. The
        // file stays unloadable, so nothing is written over it until the records change.
        (void)accept(root.bytes);
        salvaged = reading.count();
    }
    if (root.kind == State::Root::Kind::none ||
        (root.kind == State::Root::Kind::damaged && salvaged == 0)) {
        return unusable(root);
    }
    const std::size_t heldCount = loaded.held.size();
    // Where the waiting elements' texts lie, for the saves: in a private file beside the data
    // where it takes one, so that memory does not hold the list twice. A store that never
    // saves keeps nothing.
    loaded.finishWaiting();
    if (s.writable() && !loaded.waiting.empty()) {
        loaded.spans = detail::StoredSpans::open(root.from.parent_path(), root.bytes);
        if (!loaded.spans) {
            loaded.text = std::move(root.bytes);
        }
    }
    s.loaded[name] = std::move(loaded);
    if (nonEmpty) {
        s.nonEmptyOnDisk.insert(name);
    }
    if (salvaged > 0) {
        s.addIssue(StoreText::salvaged, {name, salvaged, root.copy});
        s.reports[name] = LoadReport{LoadOutcome::salvaged, root.copy, salvaged};
        // Saving what was recovered, unchanged, must not replace the damaged file.
        standInLocked(file, reader.taken());
    }
    if (heldCount > 0) {
        s.incomplete.insert(name);
        s.addIssue(StoreText::held, {name, heldCount});
        // Records that did not decode may lack their id, so sync cannot tell what they were.
        s.markDeletionUncertain(file);
    }
    return true;
}

void JSONFileStore::standInErased(std::string_view file, const Writer& writer) {
    const std::lock_guard guard(state_->lock);
    standInLocked(file, writer);
}

void JSONFileStore::standInLocked(std::string_view file, const Writer& writer) {
    State& s = *state_;
    if (!s.unloadable.contains(file)) {
        return;
    }
    const auto own = s.loaded.find(file);
    detail::Loaded* ownState = own == s.loaded.end() ? nullptr : &own->second;
    try {
        detail::Encoded encoded;
        if (writer.list) {
            encoded = detail::retentionEncodedList(writer.count, writer.encode, ownState);
        } else {
            json value;
            writer.encode(0, value);
            encoded = detail::retentionEncoded(std::move(value), ownState, nullptr);
        }
        s.fallbacks[std::string(file)] = std::move(encoded.bytes);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        // A value that cannot be written cannot be compared either; a save writes it or fails.
        if (const auto it = s.fallbacks.find(file); it != s.fallbacks.end()) {
            s.fallbacks.erase(it);
        }
    }
}

std::optional<JSONFileStore::LoadReport> JSONFileStore::lastLoad(std::string_view file) const {
    const std::lock_guard guard(state_->lock);
    const auto it = state_->reports.find(file);
    if (it == state_->reports.end()) {
        return std::nullopt;
    }
    return it->second;
}

void JSONFileStore::setReadProgress(std::function<void(std::uintmax_t)> progress) {
    const std::lock_guard guard(state_->lock);
    state_->readProgress = std::move(progress);
}

bool JSONFileStore::readOnly() const {
    return !state_->writable();
}

// ---- Deletion-uncertain marks and the metadata file ----

json JSONFileStore::State::metaForUpdate() {
    detail::removeStaleTemporaries(directory, metaFile, false);
    detail::removeStaleTemporaries(directory / copiesFolder, metaFile, true);
    const fs::path path = directory / metaFile;
    auto read = detail::readStoreFile(path, maxFileBytes);
    if (read.status == detail::FileRead::Status::missing) {
        return json::object();
    }
    if (read.status == detail::FileRead::Status::ok) {
        if (auto meta = parseStored(read.bytes); meta && meta->is_object()) {
            return std::move(*meta);
        }
    }
    // Unusable: move it aside, and since its marks are lost, take every list as marked.
    const fs::path folder = copies();
    const std::string aside =
        freeName(fmt::format("{}{}{}", metaFile, detail::unreadableMarker, stamp()));
    if (std::rename(path.c_str(), (folder / aside).c_str()) != 0) {
        throw std::system_error(errno, std::generic_category(), "cannot move " + path.string());
    }
    pruneCopies(metaFile, detail::unreadableMarker, unreadableCopiesKept);
    deletionUncertain.insert(syncedLists.begin(), syncedLists.end());
    json meta = json::object();
    meta["deletionUncertainFiles"] = syncedLists;
    return meta;
}

JSONFileStore::NameSet JSONFileStore::State::uncertainNames(const json& meta) const {
    const auto member = meta.find("deletionUncertainFiles");
    if (member == meta.end()) {
        return {};
    }
    NameSet names;
    if (member->is_array()) {
        for (const auto& name : *member) {
            if (!name.is_string()) {
                return syncedLists;
            }
            names.insert(name.get<std::string>());
        }
        return names;
    }
    return syncedLists; // a member that says nothing usable marks every list
}

void JSONFileStore::State::writeUncertain(json meta, const NameSet& names) {
    if (names.empty()) {
        meta.erase("deletionUncertainFiles");
    } else {
        meta["deletionUncertainFiles"] = names; // a sorted set: ascending text order
    }
    const std::string bytes = detail::compactText(meta);
    safeWrite(metaFile, bytes, false, detail::readStoreFile(directory / metaFile, maxFileBytes));
}

void JSONFileStore::State::markDeletionUncertain(std::string_view file) {
    if (!syncedLists.contains(file)) {
        return;
    }
    const std::string name(file);
    deletionUncertain.insert(name);
    if (!writable()) {
        return; // nothing is written meanwhile, so nothing can take the missing records away
    }
    try {
        json meta = metaForUpdate();
        NameSet names = uncertainNames(meta);
        names.insert(name);
        writeUncertain(std::move(meta), names);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& error) {
        // A mark that does not last would let a later start forget it: never write the file.
        const auto* system = dynamic_cast<const std::system_error*>(&error);
        refuseUnprotected(file, system ? system->code().value() : 0, errorText(error));
    }
}

bool JSONFileStore::State::deletionUncertainLocked(std::string_view file) const {
    if (deletionUncertain.contains(file)) {
        return true;
    }
    auto read = detail::readStoreFile(directory / metaFile, maxFileBytes);
    if (read.status == detail::FileRead::Status::missing) {
        return false;
    }
    if (read.status == detail::FileRead::Status::failed) {
        return true;
    }
    const auto meta = parseStored(read.bytes);
    if (!meta || !meta->is_object()) {
        return true;
    }
    return uncertainNames(*meta).contains(file);
}

} // namespace ostrakel
