// The pre-dive gear checklist of a cave plan as a card of tick boxes.
#pragma once

#include "trevanor/cave/ux/vizu_ux_parts.hpp"

#include <QAbstractButton>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace trevanor {

/// One checklist item: a tick box and its text, the whole row clickable.
class VizuChecklistRow : public QAbstractButton {
    Q_OBJECT
public:
    VizuChecklistRow(const QString& text, bool ticked, bool derived, QWidget* parent = nullptr);
    bool ticked() const { return ticked_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont textFont() const;
    QRect textBox(const QRect& outer) const;

    bool ticked_;
    bool derived_;
};

/// A pure view of the plan's checklist: ticks and clearing go to the host's plan through
/// `edit`, and the card is redrawn from the plan handed back.
class VizuChecklistCard : public QWidget {
    Q_OBJECT
public:
    /// Receives the printable checklist; the default puts it on the clipboard.
    using Share = std::function<void(const QString&)>;

    VizuChecklistCard(ostrakel::PlanInput input, VizuUx::Edit edit, QWidget* parent = nullptr);

    void setInput(ostrakel::PlanInput input);
    void setShare(Share share) { share_ = std::move(share); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();

    ostrakel::PlanInput input_;
    VizuUx::Edit edit_;
    Share share_;
    QVBoxLayout* outer_;
    QWidget* content_ = nullptr;
};

} // namespace trevanor
