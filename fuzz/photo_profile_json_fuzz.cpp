// Fuzz target: photo records and the photo index, the diver's profile, insurance policies,
// photo sync switches and partner card replies, read from outside JSON.
#include "ostrakel/photos/photo_policy.hpp"
#include "ostrakel/photos/photo_record.hpp"
#include "ostrakel/photos/photo_sync.hpp"
#include "ostrakel/profile/diver_profile.hpp"
#include "ostrakel/profile/insurance_policy.hpp"
#include "ostrakel/sync/promo_client.hpp"
#include "ostrakel/util/http_url.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/json_reader.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

using namespace ostrakel;

template <class F> void reading(F&& read) {
    try {
        read();
    } catch (const DecodingError&) {
    } catch (const EncodingError&) {
    }
}

void photoProfileJsonCheck(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void photoRecord(const nlohmann::json& value) {
    reading([&] {
        const PhotoRecord record = photoRecordFromJson(value, 0);
        // A valid record names a file inside the folder and reads back as itself.
        if (record.isValid()) {
            const auto name = PhotoPolicy::fileId(record.id);
            photoProfileJsonCheck(name && name->find('/') == std::string::npos &&
                                  name->front() != '.');
            photoProfileJsonCheck(
                photoRecordFromJson(nlohmann::json::parse(toJson(record).dump()), 0) == record);
        }
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    nlohmann::json value;
    try {
        value = parseJson(text);
    } catch (const JsonReadError&) {
        return 0;
    }
    photoRecord(value);
    if (value.is_array()) {
        for (const auto& element : value) {
            photoRecord(element);
        }
    }
    for (const auto coding : {DateCoding::store, DateCoding::sync}) {
        reading([&] {
            const DiverProfile profile = diverProfileFromJson(value, coding, Date{0});
            (void)profile.isValid();
            (void)profile.isEmpty();
            photoProfileJsonCheck(
                diverProfileFromJson(nlohmann::json::parse(toJson(profile, coding).dump()),
                                     coding) == profile ||
                coding == DateCoding::sync);
        });
        reading([&] {
            const InsurancePolicy policy = insurancePolicyFromJson(value, coding, Date{0});
            (void)policy.status(Date{0});
            if (policy.isValid() && policy.fileName) {
                photoProfileJsonCheck(policy.fileName->find('/') == std::string::npos &&
                                      policy.fileName->find("..") == std::string::npos);
            }
        });
    }
    reading([&] { (void)PhotoSync::prefsFromJson(value); });
    if (value.is_object() && value.contains("items")) {
        for (const auto& lang : {"en", "ru"}) {
            for (const PromoCard& card : PromoClient::cards(value["items"], lang)) {
                photoProfileJsonCheck(!card.id.empty() && !card.title.empty());
                for (const auto* link : {&card.url, &card.image_url}) {
                    photoProfileJsonCheck(link->empty() ||
                                          (link->starts_with("https://") && HttpUrl::parse(*link)));
                }
            }
        }
    }
    return 0;
}
