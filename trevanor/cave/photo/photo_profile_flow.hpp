// Depths for the traced route read off a second picture: the cave's drawn profile, with its
// depth and distance scales marked by clicks and its line traced.
#pragma once

#include "ostrakel/caveplan/vizu_photo_image.hpp"

#include <QByteArray>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace trevanor {

class PhotoCanvas;
class PhotoPlanModel;
class PhotoSheet;

/// Lives as long as the depth step is shown. Values are typed in display units. Object names:
/// "photoProfile" (choose a picture), "photoProfileMsg", "photoProfileHint", "photoProfileMode0"
/// to "photoProfileMode2", "photoProfileCanvas", "photoProfileD1", "photoProfileD2",
/// "photoProfileX1", "photoProfileX2", "photoProfileUndo" and "photoProfileApply".
class PhotoProfileFlow : public QWidget {
    Q_OBJECT
public:
    explicit PhotoProfileFlow(PhotoPlanModel& model, QWidget* parent = nullptr);

    /// Bytes of a chosen file; none, too large or no picture keeps the earlier picture.
    void open(const std::optional<QByteArray>& bytes);
    void setMode(int mode);
    /// A click on the profile picture, in its pixels.
    void tap(ostrakel::VizuPhotoPlan::Px p);
    void undo();
    /// Reads a depth for every route point whose depth was not typed by hand.
    void apply();

    int mode() const { return mode_; }
    const std::vector<ostrakel::VizuPhotoPlan::Px>& depthMarks() const { return dTaps_; }
    const std::vector<ostrakel::VizuPhotoPlan::Px>& distanceMarks() const { return xTaps_; }
    const std::vector<ostrakel::VizuPhotoPlan::Px>& line() const { return lineTaps_; }
    bool hasPicture() const { return sheet_ != nullptr; }

private:
    void choose();
    void refresh();
    void say(const std::string& text, bool failure);

    PhotoPlanModel& model_;
    std::shared_ptr<PhotoSheet> sheet_;
    int mode_ = 0;
    std::vector<ostrakel::VizuPhotoPlan::Px> dTaps_;
    std::vector<ostrakel::VizuPhotoPlan::Px> xTaps_;
    std::vector<ostrakel::VizuPhotoPlan::Px> lineTaps_;

    QLabel* msg_ = nullptr;
    QWidget* flow_ = nullptr;
    QLabel* hint_ = nullptr;
    QPushButton* modes_[3] = {};
    PhotoCanvas* canvas_ = nullptr;
    QWidget* depthRow_ = nullptr;
    QWidget* distanceRow_ = nullptr;
    QLineEdit* d1_ = nullptr;
    QLineEdit* d2_ = nullptr;
    QLineEdit* x1_ = nullptr;
    QLineEdit* x2_ = nullptr;
    QPushButton* undo_ = nullptr;
};

} // namespace trevanor
