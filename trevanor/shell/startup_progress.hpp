// The small window shown while a large data folder is read, so that a long start is seen.
#pragma once

#include <QWidget>

#include <cstdint>
#include <filesystem>

class QLabel;
class QProgressBar;

namespace trevanor {

/// A window with a line of text and a bar, told how far the reading of the data folder got;
/// each step lets the window draw (user input waits until the main window is there).
class StartupProgress : public QWidget {
    Q_OBJECT
public:
    /// Folders whose data files together are larger than this show the window.
    static constexpr std::uintmax_t shownAboveBytes = 8u * 1024u * 1024u;

    /// The JSON files directly in `dir` are larger together than `shownAboveBytes`.
    static bool wanted(const std::filesystem::path& dir);

    explicit StartupProgress(QWidget* parent = nullptr);

    /// Moves the bar to `done` of `total` bytes and draws.
    void step(std::uintmax_t done, std::uintmax_t total);

private:
    QLabel* label_ = nullptr;
    QProgressBar* bar_ = nullptr;
    int shown_ = -1;
};

} // namespace trevanor
