// Fuzz target: reading pasted texts as share texts and share links, and the codecs under them.
#include "ostrakel/deco/plan_validation.hpp"
#include "ostrakel/docs/plan_share.hpp"
#include "ostrakel/store/plan_record_codec.hpp"
#include "ostrakel/util/base64url.hpp"
#include "ostrakel/util/deflate.hpp"
#include "ostrakel/util/json_errors.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ostrakel;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // The planner's own draft check takes whatever the reader accepts.
    const auto draft = PlanShare::decode(text);
    if (draft && !isEditableDraft(*draft)) {
        std::abort();
    }

    // Every plan that decodes writes a share text that decodes to the same plan.
    const auto plan = PlanShare::decode(text, [](const PlanInput&) { return true; });
    if (plan) {
        try {
            const auto again =
                PlanShare::decode(PlanShare::encode(*plan), [](const PlanInput&) { return true; });
            if (!again || again->id != plan->id || again->name != plan->name ||
                !(again->cylinders == plan->cylinders) || !(again->levels == plan->levels)) {
                std::abort();
            }
        } catch (const EncodingError&) {
            // A record with a value the writer refuses (an id in another form) is no crash.
        }
    }
    if (PlanShare::containsPlan(text) !=
        (PlanShare::findPayload(text) || PlanShare::linkId(text))) {
        std::abort();
    }

    // The raw layers: base64url round trips, and inflating never passes its bound.
    if (const auto bytes = Base64Url::decode(text)) {
        if (Base64Url::decode(Base64Url::encode(*bytes)) != bytes) {
            std::abort();
        }
    }
    if (const auto inflated = Deflate::decompress(text, 4096)) {
        if (inflated->empty() || inflated->size() > 4096) {
            std::abort();
        }
    }
    return 0;
}
