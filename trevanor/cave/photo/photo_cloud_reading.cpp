// The scale step's offer to have the reading service read a map photo, with the consent that
// names who receives it.
#include "trevanor/cave/photo/photo_cloud_reading.hpp"

#include "trevanor/cave/photo/photo_plan_model.hpp"
#include "trevanor/state/vizu_backdrop_store.hpp"

#include "ostrakel/text/i18n.hpp"

#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace trevanor {

PhotoCloudReading::PhotoCloudReading(PhotoPlanModel& model, PhotoPlanHost host, QWidget* parent)
    : QWidget(parent), model_(model), host_(std::move(host)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    button_ = new QPushButton(photoQText("CLOUD_TITLE"), this);
    button_->setObjectName(QStringLiteral("photoCloud"));
    button_->setAutoDefault(false);
    connect(button_, &QPushButton::clicked, this, &PhotoCloudReading::ask);
    column->addWidget(button_, 0, Qt::AlignLeft);
    msg_ = new QLabel(this);
    msg_->setObjectName(QStringLiteral("photoCloudMsg"));
    msg_->setTextFormat(Qt::PlainText);
    msg_->setWordWrap(true);
    msg_->setStyleSheet(QStringLiteral("color: #c0392b;"));
    msg_->hide();
    column->addWidget(msg_);
}

void PhotoCloudReading::say(const std::optional<std::string>& message) {
    msg_->setText(message ? QString::fromStdString(*message) : QString());
    msg_->setVisible(message.has_value());
    button_->setEnabled(!busy_);
}

void PhotoCloudReading::ask() {
    if (busy_) {
        return;
    }
    busy_ = true;
    say(std::nullopt);
    if (!host_.recipient) {
        busy_ = false;
        say(photoText("CLOUD_NO_RECIPIENT"));
        return;
    }
    QPointer<PhotoCloudReading> self(this);
    host_.recipient([self](std::optional<std::string> who) {
        if (!self) {
            return;
        }
        self->busy_ = false;
        if (!who) {
            self->say(photoText("CLOUD_NO_RECIPIENT"));
            return;
        }
        self->say(std::nullopt);
        if (self->consent_) {
            self->consent_->deleteLater();
        }
        // The recipient is the server's text: never read as markup.
        auto* box = new QMessageBox(QMessageBox::Question, photoQText("CLOUD_TITLE"),
                                    QString::fromStdString(photoText("CLOUD_CONSENT", *who)),
                                    QMessageBox::NoButton, self);
        box->setObjectName(QStringLiteral("photoCloudConsent"));
        box->setTextFormat(Qt::PlainText);
        box->setAttribute(Qt::WA_DeleteOnClose);
        auto* sendButton = box->addButton(photoQText("CLOUD_SEND"), QMessageBox::AcceptRole);
        sendButton->setObjectName(QStringLiteral("photoCloudSend"));
        auto* cancel = box->addButton(photoQText("CLOUD_CANCEL"), QMessageBox::RejectRole);
        cancel->setObjectName(QStringLiteral("photoCloudCancel"));
        box->setDefaultButton(cancel);
        connect(sendButton, &QPushButton::clicked, self, &PhotoCloudReading::send);
        self->consent_ = box;
        box->open();
    });
}

std::optional<QByteArray> PhotoCloudReading::jpegOf(const QImage& image) {
    if (image.isNull()) {
        return std::nullopt;
    }
    // A picture made from the pixels alone carries none of the original's text keys, which
    // the JPEG writer would otherwise put in comment segments.
    const QImage source = image.convertToFormat(QImage::Format_RGB32);
    const QImage pixels = QImage(source.constBits(), source.width(), source.height(),
                                 source.bytesPerLine(), QImage::Format_RGB32)
                              .copy();
    return VizuBackdropStore::jpeg(pixels);
}

void PhotoCloudReading::send() {
    if (busy_ || !model_.sheet()) {
        return;
    }
    busy_ = true;
    say(std::nullopt);
    const QImage image = model_.sheet()->image();
    const auto jpeg = jpegOf(image);
    if (!jpeg || !host_.cloud) {
        busy_ = false;
        say(std::nullopt);
        return;
    }
    const auto generation = model_.sheetGeneration();
    QPointer<PhotoCloudReading> self(this);
    host_.cloud(*jpeg, image.width(), image.height(), true,
                [self, generation](PhotoPlanHost::Cloud answer) {
                    if (self) {
                        self->answered(answer, generation);
                    }
                });
}

void PhotoCloudReading::answered(const PhotoPlanHost::Cloud& answer, std::uint64_t generation) {
    using Kind = PhotoPlanHost::Cloud::Kind;
    busy_ = false;
    std::optional<std::string> message;
    switch (answer.kind) {
    case Kind::done:
        if (!answer.suggestion) {
            message = photoText("CLOUD_BAD");
        } else {
            // A suggestion for a picture that has since been replaced is dropped.
            (void)model_.applySuggestion(*answer.suggestion, generation);
        }
        break;
    case Kind::off:
        message = photoText("CLOUD_OFF");
        break;
    case Kind::offline:
        message = photoText("CLOUD_OFFLINE");
        break;
    case Kind::signIn:
        message = ostrakel::I18n::text(718);
        break;
    }
    say(message);
}

} // namespace trevanor
