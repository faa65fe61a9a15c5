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
#include <functional>
#include <new>
#include <optional>
#include <system_error>
#include <tuple>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>
#include <utility>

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

/// Runs `step`, which encodes records for the file `name`, with the failures of encoding
/// turned into the store's errors.
template <class Step> void encodingStep(const std::string& name, Step&& step) {
    try {
        std::forward<Step>(step)();
    } catch (const detail::DuplicateRecordIds&) {
        throw FileStoreError(FileStoreError::Kind::readCorruptFile, name);
    } catch (const EncodingError& error) {
        throw FileStoreError(FileStoreError::Kind::unencodable, name, error.what());
    } catch (const nlohmann::json::exception& error) {
        throw FileStoreError(FileStoreError::Kind::unencodable, name, error.what());
    }
}

} // namespace

void JSONFileStore::State::protect(std::string_view file, bool emptyList,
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
            // The file about to be replaced becomes the copy itself where it can: the same
            // bytes, without writing them again.
            const fs::path folder = copies();
            const std::string copy = name + std::string(detail::lastGoodSuffix);
            try {
                if (!detail::linkFileAtomically(directory / name, folder, copy, current.bytes)) {
                    detail::writeFileAtomically(folder, copy, current.bytes);
                }
            } catch (const std::system_error&) {
            }
        }
    } else if (emptyList && nonEmptyOnDisk.contains(file)) {
        pruneCopies(file, detail::beforeEmptyMarker, beforeEmptyCopiesKept);
    }
}

void JSONFileStore::State::safeWrite(std::string_view file, std::string_view bytes, bool emptyList,
                                     const detail::FileRead& current) {
    protect(file, emptyList, current);
    detail::writeFileAtomically(directory, file, bytes);
    goodOnDisk.insert(std::string(file));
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

    if (writer.list) {
        s.saveList(file, writer);
        return;
    }
    detail::Encoded encoded;
    encodingStep(name, [&] {
        const auto own = s.loaded.find(file);
        detail::Loaded* ownState = own == s.loaded.end() ? nullptr : &own->second;
        nlohmann::json value;
        writer.encode(0, value);
        const auto lender = other && *other != file ? s.loaded.find(*other) : s.loaded.end();
        encoded = detail::retentionEncoded(std::move(value), ownState,
                                           lender == s.loaded.end() ? nullptr : &lender->second);
    });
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

namespace {

/// A list's bytes as they are made: compared with what the file holds and with the stand-in the
/// caller used, and written to a new file only from where they differ from both, so that an
/// unchanged list writes nothing and a changed one is never held whole. `beforeFile` runs just
/// before the new file is made, told whether the list is empty.
class ListOutput {
public:
    /// `current` and `fallback`, when given, must outlive this.
    ListOutput(const fs::path& folder, std::string_view name, const std::string* current,
               const std::string* fallback, std::function<void(bool)> beforeFile)
        : folder_(folder), name_(name), current_(current), fallback_(fallback),
          beforeFile_(std::move(beforeFile)) {}

    void element(std::string_view text) {
        add(count_ == 0 ? "[" : ",", false);
        add(text, false);
        ++count_;
    }

    /// Closes the array; the new file is made only now when the bytes are a true prefix of a
    /// reference.
    void finish() {
        add(count_ == 0 ? "[]" : "]", true);
        if (!file_ && !sameAsCurrent() && !sameAsFallback()) {
            open(sameAsCurrent_ ? current_ : fallback_, true);
        }
    }

    std::size_t count() const { return count_; }
    bool sameAsCurrent() const { return sameAsCurrent_ && current_->size() == at_; }
    bool sameAsFallback() const { return sameAsFallback_ && fallback_->size() == at_; }
    /// The new file, unless the bytes are those of a reference.
    detail::AtomicFile* file() { return file_ ? &*file_ : nullptr; }

private:
    void add(std::string_view piece, bool closing) {
        const auto same = [&](const std::string* reference) {
            return std::string_view(*reference).substr(at_, piece.size()) == piece;
        };
        // The reference the bytes so far are equal to.
        const std::string* prefix = sameAsCurrent_    ? current_
                                    : sameAsFallback_ ? fallback_
                                                      : nullptr;
        sameAsCurrent_ = sameAsCurrent_ && same(current_);
        sameAsFallback_ = sameAsFallback_ && same(fallback_);
        if (!file_ && !sameAsCurrent_ && !sameAsFallback_) {
            open(prefix, closing);
        }
        if (file_) {
            file_->append(piece);
        }
        at_ += piece.size();
    }

    void open(const std::string* prefix, bool closing) {
        beforeFile_(closing && count_ == 0);
        file_.emplace(folder_, name_);
        if (prefix && at_ > 0) {
            file_->append(std::string_view(*prefix).substr(0, at_));
        }
    }

    const fs::path& folder_;
    std::string_view name_;
    const std::string* current_;
    const std::string* fallback_;
    std::function<void(bool)> beforeFile_;
    bool sameAsCurrent_ = current_ != nullptr;
    bool sameAsFallback_ = fallback_ != nullptr;
    std::size_t at_ = 0;
    std::size_t count_ = 0;
    std::optional<detail::AtomicFile> file_;
};

} // namespace

void JSONFileStore::State::saveList(std::string_view file, const Writer& writer) {
    const std::string name(file);
    const auto current = detail::readStoreFile(directory / name, maxFileBytes);
    const bool currentRead = current.status == detail::FileRead::Status::ok;
    // What could not be loaded is not replaced by nothing, nor by the stand-in the caller used.
    const bool wasUnloadable = unloadable.contains(file);
    const auto fallback = wasUnloadable ? fallbacks.find(file) : fallbacks.end();
    // The safety copies come before the new file takes any room, as for any other write.
    ListOutput out(directory, name, currentRead ? &current.bytes : nullptr,
                   fallback == fallbacks.end() ? nullptr : &fallback->second, [&](bool emptyList) {
                       if (!(wasUnloadable && emptyList)) {
                           protect(file, emptyList, current);
                       }
                   });

    const auto own = loaded.find(file);
    detail::Loaded* ownState = own == loaded.end() ? nullptr : &own->second;
    // Held elements replaced by a record of the same id are not written: they are forgotten
    // once the file is. Only their canonical forms are looked for among the elements written.
    std::unordered_map<std::string, bool> heldWritten;
    if (ownState) {
        for (const auto& element : ownState->held) {
            if (auto canonical = detail::canonicalForm(element)) {
                heldWritten.emplace(std::move(*canonical), false);
            }
        }
    }
    try {
        const auto element = [&](std::string_view text) {
            if (!heldWritten.empty()) {
                if (const auto it = heldWritten.find(std::string(text)); it != heldWritten.end()) {
                    it->second = true;
                }
            }
            out.element(text);
        };
        const detail::ListText asText{writer.text, writer.text ? &partTexts[name] : nullptr};
        encodingStep(name, [&] {
            detail::retentionStreamedList(writer.count, writer.encode, ownState, element, asText);
            out.finish();
        });
    } catch (const std::system_error& error) {
        throw systemFailure(error, file);
    }
    const bool emptyList = out.count() == 0;
    if (wasUnloadable && (emptyList || out.sameAsFallback())) {
        return;
    }
    if (currentRead && out.sameAsCurrent()) {
        savedCompletely.insert(name);
        return;
    }
    try {
        out.file()->commit();
    } catch (const std::system_error& error) {
        throw systemFailure(error, file);
    }
    goodOnDisk.insert(name);

    if (own != loaded.end() && !own->second.held.empty()) {
        std::erase_if(own->second.held, [&heldWritten](const nlohmann::json& element) {
            const auto canonical = detail::canonicalForm(element);
            return canonical && !heldWritten[*canonical];
        });
    }
    eraseName(unloadable, file);
    if (const auto it = fallbacks.find(file); it != fallbacks.end()) {
        fallbacks.erase(it);
    }
    if (emptyList) {
        eraseName(nonEmptyOnDisk, file);
    } else {
        nonEmptyOnDisk.insert(name);
    }
    savedCompletely.insert(name);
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
