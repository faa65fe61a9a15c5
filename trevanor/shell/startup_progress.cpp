// The small window shown while a large data folder is read, so that a long start is seen.
#include "trevanor/shell/startup_progress.hpp"

#include "trevanor/texts/startup_text.hpp"

#include "ostrakel/text/i18n.hpp"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>

namespace trevanor {

// Decides whether a start deserves a progress window and moves its bar. The check adds up the
// sizes of the regular .json files directly in the folder; a folder that cannot be opened yields
// no entries, so the sum stays 0 and no window is wanted. The bar runs in thousandths, and a step
// that lands on the value already shown returns before drawing, so frequent calls cost little.
bool StartupProgress::wanted(const std::filesystem::path& dir) {
    std::uintmax_t total = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        std::error_code ignored;
        if (entry.path().extension() == ".json" && entry.is_regular_file(ignored)) {
            const auto size = entry.file_size(ignored);
            // On failure file_size returns the largest possible number, which would corrupt the
            // sum, so such a file counts as 0.
            total += ignored ? 0 : size;
        }
    }
    return total > shownAboveBytes;
}

StartupProgress::StartupProgress(QWidget* parent) : QWidget(parent, Qt::Dialog) {
    setObjectName(QStringLiteral("startup"));
    setWindowTitle(QStringLiteral("Trevanor"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    label_ = new QLabel(QString::fromStdString(ostrakel::I18n::text(StartupText::opening)), this);
    label_->setObjectName(QStringLiteral("startup.label"));
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("startup.progress"));
    bar_->setRange(0, 1000);
    bar_->setTextVisible(false);
    layout->addWidget(label_);
    layout->addWidget(bar_);
    setMinimumWidth(360);
}

void StartupProgress::step(std::uintmax_t done, std::uintmax_t total) {
    const int value =
        total == 0 ? 1000 : static_cast<int>(static_cast<double>(done) / double(total) * 1000.0);
    // 1 of 3 bytes gives 333. The initial -1 lets a first step at 0 draw too.
    if (value == shown_) {
        return;
    }
    shown_ = value;
    bar_->setValue(std::clamp(value, 0, 1000));
    // Only drawing: a click now would reach a window that does not exist yet.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace trevanor
