// The map's source menu (the offline backdrop or OpenStreetMap tiles, after consent), the
// size of the offline map data with its delete buttons, and the offline badge.
#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QToolButton;
class QAction;

namespace ostrakel {
class Settings;
class SiteMapsModel;
} // namespace ostrakel

namespace trevanor {

class MapSourceMenu : public QWidget {
    Q_OBJECT
public:
    /// `model` may be none: the size line then reads 0.0 and both deletes stay disabled.
    MapSourceMenu(ostrakel::Settings& defaults, std::shared_ptr<ostrakel::SiteMapsModel> model,
                  QWidget* parent = nullptr);

    bool osm() const;
    /// Off at once; on only after the consent alert was confirmed.
    void choose(bool osm);
    void setOnline(bool online);
    /// Rereads the sizes (after the model changed).
    void refresh();
    /// Asks before deleting: 16 the tiles, 17 the map pictures.
    void confirmDelete(int which);

    /// The alert and the dialog are built by these, so that tests can answer them.
    std::function<bool()> askConsent;
    std::function<bool(int which)> askDelete;

signals:
    void osmChanged(bool osm);

private:
    ostrakel::Settings& defaults_;
    std::shared_ptr<ostrakel::SiteMapsModel> model_;
    QToolButton* button_ = nullptr;
    QAction* platform_ = nullptr;
    QAction* tiles_ = nullptr;
    QAction* size_ = nullptr;
    QAction* clearTiles_ = nullptr;
    QAction* clearPictures_ = nullptr;
    QLabel* badge_ = nullptr;
    bool online_ = true;
};

} // namespace trevanor
