// The scan actions shared by the card and policy editors.
#include "trevanor/certs/scan_draft_actions.hpp"

#include "trevanor/platform/off_main_run.hpp"
#include "trevanor/state/store.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/atomic_file.hpp"
#include "ostrakel/util/raw_enum.hpp"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QPointer>
#include <QProgressBar>
#include <QUrl>

#include <chrono>

namespace trevanor::ScanDraftActions {

std::optional<std::filesystem::path> pickFile(QWidget* parent, const QString& title) {
    const QString file = QFileDialog::getOpenFileName(
        parent, title, QDir::homePath(),
        QStringLiteral("JPEG, PNG, PDF (*.jpg *.jpeg *.JPG *.JPEG *.png *.PNG *.pdf *.PDF)"));
    if (file.isEmpty()) {
        return std::nullopt;
    }
    return std::filesystem::path(file.toStdString());
}

void openUnsaved(Store& store, const std::filesystem::path& scans, const ostrakel::Uuid& id,
                 const CertScanDraft& scan) {
    const auto folder = scans.parent_path() / "tmp";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, ec);
    const auto path = folder / ("unsaved-" + id.lowercaseText() + "." +
                                std::string(ostrakel::rawValue(scan.type)));
    try {
        ostrakel::AtomicFile::write(path, *scan.bytes);
    } catch (const std::exception& error) {
        store.say(626, error.what());
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path.string())));
}

void recognize(OffMainRun& run, std::shared_ptr<const std::string> bytes,
               std::optional<std::filesystem::path> path, ostrakel::CertificateFileType type,
               std::shared_ptr<ostrakel::TextRecognizer> recognizer, QProgressBar* bar,
               std::chrono::nanoseconds limit, std::function<void(const std::string&)> done) {
    bar->setValue(0);
    QPointer<QProgressBar> shown(bar);
    run.start(
        std::chrono::milliseconds(0), limit,
        [bytes = std::move(bytes), path = std::move(path), type, recognizer = std::move(recognizer),
         shown](const ostrakel::CancellationToken& token) {
            const auto report = [shown](double part) {
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [shown, part] {
                        if (shown) {
                            shown->setValue(static_cast<int>(part * 100));
                        }
                    },
                    Qt::QueuedConnection);
            };
            return bytes ? ostrakel::DocumentText::extract(*bytes, type, *recognizer, token, report)
                         : ostrakel::DocumentText::extractFile(*path, type, *recognizer, token,
                                                               report);
        },
        [done](std::string found) { done(found); },
        [done](const std::exception_ptr&) { done({}); });
}

} // namespace trevanor::ScanDraftActions
