// One card at a large size with its stored scan, to show at a dive centre.
#pragma once

#include "trevanor/platform/off_main_run.hpp"

#include "ostrakel/cert/diver_certification.hpp"

#include <QDialog>
#include <QImage>

#include <chrono>
#include <filesystem>

class QLabel;

namespace trevanor {

class Store;

/// Loads a scan file off the main thread (photos within 4,096 pixels, a PDF's first page
/// rendered with its longer side at 2,400 points within the same cap) and draws it scaled to
/// fit. A busy indicator stays while nothing could be read.
class ScanView : public QWidget {
    Q_OBJECT
public:
    /// Gives up reading after `limit`, leaving the busy indicator.
    ScanView(const std::filesystem::path& file, ostrakel::CertificateFileType type,
             std::chrono::nanoseconds limit, QWidget* parent = nullptr);
    ~ScanView() override;
    /// The loaded picture; null until it is there.
    const QImage& image() const { return image_; }

    /// The picture of a scan file, or a null image; photo and PDF alike whatever `type` says.
    static QImage load(const std::filesystem::path& file, ostrakel::CertificateFileType type,
                       const ostrakel::CancellationToken& token = {});

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    OffMainRun run_;
    QImage image_;
    QWidget* busy_ = nullptr;
};

class CertificatePresentation : public QDialog {
    Q_OBJECT
public:
    CertificatePresentation(Store& store, ostrakel::DiverCertification card,
                            QWidget* parent = nullptr);
};

} // namespace trevanor
