// The header of a folding row: an arrow and a text that wraps onto further lines.
#pragma once

#include <QAbstractButton>

namespace trevanor {

/// Checkable: on while the row is unfolded. Long texts wrap instead of widening the form.
class AtlasFoldHeader : public QAbstractButton {
    Q_OBJECT
public:
    explicit AtlasFoldHeader(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect textRect(int width) const;
};

} // namespace trevanor
