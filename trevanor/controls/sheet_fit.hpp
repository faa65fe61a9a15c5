// Sheets fitted into the room their host window leaves: the height a sheet may take, and a
// keeper that measures it again whenever that room may have changed.
#pragma once

#include <QObject>
#include <QPointer>

#include <optional>

class QDialog;
class QWidget;

namespace trevanor::SheetRoom {

/// Kept below the host's content height, and more inside the screen's visible height.
inline constexpr double hostMargin = 72;
inline constexpr double screenMargin = 60;
/// A sheet is never held to less than this.
inline constexpr double floor = 320;

/// From a host's content height and its screen's visible height (none: no screen). Without a
/// host there is no limit (none). Non-finite heights count as absent.
std::optional<double> available(std::optional<double> hostHeight,
                                std::optional<double> screenHeight);

/// The window a sheet is measured against: the first visible window that is no sheet and has
/// one open, else the active window (its parent when it is a sheet), else the first visible
/// window that is no sheet. Null when there is none.
QWidget* hostWindow();
/// `available` for the host window now.
std::optional<double> measure();

} // namespace trevanor::SheetRoom

namespace trevanor {

/// Sizes `sheet` (a dialog with a parent window) from its minimum and ideal sizes and the room
/// measured when it comes on screen, 0.3 s later, when its host is resized and when a window
/// becomes active.
class SheetFitter : public QObject {
    Q_OBJECT
public:
    struct Sizes {
        int minWidth = 0;
        std::optional<int> idealWidth{};
        int minHeight = 0;
        int idealHeight = 0;
    };

    SheetFitter(QDialog* sheet, Sizes sizes);

    std::optional<double> available() const { return available_; }
    /// Measures and applies now.
    void measure(bool resizeToIdeal = false);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchHost();

    /// Held as a widget: the filter and the focus hook may still hear it while it is destroyed.
    QPointer<QWidget> sheet_;
    QPointer<QWidget> host_;
    Sizes sizes_;
    std::optional<double> available_;
};

} // namespace trevanor
