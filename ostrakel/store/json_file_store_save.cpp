// The writing half of the JSON file store: saves, the safe write with its safety copies, and
// the metadata file.
#include "ostrakel/store/json_file_store.hpp"

#include "ostrakel/store/file_store_error.hpp"
#include "ostrakel/store/json_file_store_internal.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/json_reader.hpp"
#include "ostrakel/util/json_record_internal.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <new>
#include <system_error>
#include <tuple>
#include <unistd.h>
#include <unordered_set>

namespace ostrakel {

namespace fs = std::filesystem;

namespace {

void eraseName(JSONFileStore::NameSet& names, std::string_view name) {
    if (const auto it = names.find(name); it != names.end()) {
        names.erase(it);
    }
}

FileStoreError systemFailure(const std::system_error& error, std::string_view file) {
    const int code = error.code().value();
    return FileStoreError(FileStoreError::kindOfSystemError(code), std::string(file),
                          detail::systemErrorText(code));
}

} // namespace

void JSONFileStore::State::safeWrite(std::string_view file, std::string_view bytes, bool emptyList,
                                     const detail::FileRead& current) {
    const std::string name(file);
    if (current.status == detail::FileRead::Status::ok) {
        if (!goodOnDisk.contains(file) && [&] {
                try {
                    parseJson(current.bytes, {maxFileDepth, maxFileBytes});
                    return true;
                } catch (const JsonReadError&) {
                    return false;
                }
            }()) {
            goodOnDisk.insert(name);
        }
        if (emptyList && nonEmptyOnDisk.contains(file)) {
            const fs::path folder = copies();
            try {
                detail::writeFileAtomically(
                    folder,
                    freeName(fmt::format("{}{}{}", name, detail::beforeEmptyMarker, stamp())),
                    current.bytes);
            } catch (const std::system_error&) {
                // A safety copy must not stop the save it protects.
            }
            pruneCopies(file, detail::beforeEmptyMarker, beforeEmptyCopiesKept);
        }
        if (goodOnDisk.contains(file)) {
            // Replaced in one step, so a last good copy exists at every moment.
            try {
                detail::writeFileAtomically(copies(), name + std::string(detail::lastGoodSuffix),
                                            current.bytes);
            } catch (const std::system_error&) {
            }
        }
    } else if (emptyList && nonEmptyOnDisk.contains(file)) {
        pruneCopies(file, detail::beforeEmptyMarker, beforeEmptyCopiesKept);
    }
    detail::writeFileAtomically(directory, name, bytes);
    goodOnDisk.insert(name);
}

void JSONFileStore::saveErased(std::string_view file, const Writer& writer,
                               std::optional<std::string_view> other) {
    State& s = *state_;
    const std::lock_guard guard(s.lock);
    const std::string name(file);
    if (!s.writable()) {
        throw FileStoreError(FileStoreError::Kind::noAccess, name);
    }
    if (s.unprotectedNoSpace.contains(file)) {
        throw FileStoreError(FileStoreError::Kind::unprotectedNoSpace, name);
    }
    if (!detail::isPlainFileName(file) || s.blocked.contains(file)) {
        throw FileStoreError(FileStoreError::Kind::writeNoPermission, name);
    }

    detail::Encoded encoded;
    try {
        const auto own = s.loaded.find(file);
        detail::Loaded* ownState = own == s.loaded.end() ? nullptr : &own->second;
        if (writer.list) {
            std::error_code ignored;
            const auto stored = fs::file_size(s.directory / name, ignored);
            // A list mostly keeps its size from one save to the next: a little room for growth.
            const std::size_t hint = ignored || stored > maxFileBytes ? 0 : stored + stored / 16;
            encoded = detail::retentionEncodedList(writer.count, writer.encode, ownState, hint);
        } else {
            nlohmann::json value;
            writer.encode(0, value);
            const auto lender = other && *other != file ? s.loaded.find(*other) : s.loaded.end();
            encoded = detail::retentionEncoded(
                std::move(value), ownState, lender == s.loaded.end() ? nullptr : &lender->second);
        }
    } catch (const detail::DuplicateRecordIds&) {
        throw FileStoreError(FileStoreError::Kind::readCorruptFile, name);
    } catch (const EncodingError& error) {
        throw FileStoreError(FileStoreError::Kind::unencodable, name, error.what());
    } catch (const nlohmann::json::exception& error) {
        throw FileStoreError(FileStoreError::Kind::unencodable, name, error.what());
    }
    const bool emptyList = encoded.array && encoded.elements.empty();

    // What could not be loaded is not replaced by nothing, nor by the stand-in the caller used.
    if (s.unloadable.contains(file)) {
        if (emptyList) {
            return;
        }
        if (const auto fallback = s.fallbacks.find(file);
            fallback != s.fallbacks.end() && fallback->second == encoded.bytes) {
            return;
        }
    }

    const auto current = detail::readStoreFile(s.directory / name, maxFileBytes);
    if (current.status == detail::FileRead::Status::ok && current.bytes == encoded.bytes) {
        s.savedCompletely.insert(name);
        return;
    }
    try {
        s.safeWrite(file, encoded.bytes, emptyList, current);
    } catch (const std::system_error& error) {
        throw systemFailure(error, file);
    }

    if (encoded.array) {
        if (const auto it = s.loaded.find(file); it != s.loaded.end() && !it->second.held.empty()) {
            // Held elements replaced by a record of the same id were not written: forget them.
            std::unordered_set<std::string_view> written;
            for (const auto& [at, length] : encoded.elements) {
                written.insert(std::string_view(encoded.bytes).substr(at, length));
            }
            auto& held = it->second.held;
            std::erase_if(held, [&written](const nlohmann::json& element) {
                const auto canonical = detail::canonicalForm(element);
                return canonical && !written.contains(*canonical);
            });
        }
    }
    eraseName(s.unloadable, file);
    if (const auto it = s.fallbacks.find(file); it != s.fallbacks.end()) {
        s.fallbacks.erase(it);
    }
    if (encoded.array) {
        if (emptyList) {
            eraseName(s.nonEmptyOnDisk, file);
        } else {
            s.nonEmptyOnDisk.insert(name);
        }
    }
    s.savedCompletely.insert(name);
}

void JSONFileStore::writeMeta(std::string_view writer) {
    State& s = *state_;
    const std::lock_guard guard(s.lock);
    const std::string name(metaFile);
    if (!s.writable()) {
        throw FileStoreError(FileStoreError::Kind::noAccess, name);
    }
    try {
        nlohmann::json meta = s.metaForUpdate();
        std::int64_t version = 0;
        if (const auto stored = meta.find("schemaVersion"); stored != meta.end()) {
            version = detail::jsonInteger(*stored).value_or(0);
        }
        meta["schemaVersion"] = std::max<std::int64_t>(version, schemaVersion);
        meta["lastWriter"] = writer;
        const std::string bytes = detail::compactText(meta);
        s.safeWrite(metaFile, bytes, false,
                    detail::readStoreFile(s.directory / name, maxFileBytes));
    } catch (const std::system_error& error) {
        throw systemFailure(error, metaFile);
    } catch (const EncodingError& error) {
        throw FileStoreError(FileStoreError::Kind::unencodable, name, error.what());
    }
}

} // namespace ostrakel
