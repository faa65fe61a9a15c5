// The citation of the atlas map sheet a traced cave plan was made from, and its crop.
#include "ostrakel/caveplan/vizu_atlas_map_source.hpp"

#include "ostrakel/util/json_record_internal.hpp"

namespace ostrakel::VizuAtlasMap {

// Writes the four edges as they stand, without asking `valid()`, so a crop that fails the test is
// stored all the same. The keys are the ones the reader below requires, so a key renamed here must
// be renamed there too.
nlohmann::ordered_json toJson(const Crop& c) {
    detail::RecordWriter w("VizuAtlasMap.Crop");
    w.number("l", c.l);
    w.number("t", c.t);
    w.number("r", c.r);
    w.number("b", c.b);
    return std::move(w).take();
}

// A crop that reads without error may still be unusable: l = 0.5 with r = 0.52 is 0.02 wide, under
// the 0.05 that `valid()` asks for. Callers must test it themselves before cutting an image.
Crop fromJson(const nlohmann::json& json, std::type_identity<Crop>) {
    const detail::RecordReader r(json, "VizuAtlasMap.Crop");
    return Crop{
        .l = r.requiredNumber("l"),
        .t = r.requiredNumber("t"),
        .r = r.requiredNumber("r"),
        .b = r.requiredNumber("b"),
    };
}

nlohmann::ordered_json toJson(const SourceRef& s) {
    detail::RecordWriter w("VizuAtlasMap.SourceRef");
    w.text("planId", s.planId);
    w.text("title", s.title);
    w.text("author", s.author);
    w.text("year", s.year);
    w.text("publisher", s.publisher);
    w.text("kind", s.kind);
    w.text("purpose", s.purpose);
    w.text("url", s.url);
    w.text("landingUrl", s.landingUrl);
    w.integer("page", s.page);
    w.text("sha256", s.sha256);
    w.integer("fetchedAt", s.fetchedAt);
    w.text("rightsMode", s.rightsMode);
    w.record("crop", s.crop);
    w.text("bundledFile", s.bundledFile);
    w.integer("version", s.version);
    return std::move(w).take();
}

// The member defaults of `SourceRef` play no part here, because the initializer sets each member
// from the JSON: a missing "page" is an error and does not become 1. A stored version is kept as
// read and compared with nothing.
SourceRef fromJson(const nlohmann::json& json, std::type_identity<SourceRef>) {
    const detail::RecordReader r(json, "VizuAtlasMap.SourceRef");
    return SourceRef{
        .planId = r.requiredText("planId"),
        .title = r.requiredText("title"),
        .author = r.optionalText("author"),
        .year = r.optionalText("year"),
        .publisher = r.optionalText("publisher"),
        .kind = r.requiredText("kind"),
        .purpose = r.requiredText("purpose"),
        .url = r.optionalText("url"),
        .landingUrl = r.optionalText("landingUrl"),
        .page = r.requiredInteger("page"),
        .sha256 = r.optionalText("sha256"),
        .fetchedAt = r.optionalInteger("fetchedAt"),
        .rightsMode = r.requiredText("rightsMode"),
        .crop = detail::optionalRecord<Crop>(r, "crop"),
        .bundledFile = r.optionalText("bundledFile"),
        .version = r.requiredInteger("version"),
    };
}

} // namespace ostrakel::VizuAtlasMap
