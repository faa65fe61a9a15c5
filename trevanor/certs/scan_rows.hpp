// The scan rows of the card and policy editors: the scan line, its attach, open, replace and
// remove buttons, and the recognise row with progress and stop.
#pragma once

#include "trevanor/platform/off_main_run.hpp"
#include "trevanor/state/cert_scan_draft.hpp"

#include "ostrakel/cert/document_text.hpp"
#include "ostrakel/profile/certificate_file_type.hpp"

#include <QObject>
#include <QString>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QFormLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

namespace trevanor {

/// The file fields of the record being edited, as its sheet holds them.
struct StoredScan {
    std::optional<std::string> fileName;
    std::optional<std::string> originalFileName;
    std::optional<std::int64_t> fileSize;
    std::optional<ostrakel::CertificateFileType> fileType;

    template <class Record> static StoredScan of(const Record& record) {
        return {record.fileName, record.originalFileName, record.fileSize, record.fileType};
    }
};

/// Holds the scan chosen (or the stored one's removal) until the owner saves it, and reads the
/// text of the scan shown off the main thread; only the newest choice and the newest reading
/// reach the sheet, and nothing after the rows went.
class ScanRows : public QObject {
    Q_OBJECT
public:
    /// How one sheet shows the rows.
    struct Look {
        QString stem;            ///< object names are `stem` + ".attach" and so on
        QString stopName;        ///< the last part of the stop button's object name
        int progressWidth = 120; ///< the progress bar's widest
        bool redRemove = false;  ///< the remove button in red
        bool showSize = false;   ///< the scan line names the size in KB
        bool wrapNotes = true;   ///< the scan line and the recognised line wrap
    };
    /// What the rows ask of the sheet that holds them.
    struct Hooks {
        std::function<StoredScan()> stored;
        /// Where the stored scan lies, when it is there.
        std::function<std::optional<std::filesystem::path>()> storedPath;
        /// Reads a chosen file into a draft (none when it cannot be used), then calls back.
        std::function<void(const std::filesystem::path&,
                           std::function<void(std::optional<CertScanDraft>)>)>
            attach;
        std::function<void()> openStored;
        std::function<void(const CertScanDraft&)> openUnsaved;
        /// Fills the sheet from recognised text; returns how many fields it filled.
        std::function<int(const std::string&)> fill;
        /// The sheet redraws after a fill (its redraw calls `refresh`).
        std::function<void()> changed;
    };

    /// Adds the three rows at the end of `form`, their widgets in `page`.
    ScanRows(QWidget* page, QFormLayout* form, Look look, Hooks hooks,
             std::shared_ptr<ostrakel::TextRecognizer> recognizer, std::chrono::nanoseconds limit,
             QObject* parent);
    ~ScanRows() override;

    /// Shows the scan, its buttons and the state of recognition.
    void refresh();
    /// Reads the chosen file and, once it is read, recognises it.
    void attachFile(const std::filesystem::path& file);
    /// Starts recognition of the scan shown (the newest one replaces a running one).
    void recognize();
    /// Stops a running recognition; its result reaches nothing.
    void cancel() { run_.cancel(); }
    bool recognizing() const { return run_.pending(); }

    /// The scan chosen and not saved yet.
    const std::optional<CertScanDraft>& newScan() const { return newScan_; }
    /// The stored scan is to go at Save.
    bool removesStored() const { return removeStored_; }

private:
    bool hasScan() const;
    void pickFile();
    void openScan();
    void removeScan();
    void applyRecognized(const std::string& found);

    QFormLayout* form_;
    Look look_;
    Hooks hooks_;
    std::shared_ptr<ostrakel::TextRecognizer> recognizer_;
    std::chrono::nanoseconds limit_;
    std::optional<CertScanDraft> newScan_;
    bool removeStored_ = false;
    OffMainRun run_;
    std::uint64_t attachTicket_ = 0;

    QLabel* scanLine_ = nullptr;
    QPushButton* attach_ = nullptr;
    QPushButton* open_ = nullptr;
    QPushButton* replace_ = nullptr;
    QPushButton* remove_ = nullptr;
    QWidget* recognizeRow_ = nullptr;
    QPushButton* recognizeButton_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* stop_ = nullptr;
    QLabel* recognized_ = nullptr;
};

} // namespace trevanor
