// Reading the atlas service's contribution and status replies.
#include "ostrakel/community/atlas_remote.hpp"

#include "ostrakel/community/atlas_feed_cache.hpp"

namespace ostrakel {

namespace {

// Turns the service's JSON replies into plain records without failing: a member that is missing or
// of another kind leaves a default or an empty optional. AtlasRemote::from() gathers checks, the
// reason and the identifying texts from the top level and the nested "contribution";
// AtlasStatus::from() reads the submission mode and the reviewer counts. Both read texts through
// remoteText(), which accepts a null object, so a reply without the nested part needs no case of
// its own.
const std::string* remoteText(const AnyJSON::Object* o, std::string_view key) {
    if (!o) {
        return nullptr;
    }
    const auto it = o->find(key);
    return it == o->end() ? nullptr : it->second.asString();
}

std::optional<std::string> firstText(const std::string* a, const std::string* b) {
    if (a) {
        return *a;
    }
    if (b) {
        return *b;
    }
    return std::nullopt;
}

bool blank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n\v\f") == std::string::npos;
}

} // namespace

AtlasRemote AtlasRemote::from(const AnyJSON::Object& reply) {
    AtlasRemote r;
    const auto nestedIt = reply.find("contribution");
    const AnyJSON::Object* nested = nestedIt == reply.end() ? nullptr : nestedIt->second.asObject();
    const auto checksIt = reply.find("checks");
    r.checks = AtlasChecks::read(checksIt == reply.end() ? nullptr : &checksIt->second);

    std::optional<std::string> reason;
    bool fromReview = false;
    if (const auto reviews = reply.find("reviews"); reviews != reply.end()) {
        if (const auto* list = reviews->second.asArray()) {
            // The search runs from the end and stops at the first entry that is an object, with or
            // without a reason in it. Earlier reviews are thus not consulted.
            for (auto it = list->rbegin(); it != list->rend(); ++it) {
                if (const auto* review = it->asObject()) {
                    if (const auto* text = remoteText(review, "reason")) {
                        reason = *text;
                        fromReview = true;
                    }
                    break;
                }
            }
        }
    }
    if (!fromReview) {
        reason = firstText(remoteText(&reply, "reason"), nullptr);
    }
    // A blank reason from the last review is dropped here, and the top-level one does not step in,
    // since fromReview is already set.
    if (reason && !blank(*reason)) {
        r.reason = std::move(reason);
    }
    r.id = firstText(remoteText(&reply, "id"), nullptr).value_or(std::string{});
    r.clientId = firstText(remoteText(&reply, "clientId"), remoteText(nested, "clientId"));
    r.state = AtlasContribStates::of(firstText(remoteText(&reply, "state"), nullptr));
    r.vizuId = firstText(remoteText(&reply, "vizuId"), remoteText(nested, "vizuId"));
    r.title = firstText(remoteText(nested, "title"), remoteText(&reply, "title")).value_or("");
    r.kind = firstText(remoteText(nested, "kind"), remoteText(&reply, "kind"));
    return r;
}

AtlasStatus AtlasStatus::from(const AnyJSON::Object& reply) {
    AtlasStatus s;
    // An unknown mode leaves the default "off", so submissions stay closed.
    if (const auto* mode = remoteText(&reply, "submissions");
        mode && (*mode == "off" || *mode == "internal" || *mode == "public")) {
        s.submissions = *mode;
    }
    auto count = [&reply](std::string_view key) {
        const auto it = reply.find(key);
        return it == reply.end() ? 0 : AtlasJ::integer(&it->second).value_or(0);
    };
    s.reviewers = count("reviewers");
    s.qualifiedReviewers = count("qualifiedReviewers");
    return s;
}

} // namespace ostrakel
