// The text a screen shows for any failure of an account server operation.
#pragma once

#include <exception>
#include <string>

namespace ostrakel {

/// The user's text for a failure thrown by `SyncClient` in the current language: the error's
/// own text for sync, share and network errors, and catalogue texts for an unreadable reply,
/// an account that could not be saved or kept in the secret store, and anything else. Empty
/// for a cancelled request, which is no failure to show.
std::string syncFailureText(const std::exception& failure);

} // namespace ostrakel
