// A single choice among a few labelled values, drawn as a wrapping row of pill buttons.
#pragma once

#include <QAbstractButton>
#include <QVariant>
#include <QVariantAnimation>
#include <QWidget>

#include <utility>
#include <vector>

namespace trevanor {

/// One pill: filled with the accent colour when on, outlined when off.
class ChoiceChip : public QAbstractButton {
    Q_OBJECT
public:
    ChoiceChip(const QString& text, bool on, QWidget* parent = nullptr);
    bool isOn() const { return on_; }
    void setOn(bool on);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont labelFont(bool on) const;
    QRect textBox(const QRect& outer) const;
    int markWidth() const;
    void animatePress(bool pressed);

    bool on_;
    double scale_ = 1;
    QVariantAnimation press_;
};

/// The selection belongs to the screen: it sets it with `setSelection` and stores what
/// `selectionWritten` hands over. Equality of values is that of `QVariant`.
class ChoiceChips : public QWidget {
    Q_OBJECT
public:
    using Option = std::pair<QString, QVariant>;

    ChoiceChips(std::vector<Option> options, QVariant selection, QWidget* parent = nullptr);

    /// Names the chips "<stem>.<index>".
    void setStem(const QString& stem);
    void setSelection(const QVariant& selection);
    const QVariant& selection() const { return selection_; }
    ChoiceChip* chip(int index) const;
    int chipCount() const { return static_cast<int>(chips_.size()); }

signals:
    /// Also for the chip that is already selected.
    void selectionWritten(const QVariant& value);

private:
    void showSelection();

    std::vector<Option> options_;
    QVariant selection_;
    std::vector<ChoiceChip*> chips_;
};

} // namespace trevanor
