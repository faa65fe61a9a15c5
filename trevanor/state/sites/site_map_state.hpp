// The site map pictures in the state: the picture store over the shared tile cache, its model,
// the computer's network flag and the user's switch for OpenStreetMap maps.
#pragma once

#include "trevanor/platform/network_watch_qt.hpp"

#include "ostrakel/places/dive_site.hpp"
#include "ostrakel/sites/network_watch.hpp"
#include "ostrakel/sites/site_maps.hpp"
#include "ostrakel/sites/site_maps_model.hpp"

#include <QObject>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace trevanor {

class Store;

class SiteMapState : public QObject {
    Q_OBJECT

public:
    /// Over the state's tile cache and "sitemaps" in its data folder; reads the picture index.
    explicit SiteMapState(Store& store);
    ~SiteMapState() override;

    ostrakel::SiteMapsModel& model() { return *model_; }
    const std::shared_ptr<ostrakel::SiteMapsModel>& sharedModel() const { return model_; }
    const ostrakel::SiteMapsModel& model() const { return *model_; }
    ostrakel::NetworkWatch& network() { return network_; }
    bool online() const { return network_.online(); }

    /// The user default "sitesMapOSM" (off when absent).
    bool osmOn() const;
    /// Writes the switch; the model takes pictures by itself only while it is on.
    void setOsmOn(bool on);
    /// The preference was written by the map's own source menu: the model and the cards follow.
    void osmPreferenceWritten();
    /// The confirmation before OpenStreetMap maps are switched on; true when the user agreed
    /// (the switch is then on).
    bool askOsmConsent(QWidget* parent);

    /// The styles pictures are taken in: the standard map, and imagery only when an imagery
    /// source is configured.
    std::vector<ostrakel::SiteMapStyle> styles() const;

    using CaptureDone = std::function<void(std::optional<std::string> failure)>;
    /// Takes the site's pictures off the main thread; `done` runs on the main thread while
    /// `receiver` lives, with the failure's description or none. Refused (nothing taken, no
    /// call of `done`) while OpenStreetMap maps are off.
    void capture(const ostrakel::DiveSite& site, QObject* receiver, CaptureDone done);
    /// The standard picture when missing, old or moved, off the main thread; failures are not
    /// reported. Nothing while maps are off or offline.
    void autoCapture(const ostrakel::DiveSite& site);
    /// Waits for running captures (tests and shutdown).
    void waitForCaptures();

signals:
    /// A picture was taken or removed; always delivered on the main thread.
    void changed();
    void onlineChanged(bool online);
    void osmChanged(bool on);

private:
    Store& store_;
    QtNetworkWatch network_;
    std::shared_ptr<ostrakel::SiteMaps> maps_;
    std::shared_ptr<ostrakel::SiteMapsModel> model_;
    QThreadPool pool_;
};

} // namespace trevanor
