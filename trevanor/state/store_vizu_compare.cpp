// The link of a logged dive to the saved plan it is compared with.
#include "trevanor/state/divelog/store_dive_log.hpp"

#include "trevanor/state/store.hpp"

#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/store/record_coding.hpp"
#include "ostrakel/util/json_errors.hpp"

#include <nlohmann/json.hpp>

namespace trevanor {

namespace {
using Field = Store::Field;
}

void DiveLogState::linkLoggedDive(const ostrakel::Uuid& entryId,
                                  const std::optional<ostrakel::Uuid>& planId) {
    for (auto& record : store_.log_) {
        if (ostrakel::Uuid::parse(record.id()) != entryId) {
            continue;
        }
        nlohmann::json json;
        ostrakel::RecordCoding<ostrakel::JsonRecord>::encode(record, json);
        // Only the link changes: the record's other members, known or not, stay as stored.
        try {
            (void)ostrakel::diveLogEntryFromJson(json, ostrakel::DateCoding::store);
            if (planId) {
                json["planId"] = planId->text();
            } else {
                json.erase("planId");
            }
            auto linked = ostrakel::RecordCoding<ostrakel::JsonRecord>::decode(json);
            if (linked == record) {
                return;
            }
            record = std::move(linked);
        } catch (const ostrakel::Error&) {
            return;
        }
        store_.publish(Field::log);
        store_.persist();
        return;
    }
}

} // namespace trevanor
