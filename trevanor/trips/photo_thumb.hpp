// One thumbnail of a private photo: the picture decoded small, or a placeholder while it loads
// or while its file is not on this computer, with the only-here badge.
#pragma once

#include "ostrakel/photos/photo_record.hpp"

#include <QAbstractButton>
#include <QImage>

#include <string>

class QPainter;

namespace trevanor {

class PhotoPicture;
class TripUI;

/// The two placeholder pictures of the photo screens, drawn in `colour` inside `box`.
void paintPhotoGlyph(QPainter& painter, const QRectF& box, const QColor& colour);
void paintNotDownloadedGlyph(QPainter& painter, const QRectF& box, const QColor& colour);
void paintPhoneGlyph(QPainter& painter, const QRectF& box, const QColor& colour);

class PhotoThumb : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int maxPixel = 300;

    PhotoThumb(TripUI& ui, ostrakel::PhotoRecord record, QWidget* parent = nullptr);

    const ostrakel::PhotoRecord& record() const { return record_; }
    /// A newer form of the same photo (caption, file arrived); decodes again when its file
    /// came or went.
    void setRecord(ostrakel::PhotoRecord record);

    bool hasImage() const { return !image_.isNull(); }
    /// The photo's file is here; without it the cloud placeholder shows.
    bool fileHere() const { return fileHere_; }
    bool badgeShown() const { return badge_; }
    /// A decode has been asked for and not answered yet.
    bool loading() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void describe();
    std::string key() const;
    void load();

    TripUI& ui_;
    ostrakel::PhotoRecord record_;
    PhotoPicture* picture_;
    QImage image_;
    bool fileHere_ = false;
    bool badge_ = false;
    bool shown_ = false;
    std::string loadedKey_;
};

} // namespace trevanor
