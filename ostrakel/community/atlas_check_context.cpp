// Building the check context from the local atlas data.
#include "ostrakel/community/atlas_check_context.hpp"

#include "ostrakel/caveplan/vizu_atlas_catalog.hpp"
#include "ostrakel/community/atlas_checks.hpp"
#include "ostrakel/community/atlas_pin_build.hpp"

#include <algorithm>
#include <map>

namespace ostrakel::AtlasChecks {

namespace {

// Assembles the JSON context that the contribution rules read, from the cached feed values of one
// cave, the catalogue and the local files. context copies sequence numbers first, then, for a
// known cave, collects routes, sections, accepted values, media hashes and texts, with section
// links gathered through this function in both directions and without repeats. check builds a
// contribution whose attachments are its local files, pairs it with that context and hands both to
// run. Attachment ids must agree on both sides, which is why both take them from checkId.
void link(std::map<std::string, std::vector<std::string>>& topology, const std::string& a,
          const std::string& b) {
    auto add = [&topology](const std::string& from, const std::string& to) {
        auto& list = topology[from];
        if (std::find(list.begin(), list.end(), to) == list.end()) {
            list.push_back(to);
        }
    };
    add(a, b);
    add(b, a);
}

std::string_view ownerOf(std::string_view key) {
    // A key without "#" is its own owner, since substr with npos takes the whole text; nameOf
    // gives an empty name for such a key.
    return key.substr(0, key.find('#'));
}

std::string_view nameOf(std::string_view key) {
    const auto hash = key.find('#');
    return hash == std::string_view::npos ? std::string_view{} : key.substr(hash + 1);
}

AnyJSON textArray(const std::vector<std::string>& list) {
    AnyJSON::Array out;
    out.reserve(list.size());
    for (const auto& s : list) {
        out.emplace_back(s);
    }
    return out;
}

} // namespace

AnyJSON::Object context(std::string_view vizuId, const AtlasCache& cache,
                        const VizuAtlasCatalog* catalog, const std::vector<AtlasLocalFile>& files,
                        std::string_view today) {
    const auto values = cache.ofVizu(vizuId);
    AnyJSON::Object ctx;
    ctx["today"] = std::string(today);
    AnyJSON::Object current;
    // Filled even for a cave that is not known; it is then empty, because known is true as soon as
    // the feed has a value.
    for (const auto& [key, datum] : values) {
        current[key] = datum.seq;
    }
    ctx["currentSeq"] = std::move(current);

    // Either source is enough: a catalogue cave without feed values gets empty lists, while a cave
    // in neither gets no "vizu" member, which run reports as vizu_unknown.
    const bool known = (catalog && catalog->record(vizuId)) || !values.empty();
    if (known) {
        const auto routes = AtlasPins::atlasRoutes(cache, vizuId);
        std::vector<std::string> sections;
        std::map<std::string, std::vector<std::string>> topology;
        for (const auto& r : routes) {
            const auto s = AtlasPins::atlasSections(cache, r);
            for (const auto& id : s) {
                // Routes may share a section, so each id is listed once, in the order first met.
                if (std::find(sections.begin(), sections.end(), id) == sections.end()) {
                    sections.push_back(id);
                }
            }
            // Neighbours along a route count as connected. Sections A, B, C give A to B, B to A
            // and C, and C to B. Starting at 1 keeps k - 1 valid, also for an empty route.
            for (std::size_t k = 1; k < s.size(); ++k) {
                link(topology, s[k - 1], s[k]);
            }
        }
        AnyJSON::Object accepted;
        AnyJSON::Array shas;
        AnyJSON::Array texts;
        for (const auto& [key, datum] : values) {
            const std::string_view name = nameOf(key);
            if (name == "section.connectsTo") {
                // An explicit connection adds to the links that come from route order; link skips
                // a pair already present.
                if (const auto* to = datum.value.asString()) {
                    link(topology, std::string(ownerOf(key)), *to);
                }
            }
            if (datum.isNavigation()) {
                AnyJSON v = datum.value;
                // run compares accepted lengths with contributed ones already converted to metres,
                // so values in feet are converted here and not there.
                if (datum.unit == "ft") {
                    const double* n = datum.value.asNumber();
                    v = n ? *n * ft : 0.0;
                }
                accepted[key] = AnyJSON::Object{{"value", std::move(v)}, {"seq", datum.seq}};
            }
            if (name.starts_with("media.")) {
                const auto* o = datum.value.asObject();
                const auto* sha = datum.value.find("sha256");
                // Only a media value that is a filled object with a text hash takes part in the
                // duplicate test.
                if (o && !o->empty() && sha && sha->asString()) {
                    shas.emplace_back(*sha->asString());
                }
            }
            if (name.starts_with("text.")) {
                if (const auto* text = datum.value.asString()) {
                    texts.emplace_back(*text);
                }
            }
        }
        AnyJSON::Object links;
        for (const auto& [id, list] : topology) {
            links[id] = textArray(list);
        }
        const bool blocked =
            std::find(rightsBlocked.begin(), rightsBlocked.end(), vizuId) != rightsBlocked.end();
        ctx["vizu"] = AnyJSON::Object{
            {"id", std::string(vizuId)},          {"routes", textArray(routes)},
            {"sections", textArray(sections)},    {"knownMaxDepthM", nullptr},
            {"rightsBlocked", blocked},           {"accepted", std::move(accepted)},
            {"topology", std::move(links)},       {"attachmentSha256", std::move(shas)},
            {"publishedTexts", std::move(texts)},
        };
    }
    AnyJSON::Object attachments;
    for (const auto& f : files) {
        const std::string id = f.checkId();
        // The size and type stored here are what run judges; an id missing from this object would
        // be treated as a file of no accepted type.
        attachments[id] = AnyJSON::Object{{"id", id},
                                          {"kind", f.kind},
                                          {"mime", f.mime},
                                          {"bytes", f.bytes},
                                          {"sha256", f.sha256}};
    }
    ctx["attachments"] = std::move(attachments);
    return ctx;
}

std::vector<AtlasCheck> check(const AtlasContribution& contribution,
                              const std::vector<AtlasLocalFile>& files, const AtlasCache& cache,
                              const VizuAtlasCatalog* catalog, std::string_view today) {
    AtlasContribution judged = contribution;
    judged.attachments.clear();
    for (const auto& f : files) {
        // Evidence files stay in the context but are not listed as attachments, so they count
        // neither towards the attachment limit nor as content. The caller's contribution is
        // untouched, as judged is a copy.
        if (f.kind != "evidence") {
            judged.attachments.push_back(f.checkId());
        }
    }
    const AnyJSON json = judged.toJSON();
    return run(*json.asObject(), context(contribution.vizuId, cache, catalog, files, today));
}

} // namespace ostrakel::AtlasChecks
