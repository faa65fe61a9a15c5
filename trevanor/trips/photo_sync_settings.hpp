// The account section's block of the trips' photo sync switches, the photo quota and the
// account's photo storage use.
#pragma once

#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;

namespace trevanor {

class TripUI;

/// Holds no state of its own: it shows the trip book's preferences, quota, usage and quota
/// refusal, and changes only the preferences.
class PhotoSyncSettings : public QWidget {
    Q_OBJECT
public:
    /// `resetCursor` runs after a switch turns a kind of photo sync on.
    PhotoSyncSettings(TripUI& ui, std::function<void()> resetCursor, QWidget* parent = nullptr);

    /// Reads the book again.
    void refresh();

private:
    void turned();

    TripUI& ui_;
    std::function<void()> resetCursor_;
    QCheckBox* photos_;
    QLabel* photosNote_;
    QCheckBox* sitePhotos_;
    QLabel* usage_;
    QLabel* quotaError_;
    QLabel* signIn_;
};

} // namespace trevanor
