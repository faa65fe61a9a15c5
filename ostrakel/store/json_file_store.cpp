// The store of one folder's JSON files: construction, the load path and the deletion-uncertain
// marks kept in "storage-meta.json".
#include "ostrakel/store/json_file_store.hpp"

#include "ostrakel/store/json_file_store_internal.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/json_reader.hpp"
#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/text_case.hpp"

#include <fmt/format.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <limits>
#include <new>
#include <system_error>

namespace ostrakel {

namespace fs = std::filesystem;

namespace detail {

std::optional<std::string> canonicalForm(const nlohmann::json& value) {
    try {
        // The default object type keeps members sorted by key at every depth.
        return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

std::string compactText(const nlohmann::json& value) {
    auto text = canonicalForm(value);
    if (!text) {
        throw EncodingError("JSON file store: a text is not valid UTF-8");
    }
    return std::move(*text);
}

std::optional<std::string> recordID(const nlohmann::json& value) {
    if (!value.is_object()) {
        return std::nullopt;
    }
    const auto id = value.find("id");
    if (id == value.end() || !id->is_string()) {
        return std::nullopt;
    }
    return lowerCased(id->get_ref<const std::string&>());
}

bool sameJson(const nlohmann::json& a, const nlohmann::json& b) {
    if (a.is_number_integer() && b.is_number_integer()) {
        if (a.is_number_unsigned() == b.is_number_unsigned()) {
            return a == b;
        }
        const nlohmann::json& signedOne = a.is_number_unsigned() ? b : a;
        const nlohmann::json& unsignedOne = a.is_number_unsigned() ? a : b;
        const auto value = signedOne.get<std::int64_t>();
        return value >= 0 && static_cast<std::uint64_t>(value) == unsignedOne.get<std::uint64_t>();
    }
    if (a.type() != b.type()) {
        return false;
    }
    switch (a.type()) {
    case nlohmann::json::value_t::object: {
        if (a.size() != b.size()) {
            return false;
        }
        for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
            if (i.key() != j.key() || !sameJson(*i, *j)) {
                return false;
            }
        }
        return true;
    }
    case nlohmann::json::value_t::array: {
        if (a.size() != b.size()) {
            return false;
        }
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!sameJson(a[i], b[i])) {
                return false;
            }
        }
        return true;
    }
    case nlohmann::json::value_t::number_float: {
        const double x = a.get<double>();
        const double y = b.get<double>();
        return x == y && std::signbit(x) == std::signbit(y); // 0.0 and -0.0 are written apart
    }
    case nlohmann::json::value_t::null:
    case nlohmann::json::value_t::boolean:
    case nlohmann::json::value_t::string:
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::binary:
    case nlohmann::json::value_t::discarded:
        return a == b;
    }
    return false;
}

bool isPlainFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

} // namespace detail

namespace {

/// Parses file content with the store's bounds; absent for anything that is not JSON.
std::optional<nlohmann::json> parseStored(std::string_view bytes) {
    try {
        return parseJson(bytes, {JSONFileStore::maxFileDepth, JSONFileStore::maxFileBytes});
    } catch (const JsonReadError&) {
        return std::nullopt;
    }
}

/// The record as the caller's record type encodes it; nothing when that fails.
std::optional<nlohmann::json> encodedBy(const std::function<void(nlohmann::json&)>& encode) {
    try {
        nlohmann::json out;
        encode(out);
        return out;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<std::string> encodedCanonical(const std::function<void(nlohmann::json&)>& encode) {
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
    try {
        issues.push_back(I18n::textArgs(id, TextArgs(args.begin(), args.size())));
    } catch (const CatalogError&) {
        // A broken installation still reports the event, in the catalogue's own terms.
        std::string text = fmt::format("[{}]", int(id));
        for (const auto& arg : args) {
            text += ' ';
            text += arg.plain();
        }
        issues.push_back(std::move(text));
    }
}

// ---- Construction and plain accessors ----

const JSONFileStore::NameSet& JSONFileStore::dataFolderSyncedLists() {
    static const NameSet names = {"plans.json",        "divelog.json",      "divesites.json",
                                  "divecenters.json",  "equipment.json",    "insurance.json",
                                  "diveprofiles.json", "caveprofiles.json", "certifications.json",
                                  "trips.json"};
    return names;
}

JSONFileStore::JSONFileStore(fs::path directory, Clock clock, NameSet syncedLists)
    : state_(std::make_unique<State>()) {
    state_->directory = std::move(directory);
    state_->clock = clock ? std::move(clock) : Clock(Date::now);
    state_->syncedLists = std::move(syncedLists);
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
    const std::lock_guard guard(state_->lock);
    return state_->issues;
}

JSONFileStore::NameSet JSONFileStore::incomplete() const {
    const std::lock_guard guard(state_->lock);
    return state_->incomplete;
}

// ---- The load path ----

std::optional<nlohmann::json> JSONFileStore::State::root(std::string_view file,
                                               const std::function<bool(const nlohmann::json&)>& test) {
    const std::string name(file);
    const auto tested = [&test](std::string_view bytes) -> std::optional<nlohmann::json> {
        auto value = parseStored(bytes);
        if (value && test(*value)) {
            return value;
        }
        return std::nullopt;
    };
    // The last good copy, with the bytes it was read from.
    const auto lastGood = [&]() -> std::optional<std::pair<nlohmann::json, std::string>> {
        auto read = detail::readStoreFile(
            directory / copiesFolder / (name + std::string(detail::lastGoodSuffix)), maxFileBytes);
        if (read.status != detail::FileRead::Status::ok) {
            return std::nullopt;
        }
        auto value = tested(read.bytes);
        if (!value) {
            return std::nullopt;
        }
        return std::pair{std::move(*value), std::move(read.bytes)};
    };

    auto current = detail::readStoreFile(directory / name, maxFileBytes);
    switch (current.status) {
    case detail::FileRead::Status::missing: {
        auto copy = lastGood();
        if (!copy) {
            return std::nullopt; // a file that never existed is no issue
        }
        markDeletionUncertain(file);
        if (blocked.contains(file)) {
            return std::move(copy->first);
        }
        try {
            detail::writeFileAtomically(directory, name, copy->second);
        } catch (const std::system_error&) {
            // The copy stays where it is; the next save writes the file.
        }
        goodOnDisk.insert(name);
        return std::move(copy->first);
    }
    case detail::FileRead::Status::failed:
        markDeletionUncertain(file);
        blocked.insert(name);
        incomplete.insert(name);
        addIssue(StoreText::unusable, {name, current.description});
        return std::nullopt;
    case detail::FileRead::Status::ok:
        break;
    }
    if (auto value = tested(current.bytes)) {
        goodOnDisk.insert(name);
        return value;
    }

    // Damaged: keep a copy before anything may overwrite it.
    incomplete.insert(name);
    markDeletionUncertain(file);
    const fs::path folder = copies();
    const std::string aside = freeName(fmt::format("{}.unreadable-{}", name, stamp()));
    try {
        detail::writeFileAtomically(folder, aside, current.bytes);
    } catch (const std::system_error& error) {
        blocked.insert(name);
        addIssue(StoreText::unusable, {name, detail::systemErrorText(error.code().value())});
        return std::nullopt;
    }
    const std::string asideText = fmt::format("{}/{}", copiesFolder, aside);
    if (auto copy = lastGood()) {
        addIssue(StoreText::restored, {name, asideText});
        return std::move(copy->first);
    }
    addIssue(StoreText::unreadable, {name, asideText});
    unloadable.insert(name);
    return std::nullopt;
}

bool JSONFileStore::loadErased(std::string_view file, const Reader& reader) {
    State& s = *state_;
    const std::lock_guard guard(s.lock);
    if (!detail::isPlainFileName(file)) {
        return false;
    }
    const std::string name(file);
    detail::removeStaleTemporaries(s.directory, name, false);
    detail::removeStaleTemporaries(s.directory / copiesFolder, name, true);

    const auto takes = [&reader](const nlohmann::json& value) {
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
        auto canonical = encodedCanonical([&fallback](nlohmann::json& out) {
            if (fallback.list) {
                out = nlohmann::json::array();
                for (std::size_t i = 0; i < fallback.count; ++i) {
                    nlohmann::json element;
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

    if (!reader.list) {
        auto value = s.root(file, takes);
        if (!value) {
            registerFallback();
            return false;
        }
        // `takes` kept the record decoded from exactly this value.
        detail::Loaded loaded;
        if (value->is_object()) {
            loaded.objectEncoding = encodedCanonical(reader.encodeTaken);
            loaded.objectRaw = std::move(*value);
        }
        s.loaded[name] = std::move(loaded);
        return true;
    }

    auto value = s.root(file, [](const nlohmann::json& v) { return v.is_array(); });
    if (!value) {
        registerFallback();
        return false;
    }
    detail::Loaded loaded;
    const bool nonEmpty = !value->empty();
    for (nlohmann::json& element : *value) {
        if (!element.is_object() || !takes(element)) {
            loaded.held.push_back(std::move(element));
            continue;
        }
        // The first element of an id lends its stored form; later ones are only returned.
        auto id = detail::recordID(element);
        if (id && !loaded.raws.contains(*id)) {
            const auto encoded = encodedBy(reader.encodeTaken);
            auto canonical = encoded ? detail::canonicalForm(*encoded) : std::nullopt;
            // Most records read back exactly as stored: their stored text is the canonical one.
            auto raw = canonical && detail::sameJson(element, *encoded)
                           ? canonical
                           : detail::canonicalForm(element);
            if (canonical && raw) {
                loaded.encodings.emplace(*id, std::move(*canonical));
                loaded.raws.emplace(std::move(*id), std::move(*raw));
            }
        }
        element = nlohmann::json(); // the tree is no longer needed; free it while the rest is read
    }
    const std::size_t heldCount = loaded.held.size();
    s.loaded[name] = std::move(loaded);
    if (nonEmpty) {
        s.nonEmptyOnDisk.insert(name);
    }
    if (heldCount > 0) {
        s.incomplete.insert(name);
        s.addIssue(StoreText::held, {name, heldCount});
        // Records that did not decode may lack their id, so sync cannot tell what they were.
        s.markDeletionUncertain(file);
    }
    return true;
}

// ---- Deletion-uncertain marks and the metadata file ----

nlohmann::json JSONFileStore::State::metaForUpdate() {
    detail::removeStaleTemporaries(directory, metaFile, false);
    detail::removeStaleTemporaries(directory / copiesFolder, metaFile, true);
    const fs::path path = directory / metaFile;
    auto read = detail::readStoreFile(path, maxFileBytes);
    if (read.status == detail::FileRead::Status::missing) {
        return nlohmann::json::object();
    }
    if (read.status == detail::FileRead::Status::ok) {
        if (auto meta = parseStored(read.bytes); meta && meta->is_object()) {
            return std::move(*meta);
        }
    }
    // Unusable: move it aside, and since its marks are lost, take every list as marked.
    const fs::path folder = copies();
    const std::string aside = freeName(fmt::format("{}.unreadable-{}", metaFile, stamp()));
    if (std::rename(path.c_str(), (folder / aside).c_str()) != 0) {
        throw std::system_error(errno, std::generic_category(), "cannot move " + path.string());
    }
    deletionUncertain.insert(syncedLists.begin(), syncedLists.end());
    nlohmann::json meta = nlohmann::json::object();
    meta["deletionUncertainFiles"] = syncedLists;
    return meta;
}

JSONFileStore::NameSet JSONFileStore::State::uncertainNames(const nlohmann::json& meta) const {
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

void JSONFileStore::State::writeUncertain(nlohmann::json meta, const NameSet& names) {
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
    try {
        nlohmann::json meta = metaForUpdate();
        NameSet names = uncertainNames(meta);
        names.insert(name);
        writeUncertain(std::move(meta), names);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& error) {
        // A mark that does not last would let a later start forget it: never write the file.
        blocked.insert(name);
        addIssue(StoreText::unusable, {name, errorText(error)});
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
