// The coach tour of a help screen: a step card at the bottom of a scroll area that explains one
// element at a time, highlights its information button and scrolls it into view.
#pragma once

#include "ostrakel/help/help_text.hpp"
#include "ostrakel/help/help_tours.hpp"

#include <QFrame>
#include <QPointer>
#include <QRect>

#include <optional>
#include <string>

class QLabel;
class QPushButton;
class QScrollArea;

namespace ostrakel {
class Settings;
}

namespace trevanor {

/// Lives as a child of `area` and keeps itself at its bottom. Shown only while a step is.
class HelpTour : public QFrame {
    Q_OBJECT
public:
    HelpTour(ostrakel::Settings& defaults, QScrollArea* area);

    /// The tour of `screen`, wanted while `enabled`. A new screen starts again from step 1.
    void setScreen(const std::string& screen, bool enabled);
    /// The step shown, if any.
    std::optional<ostrakel::HelpText::TourStep> shown() const;
    int index() const { return i_; }
    /// Keeps the card off `box` (in the area's coordinates), at the viewport's head where the
    /// foot would cover it: a note the diver must read lies there. None lets it back to the foot.
    void keepClearOf(std::optional<QRect> box);

signals:
    /// A step replaced another one while the card stayed up; carries what assistive technology
    /// reads: the step's title, ". " and its text.
    void announced(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void reload();
    void markShown();
    /// At the foot of the viewport, above the window's notice bar while that shows; at its head
    /// while the foot would cover what it is kept clear of.
    Q_INVOKABLE void place();
    void scrollTo(const std::string& anchor);
    void announce(const ostrakel::HelpText::TourStep& step);

    ostrakel::Settings& defaults_;
    QPointer<QScrollArea> area_;
    std::optional<QRect> keptClear_;
    /// The area's viewport, watched for its size; compared without going through `area_`,
    /// which may be half destroyed when its viewport's last events arrive.
    QPointer<QWidget> viewport_;
    std::string screen_;
    bool enabled_ = false;
    /// A snapshot: marking the tour seen when it shows does not hide it.
    ostrakel::HelpTours::Seen seen_;
    int i_ = 0;
    std::string marked_;
    std::optional<std::string> anchor_;
    /// The step the card showed last, so that only a change of step is announced.
    std::optional<std::int64_t> lastStep_;
    QLabel* stepLine_;
    QLabel* title_;
    QLabel* text_;
    QPushButton* skip_;
    QPushButton* back_;
    QPushButton* next_;
};

} // namespace trevanor
