// The contributions kept on this machine until the atlas service has them: drafts, queued
// submissions and queued withdrawals, stored as one file.
#pragma once

#include "ostrakel/community/atlas_check.hpp"
#include "ostrakel/community/atlas_contribution.hpp"
#include "ostrakel/community/atlas_remote.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ostrakel {

class AtlasApi;

struct AtlasOutboxEntry {
    AtlasContribution contribution;
    std::vector<AtlasLocalFile> files{};
    std::optional<std::string> serverId{};
    AtlasContribState state = AtlasContribState::draft;
    bool submitQueued = false;
    bool withdrawQueued = false;
    bool dirty = true; ///< the service's copy is out of date
    std::optional<std::string> lastError{};
    std::int64_t attempts = 0;
    std::int64_t updatedAt = 0;

    const std::string& clientId() const { return contribution.clientId; }

    AnyJSON toJSON() const;
    /// Throws `DecodingError` for an unreadable contribution or a member of the wrong kind.
    static AtlasOutboxEntry fromJSON(const AnyJSON& json);
    friend bool operator==(const AtlasOutboxEntry&, const AtlasOutboxEntry&) = default;
};

/// An immutable list of entries; every change returns a new outbox.
class AtlasOutbox {
public:
    /// Largest outbox file read.
    static constexpr std::uintmax_t maxFileBytes = 64u * 1024u * 1024u;

    AtlasOutbox() = default;
    explicit AtlasOutbox(std::vector<AtlasOutboxEntry> entries) : entries_(std::move(entries)) {}

    const std::vector<AtlasOutboxEntry>& entries() const { return entries_; }
    const AtlasOutboxEntry* entry(std::string_view clientId) const;
    std::vector<AtlasOutboxEntry> ofVizu(std::string_view vizuId) const;
    /// Entries with a submission or a withdrawal waiting, in order.
    std::vector<AtlasOutboxEntry> pending() const;

    /// Unchanged once the contribution was submitted or is final; a queued one goes back to
    /// draft and must be queued again.
    AtlasOutbox save(const AtlasContribution& contribution, std::vector<AtlasLocalFile> files,
                     std::int64_t now) const;
    /// Unchanged when the findings block or the entry cannot be submitted in its state.
    AtlasOutbox queueSubmit(std::string_view clientId, const std::vector<AtlasCheck>& checks,
                            std::int64_t now) const;
    /// Queues a withdrawal of what the service knows; removes what it never had.
    AtlasOutbox withdraw(std::string_view clientId, std::int64_t now) const;
    AtlasOutbox remove(std::string_view clientId) const;
    /// Takes the service's id and state into entries with no local work waiting.
    AtlasOutbox merge(const std::vector<AtlasRemote>& remotes) const;
    /// Replaces every entry of the same client id in its place, else appends.
    AtlasOutbox put(const AtlasOutboxEntry& entry) const;

    /// Compact, sorted keys; "[]" when an entry cannot be written.
    std::string toText() const;

    struct Read;
    /// The readable entries; one per client id (a later one wins only when newer). An entry
    /// that does not decode is left out without losing the others.
    static Read decode(std::string_view text);
    static AtlasOutbox read(const std::optional<std::string>& text);
    /// A file that is missing gives an empty outbox. A file that does not decode whole is first
    /// copied aside under "<name>.damaged-<unix seconds>" (one that cannot be read at all is
    /// moved there), so that writing the outbox later never loses what could not be read.
    /// Throws `FileError` only when that copy cannot be made: the file must then not be
    /// replaced.
    static AtlasOutbox load(const std::filesystem::path& file);
    /// Atomically, mode 0600, creating the folder. Throws `FileError`.
    void write(const std::filesystem::path& file) const;

    struct Report;
    struct Flushed;
    using ReadFile = std::function<std::optional<std::string>(const AtlasLocalFile&)>;
    /// Sends the pending work, one request at a time, recording every completed step in the
    /// returned outbox; never throws. A refusal of one contribution takes it out of the queue
    /// back to draft and goes on; a closed service, a needed sign-in, a server fault (5xx, 429,
    /// 408) or a lost connection stops the sending with the queue kept.
    Flushed flush(AtlasApi& api, const ReadFile& readFile, std::int64_t now) const;

    friend bool operator==(const AtlasOutbox&, const AtlasOutbox&) = default;

private:
    std::vector<AtlasOutboxEntry> entries_;
};

struct AtlasOutbox::Read {
    AtlasOutbox outbox;
    bool damaged = false; ///< the text, or one of its entries, did not decode
};

struct AtlasOutbox::Report {
    std::vector<std::string> sent{};             ///< client ids, in the order they completed
    std::map<std::string, std::string> failed{}; ///< client id → the refusal's code
    bool offline = false;
    bool notLaunched = false;
    bool signInNeeded = false;

    friend bool operator==(const Report&, const Report&) = default;
};

struct AtlasOutbox::Flushed {
    AtlasOutbox outbox;
    Report report;
};

} // namespace ostrakel
