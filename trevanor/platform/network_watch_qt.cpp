// The network flag from the desktop's network information service.
#include "trevanor/platform/network_watch_qt.hpp"

#include <QNetworkInformation>

namespace trevanor {
namespace {

// Turns the desktop's reachability reports into the online flag. The constructor ties the flag to
// its signal first, then feeds in the current state and each later change, reduced to a yes or no
// by this switch, where Unknown counts as online.
bool usable(QNetworkInformation::Reachability reachability) {
    switch (reachability) {
    case QNetworkInformation::Reachability::Disconnected:
    case QNetworkInformation::Reachability::Local:
        return false;
    case QNetworkInformation::Reachability::Unknown:
    case QNetworkInformation::Reachability::Site:
    case QNetworkInformation::Reachability::Online:
        return true;
    }
    return true;
}

} // namespace

QtNetworkWatch::QtNetworkWatch(QObject* parent) : QObject(parent) {
    observe([this](bool online) { emit onlineChanged(online); });
    // With no backend nothing here calls pathUpdate, so the flag keeps the value it started with.
    if (!QNetworkInformation::loadBackendByName(QStringLiteral("networkmanager"))) {
        return;
    }
    auto* info = QNetworkInformation::instance();
    if (info == nullptr) {
        return;
    }
    pathUpdate(usable(info->reachability()));
    connect(info, &QNetworkInformation::reachabilityChanged, this,
            [this](QNetworkInformation::Reachability r) { pathUpdate(usable(r)); });
}

} // namespace trevanor
