// The scale step's offer to have the reading service read a map photo, with the consent that
// names who receives it.
#pragma once

#include "trevanor/state/photo_plan_host.hpp"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <string>

class QLabel;
class QMessageBox;
class QPushButton;

namespace trevanor {

class PhotoPlanModel;

/// Object names: "photoCloud" (the button), "photoCloudMsg" (the failure line),
/// "photoCloudConsent" (the dialog) with "photoCloudSend" and "photoCloudCancel".
class PhotoCloudReading : public QWidget {
    Q_OBJECT
public:
    PhotoCloudReading(PhotoPlanModel& model, PhotoPlanHost host, QWidget* parent = nullptr);

    bool busy() const { return busy_; }
    QMessageBox* consent() const { return consent_.data(); }
    /// Sends the picture; only the consent dialog's send button calls it.
    void send();

    /// The JPEG sent: encoded from the pixels alone, so no metadata or comment goes along.
    static std::optional<QByteArray> jpegOf(const QImage& image);

private:
    void ask();
    void answered(const PhotoPlanHost::Cloud& answer, std::uint64_t generation);
    void say(const std::optional<std::string>& message);

    PhotoPlanModel& model_;
    PhotoPlanHost host_;
    QPushButton* button_ = nullptr;
    QLabel* msg_ = nullptr;
    QPointer<QMessageBox> consent_;
    bool busy_ = false;
};

} // namespace trevanor
