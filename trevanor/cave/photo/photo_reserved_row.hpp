// A row that keeps the height of the tallest reason it may show, so that a reason coming,
// going or wrapping moves nothing below it.
#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QLabel;

namespace trevanor {

/// Its widgets go in `row()`. Its height at a width is at least that of the tallest of the
/// reasons, wrapped in the room the widget beside the label leaves.
class PhotoReservedRow final : public QWidget {
public:
    explicit PhotoReservedRow(QWidget* parent = nullptr);

    QHBoxLayout* row() const { return row_; }
    /// `texts` gives the reasons `label` may show, in the language of the moment.
    void reserve(QLabel* label, QWidget* beside, std::function<QStringList()> texts);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    /// The widgets' own height at `width`.
    int contentHeight(int width) const;

    // A layout set on the row itself would be asked for the height instead of the row.
    QWidget* content_;
    QHBoxLayout* row_;
    QLabel* label_ = nullptr;
    QWidget* beside_ = nullptr;
    std::function<QStringList()> texts_;
};

} // namespace trevanor
