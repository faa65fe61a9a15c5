// The frame of the cave wizard's sheets: a title, one close button and the content.
#pragma once

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace trevanor {

/// Closing it any way (button, Escape, the window's close) runs `close` once per opening;
/// the host then deletes or hides the frame.
class VizuSheetFrame : public QDialog {
    Q_OBJECT
public:
    static constexpr int minWidth = 640;
    static constexpr int idealWidth = 860;
    static constexpr int minHeight = 560;
    static constexpr int idealHeight = 760;

    /// No title shows an empty one; no close caption shows catalogue text 420.
    VizuSheetFrame(std::optional<QString> title, std::optional<QString> closeTitle,
                   std::function<void()> close, QWidget* parent = nullptr);

    /// Replaces the content (none leaves the frame empty); the old content is deleted.
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }

    void done(int result) override;

private:
    std::function<void()> close_;
    QLabel* title_;
    QPushButton* closeButton_;
    QVBoxLayout* body_;
    QWidget* content_ = nullptr;
};

} // namespace trevanor
