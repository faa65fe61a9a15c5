// The contribution outbox and its file.
#include "ostrakel/community/atlas_outbox.hpp"

#include "ostrakel/community/atlas_feed_cache.hpp"
#include "ostrakel/util/atomic_file.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/sync_coding.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <system_error>

namespace ostrakel {

namespace {

bool outboxEditable(AtlasContribState state) {
    return state == AtlasContribState::draft || state == AtlasContribState::queued ||
           state == AtlasContribState::needsEvidence;
}

bool validUtf8(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        std::uint32_t scalar = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            scalar = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            scalar = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            scalar = c & 0x07;
        } else {
            return false;
        }
        if (n - i <= extra) {
            return false;
        }
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto d = static_cast<unsigned char>(text[i + k]);
            if ((d & 0xC0) != 0x80) {
                return false;
            }
            scalar = (scalar << 6) | (d & 0x3F);
        }
        const bool overlong = (extra == 2 && scalar < 0x800) || (extra == 3 && scalar < 0x10000);
        if (overlong || scalar > 0x10FFFF || (scalar >= 0xD800 && scalar <= 0xDFFF)) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

bool entryFlag(const AnyJSON::Object& o, std::string_view key, bool fallback) {
    const auto it = o.find(key);
    if (it == o.end() || it->second.isNull()) {
        return fallback;
    }
    if (const auto* flag = it->second.asBool()) {
        return *flag;
    }
    throw DecodingError(fmt::format("outbox entry \"{}\" is not a boolean", key));
}

std::int64_t entryInt(const AnyJSON::Object& o, std::string_view key) {
    const auto it = o.find(key);
    if (it == o.end() || it->second.isNull()) {
        return 0;
    }
    if (const auto value = AtlasJ::integer(&it->second)) {
        return *value;
    }
    throw DecodingError(fmt::format("outbox entry \"{}\" is not a whole number", key));
}

std::optional<std::string> entryText(const AnyJSON::Object& o, std::string_view key) {
    const auto it = o.find(key);
    if (it == o.end() || it->second.isNull()) {
        return std::nullopt;
    }
    if (const auto* text = it->second.asString()) {
        return *text;
    }
    throw DecodingError(fmt::format("outbox entry \"{}\" is not a text", key));
}

} // namespace

AnyJSON AtlasOutboxEntry::toJSON() const {
    AnyJSON::Array fileList;
    fileList.reserve(files.size());
    for (const auto& f : files) {
        fileList.push_back(f.toJSON());
    }
    AnyJSON::Object out{
        {"contribution", contribution.toJSON()},
        {"files", std::move(fileList)},
        {"state", std::string(AtlasContribStates::text(state))},
        {"submitQueued", submitQueued},
        {"withdrawQueued", withdrawQueued},
        {"dirty", dirty},
        {"attempts", attempts},
        {"updatedAt", updatedAt},
    };
    if (serverId) {
        out.emplace("serverId", *serverId);
    }
    if (lastError) {
        out.emplace("lastError", *lastError);
    }
    return out;
}

AtlasOutboxEntry AtlasOutboxEntry::fromJSON(const AnyJSON& json) {
    const auto* o = json.asObject();
    if (!o) {
        throw DecodingError("outbox entry is not an object");
    }
    const auto* contribution = json.find("contribution");
    auto read = contribution ? AtlasContribution::fromJSON(*contribution) : std::nullopt;
    if (!read) {
        throw DecodingError("atlas contribution");
    }
    AtlasOutboxEntry e{std::move(*read)};
    if (const auto* files = json.find("files"); files && !files->isNull()) {
        const auto* list = files->asArray();
        if (!list) {
            throw DecodingError("outbox entry \"files\" is not an array");
        }
        e.files.reserve(list->size());
        for (const auto& f : *list) {
            e.files.push_back(AtlasLocalFile::fromJSON(f));
        }
    }
    e.serverId = entryText(*o, "serverId");
    if (const auto* state = json.find("state")) {
        e.state = AtlasContribStates::decode(*state);
    }
    e.submitQueued = entryFlag(*o, "submitQueued", false);
    e.withdrawQueued = entryFlag(*o, "withdrawQueued", false);
    e.dirty = entryFlag(*o, "dirty", true);
    e.lastError = entryText(*o, "lastError");
    e.attempts = entryInt(*o, "attempts");
    e.updatedAt = entryInt(*o, "updatedAt");
    return e;
}

const AtlasOutboxEntry* AtlasOutbox::entry(std::string_view clientId) const {
    for (const auto& e : entries_) {
        if (e.clientId() == clientId) {
            return &e;
        }
    }
    return nullptr;
}

std::vector<AtlasOutboxEntry> AtlasOutbox::ofVizu(std::string_view vizuId) const {
    std::vector<AtlasOutboxEntry> out;
    for (const auto& e : entries_) {
        if (e.contribution.vizuId == vizuId) {
            out.push_back(e);
        }
    }
    return out;
}

std::vector<AtlasOutboxEntry> AtlasOutbox::pending() const {
    std::vector<AtlasOutboxEntry> out;
    for (const auto& e : entries_) {
        if (e.submitQueued || e.withdrawQueued) {
            out.push_back(e);
        }
    }
    return out;
}

AtlasOutbox AtlasOutbox::put(const AtlasOutboxEntry& entry) const {
    std::vector<AtlasOutboxEntry> list = entries_;
    bool replaced = false;
    for (auto& e : list) {
        if (e.clientId() == entry.clientId()) {
            e = entry;
            replaced = true;
        }
    }
    if (!replaced) {
        list.push_back(entry);
    }
    return AtlasOutbox(std::move(list));
}

AtlasOutbox AtlasOutbox::save(const AtlasContribution& contribution,
                              std::vector<AtlasLocalFile> files, std::int64_t now) const {
    const AtlasOutboxEntry* existing = entry(contribution.clientId);
    if (existing && !outboxEditable(existing->state)) {
        return *this;
    }
    AtlasOutboxEntry e = existing ? *existing : AtlasOutboxEntry{contribution};
    e.contribution = contribution;
    e.files = std::move(files);
    e.dirty = true;
    e.submitQueued = false;
    e.updatedAt = now;
    if (!existing || existing->state == AtlasContribState::queued) {
        e.state = AtlasContribState::draft;
    }
    return put(e);
}

AtlasOutbox AtlasOutbox::queueSubmit(std::string_view clientId,
                                     const std::vector<AtlasCheck>& checks,
                                     std::int64_t now) const {
    const AtlasOutboxEntry* existing = entry(clientId);
    if (!existing || !AtlasChecks::canSubmit(checks) || !outboxEditable(existing->state)) {
        return *this;
    }
    AtlasOutboxEntry e = *existing;
    e.state = AtlasContribState::queued;
    e.submitQueued = true;
    e.lastError.reset();
    e.updatedAt = now;
    return put(e);
}

AtlasOutbox AtlasOutbox::withdraw(std::string_view clientId, std::int64_t now) const {
    const AtlasOutboxEntry* existing = entry(clientId);
    if (!existing || AtlasContribStates::terminal(existing->state)) {
        return *this;
    }
    if (!existing->serverId) {
        return remove(clientId);
    }
    AtlasOutboxEntry e = *existing;
    e.submitQueued = false;
    e.withdrawQueued = true;
    e.updatedAt = now;
    return put(e);
}

AtlasOutbox AtlasOutbox::remove(std::string_view clientId) const {
    std::vector<AtlasOutboxEntry> list;
    list.reserve(entries_.size());
    for (const auto& e : entries_) {
        if (e.clientId() != clientId) {
            list.push_back(e);
        }
    }
    return AtlasOutbox(std::move(list));
}

AtlasOutbox AtlasOutbox::merge(const std::vector<AtlasRemote>& remotes) const {
    std::vector<AtlasOutboxEntry> list = entries_;
    for (auto& e : list) {
        if (e.submitQueued || e.withdrawQueued) {
            continue;
        }
        const AtlasRemote* match = nullptr;
        for (const auto& r : remotes) {
            if (r.clientId && *r.clientId == e.clientId()) {
                match = &r;
                break;
            }
        }
        if (!match && e.serverId) {
            for (const auto& r : remotes) {
                if (r.id == *e.serverId) {
                    match = &r;
                    break;
                }
            }
        }
        if (match) {
            e.serverId = match->id;
            e.state = match->state;
        }
    }
    return AtlasOutbox(std::move(list));
}

std::string AtlasOutbox::toText() const {
    AnyJSON::Array list;
    list.reserve(entries_.size());
    for (const auto& e : entries_) {
        list.push_back(e.toJSON());
    }
    try {
        return SyncCoding::encode(AnyJSON(std::move(list)));
    } catch (const EncodingError&) {
        return "[]";
    }
}

AtlasOutbox::Read AtlasOutbox::decode(std::string_view text) {
    Read result;
    if (!validUtf8(text)) {
        result.damaged = true;
        return result;
    }
    const auto parsed = AtlasJ::parse(text);
    const auto* list = parsed ? parsed->asArray() : nullptr;
    if (!list) {
        result.damaged = true;
        return result;
    }
    std::vector<AtlasOutboxEntry> entries;
    entries.reserve(list->size());
    for (const auto& element : *list) {
        try {
            AtlasOutboxEntry e = AtlasOutboxEntry::fromJSON(element);
            auto held = std::find_if(entries.begin(), entries.end(),
                                     [&e](const auto& x) { return x.clientId() == e.clientId(); });
            if (held == entries.end()) {
                entries.push_back(std::move(e));
            } else if (e.updatedAt > held->updatedAt) {
                *held = std::move(e);
            }
        } catch (const DecodingError&) {
            result.damaged = true;
        }
    }
    result.outbox = AtlasOutbox(std::move(entries));
    return result;
}

AtlasOutbox AtlasOutbox::read(const std::optional<std::string>& text) {
    return decode(text ? std::string_view(*text) : std::string_view("[]")).outbox;
}

static std::filesystem::path asideName(const std::filesystem::path& file) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
    std::filesystem::path aside = file;
    aside += fmt::format(".damaged-{}", seconds);
    std::error_code ignored;
    for (int n = 2; std::filesystem::symlink_status(aside, ignored).type() !=
                        std::filesystem::file_type::not_found &&
                    n < 1000;
         ++n) {
        aside = file;
        aside += fmt::format(".damaged-{}-{}", seconds, n);
    }
    return aside;
}

AtlasOutbox AtlasOutbox::load(const std::filesystem::path& file) {
    std::optional<std::string> bytes;
    try {
        bytes = AtomicFile::read(file, maxFileBytes);
    } catch (const FileError&) {
        // Too large, not a regular file, or unreadable: moved out of the way whole.
        std::error_code error;
        std::filesystem::rename(file, asideName(file), error);
        if (error) {
            throw FileError(file, "cannot set the unreadable outbox aside", error.value());
        }
        return AtlasOutbox{};
    }
    if (!bytes) {
        return AtlasOutbox{};
    }
    Read result = decode(*bytes);
    if (result.damaged) {
        AtomicFile::write(asideName(file), *bytes);
    }
    return std::move(result.outbox);
}

void AtlasOutbox::write(const std::filesystem::path& file) const {
    if (file.has_parent_path()) {
        std::error_code error;
        std::filesystem::create_directories(file.parent_path(), error);
        if (error) {
            throw FileError(file.parent_path(), "cannot create the folder", error.value());
        }
    }
    AtomicFile::write(file, toText());
}

} // namespace ostrakel
