// Fuzz target: the line tracer and the retrace over arbitrary small gray images.
#include "ostrakel/cave/photo/vizu_photo_retrace.hpp"
#include "ostrakel/cave/photo/vizu_photo_trace.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using namespace ostrakel;
using VizuPhotoPlan::Gray;
using VizuPhotoPlan::Px;

/// Reads the input front to back; past its end every read gives zeros.
struct Bytes {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;

    std::uint8_t byte() { return at < size ? data[at++] : 0; }
    /// A coordinate a little beyond the image on either side, in quarter pixels.
    double coord(int side) {
        const int raw = byte() | (byte() << 8);
        return (raw % ((side + 8) * 4)) / 4.0 - 4.0;
    }
    double real() {
        double v = 0;
        std::uint8_t raw[sizeof v];
        for (auto& b : raw) {
            b = byte();
        }
        std::memcpy(&v, raw, sizeof v);
        return v;
    }
};

void photoTraceCheck(bool ok) {
    if (!ok) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes in{data, size};
    const int w = 1 + in.byte() % 64;
    const int h = 1 + in.byte() % 64;
    const Px from{in.coord(w), in.coord(h)};
    const Px to{in.coord(w), in.coord(h)};
    // Pixels: a run-length form so that short inputs still draw lines on paper.
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w * h), 255);
    for (std::size_t i = 0; i < px.size() && in.at < in.size;) {
        const std::uint8_t gray = in.byte();
        const std::size_t run = 1 + in.byte() % 32;
        for (std::size_t k = 0; k < run && i < px.size(); ++k) {
            px[i++] = gray;
        }
    }
    const auto image = Gray::checked(w, h, std::move(px));
    photoTraceCheck(image.has_value());

    if (const auto path = VizuPhotoTrace::trace(*image, from, to)) {
        photoTraceCheck(path->size() >= 2);
        photoTraceCheck(path->front() == (Px{std::floor(from.x + 0.5), std::floor(from.y + 0.5)}));
        photoTraceCheck(path->back() == (Px{std::floor(to.x + 0.5), std::floor(to.y + 0.5)}));
        for (const auto& p : *path) {
            photoTraceCheck(p.x >= 0 && p.x < w && p.y >= 0 && p.y < h);
        }
    }
    const std::vector<Px> taps{from, to, {in.coord(w), in.coord(h)}};
    const auto route = VizuPhotoTrace::traceRoute(*image, taps);
    photoTraceCheck(route.route.front() == from && route.failed.size() <= 2);

    // A three-point photo plan over the same image with a calibration from the input.
    VizuPlan plan;
    plan.photoPlan = VizuPhotoPlan::Draft{.mPerPx = 0.1, .errRel = 0.05};
    for (const Px& tap : taps) {
        VizuPoint p;
        p.x = tap.x;
        p.y = tap.y;
        plan.points.push_back(p);
        plan.photoPlan->points.push_back({.pointId = p.id});
    }
    VizuBackdrop::Mat mat;
    if (in.byte() & 1) {
        mat = VizuBackdrop::Mat{in.real(), in.real(), in.real(), in.real(), in.real(), in.real()};
    }
    const auto r = VizuPhotoPlan::retrace(plan, mat, *image);
    if (const auto* done = r.retraced()) {
        photoTraceCheck(done->plan.points.size() < 32 &&
                        done->draft.points.size() == done->plan.points.size());
        photoTraceCheck(done->plan.points.front().id == plan.points.front().id &&
                        done->plan.points.back().id == plan.points.back().id);
    }
    return 0;
}
