// Sending the outbox's queued work to the atlas service, step by step.
#include "ostrakel/community/atlas_api.hpp"
#include "ostrakel/community/atlas_outbox.hpp"
#include "ostrakel/sync/sync_error.hpp"

#include <fmt/format.h>

namespace ostrakel {

namespace {

/// The contribution as the service should hold it: its attachments named by their server ids,
/// evidence apart.
AtlasContribution formToSend(const AtlasOutboxEntry& e) {
    AtlasContribution c = e.contribution;
    c.attachments.clear();
    const AtlasLocalFile* evidence = nullptr;
    for (const auto& f : e.files) {
        if (f.kind == "evidence") {
            if (!evidence) {
                evidence = &f;
            }
        } else if (f.serverId) {
            c.attachments.push_back(*f.serverId);
        }
    }
    if (c.permission && evidence && evidence->serverId) {
        c.permission->evidenceAttachmentId = evidence->serverId;
    }
    return c;
}

struct FlushStop {};

/// Server faults and lost replies say nothing about the contribution: the queue is kept.
bool serverFault(int status) {
    return status == 0 || status == 408 || status == 429 || status >= 500;
}

} // namespace

AtlasOutbox::Flushed AtlasOutbox::flush(AtlasApi& api, const ReadFile& readFile,
                                        std::int64_t now) const {
    Flushed out{*this, {}};
    const std::vector<AtlasOutboxEntry> work = pending();
    for (const AtlasOutboxEntry& queued : work) {
        AtlasOutboxEntry e = queued;
        auto store = [&out, &e] { out.outbox = out.outbox.put(e); };
        // Records the failure on the entry; true when sending must stop.
        auto fail = [&](const std::string& code, bool stop) {
            ++e.attempts;
            e.lastError = code;
            if (!stop) {
                if (!e.withdrawQueued) {
                    e.state = AtlasContribState::draft;
                }
                e.submitQueued = false;
                e.withdrawQueued = false;
                out.report.failed[e.clientId()] = code;
            }
            store();
            return stop;
        };
        try {
            try {
                if (e.withdrawQueued) {
                    if (!e.serverId) {
                        out.outbox = out.outbox.remove(e.clientId());
                        out.report.sent.push_back(e.clientId());
                        continue;
                    }
                    const AtlasRemote r = api.withdraw(*e.serverId);
                    e.withdrawQueued = false;
                    e.state = r.state == AtlasContribState::draft ? AtlasContribState::withdrawn
                                                                  : r.state;
                    e.lastError.reset();
                    store();
                    out.report.sent.push_back(e.clientId());
                    continue;
                }
                if (!e.serverId) {
                    AtlasContribution bare = e.contribution;
                    bare.attachments.clear();
                    const AtlasRemote r = api.create(bare);
                    e.serverId = r.id;
                    e.dirty = true;
                    store();
                }
                for (auto& f : e.files) {
                    if (f.serverId) {
                        continue;
                    }
                    const auto bytes = readFile(f);
                    if (!bytes) {
                        throw AtlasApiError("file_missing", 0);
                    }
                    f.serverId = api.upload(*e.serverId, *bytes, f.fileName, f.kind);
                    e.dirty = true;
                    store();
                }
                if (e.dirty) {
                    AtlasContribution form = formToSend(e);
                    (void)api.update(*e.serverId, form);
                    e.contribution = std::move(form);
                    e.dirty = false;
                    store();
                }
                const AtlasRemote r = api.submit(*e.serverId);
                e.submitQueued = false;
                e.state =
                    r.state == AtlasContribState::draft ? AtlasContribState::submitted : r.state;
                ++e.attempts;
                e.lastError.reset();
                e.updatedAt = now;
                store();
                out.report.sent.push_back(e.clientId());
            } catch (const AtlasApiError& error) {
                const bool closed = error.notLaunched();
                const bool signIn = error.authNeeded();
                if (closed || signIn) {
                    out.report.notLaunched = out.report.notLaunched || closed;
                    out.report.signInNeeded = out.report.signInNeeded || signIn;
                    fail(error.code(), true);
                    throw FlushStop{};
                }
                const bool missingFile = error.code() == "file_missing";
                if (!missingFile &&
                    (serverFault(error.status()) || error.code() == "reply_too_large")) {
                    out.report.offline = true;
                    fail(error.code(), true);
                    throw FlushStop{};
                }
                fail(error.code(), false);
            } catch (const SyncError& error) {
                switch (error.kind()) {
                case SyncError::Kind::notSignedIn:
                    out.report.signInNeeded = true;
                    fail("not_signed_in", true);
                    break;
                case SyncError::Kind::http:
                    if (serverFault(error.status())) {
                        out.report.offline = true;
                    }
                    fail(error.detail().empty() ? fmt::format("http_{}", error.status())
                                                : error.detail(),
                         true);
                    break;
                case SyncError::Kind::badServer:
                    fail("badServer", true);
                    break;
                case SyncError::Kind::pending:
                    fail("pending", true);
                    break;
                case SyncError::Kind::expired:
                    fail("expired", true);
                    break;
                case SyncError::Kind::decoding:
                    fail("decoding", true);
                    break;
                }
                throw FlushStop{};
            } catch (const std::exception&) {
                out.report.offline = true;
                fail("offline", true);
                throw FlushStop{};
            }
        } catch (const FlushStop&) {
            return out;
        }
    }
    return out;
}

} // namespace ostrakel
