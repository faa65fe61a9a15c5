// The progress of a running retrace with its cancel button; hidden while none runs.
#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace trevanor {

class PhotoRetraceRun;

class PhotoRetraceBusy : public QWidget {
    Q_OBJECT
public:
    /// `cancel` stops the run; the parts are named `stem` + ".progress", ".bar" and ".cancel".
    PhotoRetraceBusy(PhotoRetraceRun& run, std::function<void()> cancel, const QString& stem,
                     QWidget* parent = nullptr);

    void refresh();

private:
    PhotoRetraceRun& run_;
    QLabel* label_;
    QProgressBar* bar_;
    QPushButton* cancel_;
};

} // namespace trevanor
