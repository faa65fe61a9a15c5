// Submission photos: scrubbing and description.
#include "ostrakel/community/vizu_atlas_photo.hpp"

#include "ostrakel/photos/jpeg_scrub.hpp"
#include "ostrakel/util/json_errors.hpp"

#include <cmath>

namespace ostrakel::VizuAtlasSubmit {

namespace {

// Prepares a photo for submission in two independent halves: the scrubbed JPEG bytes and the JSON
// that describes them. scrubJpeg leaves the walk through the segments to JpegScrub and adds the
// limits on scan and size. photoMeta writes the size its caller passes, without comparing it to an
// image, and sends its floating-point inputs through finitePhotoNumber, so one bad value throws
// before anything is returned.
double finitePhotoNumber(double value) {
    if (!std::isfinite(value)) {
        throw EncodingError("photo description holds a non-finite number");
    }
    return value;
}

AnyJSON pointJson(const std::pair<double, double>& p) {
    return AnyJSON::Array{finitePhotoNumber(p.first), finitePhotoNumber(p.second)};
}

} // namespace

std::optional<Scrubbed> scrubJpeg(std::string_view bytes) {
    auto walked = JpegScrub::scrub(bytes);
    // A walk can succeed without having met a scan or a frame size, so both are tested here. The
    // limit is inclusive: 2048 by 1536 passes, 2049 by 100 gives nothing.
    if (!walked || walked->scans == 0 || walked->width == 0 || walked->height == 0 ||
        walked->width > maxSide || walked->height > maxSide) {
        return std::nullopt;
    }
    return Scrubbed{std::move(walked->bytes), walked->width, walked->height};
}

bool hasMetadata(std::string_view bytes) {
    return JpegScrub::hasMetadata(bytes);
}

AnyJSON photoMeta(bool sectionView, std::int64_t width, std::int64_t height, double rotationDeg,
                  const std::optional<Calibration>& cal,
                  const std::optional<VizuBackdrop::Mat>& mat) {
    AnyJSON::Object out;
    out["formatVersion"] = photoFormat;
    out["view"] = sectionView ? "section" : "plan";
    out["widthPx"] = width;
    out["heightPx"] = height;
    // Halves go towards positive infinity, for negative angles too: -0.0625 becomes -0.062, where
    // std::round would lead to -0.063.
    out["rotationDeg"] = std::floor(finitePhotoNumber(rotationDeg) * 1000.0 + 0.5) / 1000.0;
    if (cal) {
        AnyJSON::Object c;
        c["p1"] = pointJson(cal->p1);
        c["p2"] = pointJson(cal->p2);
        // An unset measure leaves its key out instead of writing null.
        if (cal->realDistanceM) {
            c["realDistanceM"] = finitePhotoNumber(*cal->realDistanceM);
        }
        if (cal->realDxM) {
            c["realDxM"] = finitePhotoNumber(*cal->realDxM);
        }
        if (cal->realDyM) {
            c["realDyM"] = finitePhotoNumber(*cal->realDyM);
        }
        if (cal->pointA) {
            c["pointA"] = *cal->pointA;
        }
        if (cal->pointB) {
            c["pointB"] = *cal->pointB;
        }
        out["calibration"] = std::move(c);
    }
    if (mat) {
        // The values carry no keys, so their order from a to f is part of the format.
        out["mat"] = AnyJSON::Array{finitePhotoNumber(mat->a), finitePhotoNumber(mat->b),
                                    finitePhotoNumber(mat->c), finitePhotoNumber(mat->d),
                                    finitePhotoNumber(mat->e), finitePhotoNumber(mat->f)};
    }
    return out;
}

} // namespace ostrakel::VizuAtlasSubmit
