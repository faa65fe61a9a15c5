// Fuzz target: replies of the atlas contribution service (contribution, list, status, error).
#include "ostrakel/community/atlas_remote.hpp"
#include "ostrakel/community/atlas_transport.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

// No exception is caught here, so one thrown by any of the readers ends the run as a finding.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ostrakel;
    const AtlasHttp reply(200, std::string(reinterpret_cast<const char*>(data), size));
    const AnyJSON::Object body = reply.json();
    const AtlasRemote remote = AtlasRemote::from(body);
    // A reason is either absent or holds a visible character; both "" and " \t" would abort.
    if (remote.reason && remote.reason->find_first_not_of(" \t\r\n\v\f") == std::string::npos) {
        std::abort();
    }
    (void)AtlasStatus::from(body);
    // Entries are also read one by one; a non-list or a non-object entry is skipped.
    if (const auto items = body.find("items"); items != body.end()) {
        if (const auto* list = items->second.asArray()) {
            for (const auto& item : *list) {
                if (const auto* o = item.asObject()) {
                    (void)AtlasRemote::from(*o);
                }
            }
        }
    }
    return 0;
}
