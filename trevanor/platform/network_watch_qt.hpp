// The network flag from the desktop's network information service.
#pragma once

#include "ostrakel/sites/network_watch.hpp"

#include <QObject>

namespace trevanor {

/// Feeds `NetworkWatch` from the network manager backend of Qt's network information; with no
/// backend (or one that cannot tell) the computer counts as online. Must live on the main
/// thread: the platform reports there.
class QtNetworkWatch : public QObject, public ostrakel::NetworkWatch {
    Q_OBJECT
public:
    explicit QtNetworkWatch(QObject* parent = nullptr);

signals:
    void onlineChanged(bool online);
};

} // namespace trevanor
