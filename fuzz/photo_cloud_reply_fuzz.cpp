// Fuzz target: the reading service's reply to a map photo.
#include "ostrakel/cave/photo/vizu_photo_cloud.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

using namespace ostrakel;

void photoCloudReplyCheck(bool ok) {
    if (!ok) {
        std::abort();
    }
}

bool inside(VizuPhotoPlan::Px p, int w, int h) {
    return std::isfinite(p.x) && std::isfinite(p.y) && p.x >= 0 && p.y >= 0 && p.x <= w && p.y <= h;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    for (const auto& [w, h] : {std::pair{4000, 3000}, std::pair{1, 1}}) {
        const auto s = VizuPhotoCloud::parse(reply, w, h);
        if (!s) {
            continue;
        }
        photoCloudReplyCheck(s->scaleA.has_value() == s->scaleB.has_value());
        if (s->scaleA) {
            photoCloudReplyCheck(inside(*s->scaleA, w, h) && inside(*s->scaleB, w, h));
            photoCloudReplyCheck(s->scaleA->x != s->scaleB->x || s->scaleA->y != s->scaleB->y);
        } else {
            photoCloudReplyCheck(!s->labelM);
        }
        photoCloudReplyCheck(!s->labelM || (*s->labelM >= 0.1 && *s->labelM <= 20000));
        photoCloudReplyCheck(s->route.size() <= VizuPhotoCloud::maxPoints);
        for (const auto& p : s->route) {
            photoCloudReplyCheck(inside(p.at, w, h) && p.name.empty());
            photoCloudReplyCheck(!p.depth || (p.depth->v && *p.depth->v >= 0 &&
                                              *p.depth->v <= 300 && !p.depth->confirmed));
        }
        photoCloudReplyCheck(s->note.size() <= reply.size());
    }
    (void)VizuPhotoCloud::parse(reply, 0, 10);
    return 0;
}
