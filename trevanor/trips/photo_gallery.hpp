// The photos of one owner (a trip, a flight, a transfer, a stay, a logged dive or a site) as a
// grid of thumbnails, with adding from files or by dropping them and the viewer for one photo.
#pragma once

#include "trevanor/controls/soon_call.hpp"
#include "trevanor/trips/photo_viewer.hpp"

#include "ostrakel/photos/photo_record.hpp"

#include <QPointer>
#include <QWidget>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QMimeData;
class QProgressBar;
class QPushButton;

namespace trevanor {

class PhotoThumb;
class TripUI;

class PhotoGallery : public QWidget {
    Q_OBJECT
public:
    PhotoGallery(TripUI& ui, ostrakel::PhotoOwnerKind kind, std::string ownerId,
                 std::optional<std::string> tripId, QWidget* parent = nullptr);

    /// One run of adding: the files in order, with the two switches as they are now.
    void add(std::vector<std::filesystem::path> files);
    /// The open panel; the chosen files are added in one run.
    void pick();
    /// Dropped files: each is added by a run of its own, so a problem is told per file.
    void drop(const QMimeData* mime);
    /// Opens the viewer sheet on a photo.
    void view(const ostrakel::PhotoRecord& record);
    /// Reads the owner's photos again now.
    void refresh();

    bool busy() const { return running_ > 0; }
    bool dropTargeted() const { return dropTargeted_; }
    std::vector<PhotoThumb*> thumbs() const { return order_; }
    PhotoViewer* viewer() const { return viewer_; }
    QPushButton* addButton() const { return add_; }
    QCheckBox* keepOriginal() const { return keepOriginal_; }
    QCheckBox* keepLocation() const { return keepLocation_; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void refreshSoon();
    void setDropTargeted(bool targeted);
    void showBusy();

    TripUI& ui_;
    ostrakel::PhotoOwnerKind kind_;
    std::string ownerId_;
    std::optional<std::string> tripId_;
    QWidget* grid_;
    QWidget* empty_;
    QPushButton* add_;
    QProgressBar* spinner_;
    QLabel* saving_;
    QCheckBox* keepOriginal_;
    QCheckBox* keepLocation_;
    std::map<std::string, PhotoThumb*> thumbs_;
    std::vector<PhotoThumb*> order_;
    QPointer<PhotoViewer> viewer_;
    int running_ = 0;
    bool dropTargeted_ = false;
    SoonCall soon_{this, [this] { refresh(); }};
};

} // namespace trevanor
