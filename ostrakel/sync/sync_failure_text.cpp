// The text a screen shows for any failure of an account server operation.
#include "ostrakel/sync/sync_failure_text.hpp"

#include "ostrakel/docs/plan_share_link.hpp"
#include "ostrakel/sync/sync_error.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/network_error_text.hpp"
#include "ostrakel/util/atomic_file.hpp"
#include "ostrakel/util/cancellation.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/json_reader.hpp"
#include "ostrakel/util/network_error.hpp"
#include "ostrakel/util/secret_store.hpp"

namespace ostrakel {

namespace {
// Turns an exception into display text by testing its dynamic type from the top down and taking
// the first match, with this catalogue text as the fallback.
constexpr TextId requestFailed{7110};
} // namespace

std::string syncFailureText(const std::exception& failure) {
    // The pointer form of dynamic_cast gives null on a mismatch instead of throwing, so each
    // failed test simply falls through to the next one.
    if (const auto* e = dynamic_cast<const SyncError*>(&failure)) {
        return e->errorDescription();
    }
    if (const auto* e = dynamic_cast<const PlanShareError*>(&failure)) {
        return e->localizedDescription();
    }
    if (const auto* e = dynamic_cast<const NetworkError*>(&failure)) {
        return networkErrorText(*e);
    }
    if (dynamic_cast<const CancellationError*>(&failure) != nullptr) {
        return {};
    }
    // Malformed JSON and well-formed JSON of the wrong shape share one text.
    if (dynamic_cast<const JsonReadError*>(&failure) != nullptr ||
        dynamic_cast<const DecodingError*>(&failure) != nullptr) {
        return I18n::text(SyncText::unreadableReply);
    }
    if (dynamic_cast<const SecretStoreError*>(&failure) != nullptr) {
        return I18n::text(SyncText::secretStoreUnavailable);
    }
    if (dynamic_cast<const FileError*>(&failure) != nullptr) {
        return I18n::text(SyncText::accountNotSaved);
    }
    // Reached by every exception type not tested above, so a new error type shows this general
    // text until it gets its own branch.
    return I18n::text(requestFailed);
}

} // namespace ostrakel
