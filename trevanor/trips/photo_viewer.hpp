// The sheet that shows one private photo large, edits its caption, tells when and where it was
// taken and how large it is, and deletes it after asking.
#pragma once

#include "ostrakel/photos/photo_record.hpp"

#include <QDialog>
#include <QImage>
#include <QMessageBox>
#include <QPointer>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace trevanor {

class PhotoPicture;
class TripUI;

class PhotoViewer : public QDialog {
    Q_OBJECT
public:
    static constexpr int maxPixel = 2560;

    /// `record` as it is now; the sheet does not follow later changes of it.
    PhotoViewer(TripUI& ui, ostrakel::PhotoRecord record, QWidget* parent = nullptr);

    const ostrakel::PhotoRecord& record() const { return record_; }
    QString caption() const;
    void setCaption(const QString& caption);
    /// Stores the caption when it differs from the record's; the sheet stays open.
    void submitCaption();
    /// Stores a changed caption and closes.
    void closeStoring();
    /// Asks before deleting; `confirmation()` is the open question.
    void askDelete();
    /// Deletes the photo and closes.
    void deletePhoto();

    bool hasImage() const { return !image_.isNull(); }
    QMessageBox* confirmation() const { return confirm_; }
    /// The detail line's parts as shown, in order.
    QStringList details() const;
    bool onlyHereShown() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* buildPicture();

    TripUI& ui_;
    ostrakel::PhotoRecord record_;
    PhotoPicture* picture_;
    QImage image_;
    QWidget* pictureBox_ = nullptr;
    QWidget* progress_ = nullptr;
    QWidget* missing_ = nullptr;
    QPlainTextEdit* caption_ = nullptr;
    QWidget* detailRow_ = nullptr;
    QWidget* onlyHere_ = nullptr;
    QPointer<QMessageBox> confirm_;
};

} // namespace trevanor
