// A vertical scroll area as tall as its content at its width, which scrolls rather than
// squeezes the content when the window is too short for it.
#pragma once

#include <QScrollArea>

namespace trevanor {

class FitScrollArea : public QScrollArea {
public:
    /// Takes `content`. In the shortest window it keeps `minimumLines` text lines of height,
    /// or the content's whole height when that is less.
    explicit FitScrollArea(QWidget* content, int minimumLines = 4, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int contentHeight() const;

    int minimumLines_;
};

} // namespace trevanor
