// What a field refused, shown over the page beside the field so that nothing moves when it
// comes or goes, and the red ring the field keeps while its text stands refused.
#pragma once

#include <QLabel>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace trevanor {

class HelpTour;

/// A message lying over the page in the first place that hides nothing the diver may read or
/// press: under `field`'s row, above it, or beside its last control; on a page with no such
/// place, under the row (above it where the view has no room below). A coach card lying over
/// the only place that hides nothing gives way to it while the note stands. Wrapped to show all of
/// it. It takes no click: a control under it still gets the press. It goes when the diver clicks
/// elsewhere or moves the focus on past the control it went to on leaving the field; it hides while
/// the field is hidden.
class FieldNote : public QLabel {
public:
    /// Lives on the page that scrolls `field`, else on its window, once it is first shown.
    explicit FieldNote(QWidget* field);
    ~FieldNote() override;
    FieldNote(const FieldNote&) = delete;
    FieldNote& operator=(const FieldNote&) = delete;

    /// Shows `text`; the same text as before changes nothing (a note the diver let go stays
    /// gone); empty takes the note away.
    void say(const QString& text);
    /// The note is on screen for the diver.
    bool showing() const { return active_ && isVisible(); }
    /// Called whenever the note goes, so that what marks the field goes with it.
    void setOnGone(std::function<void()> gone) { gone_ = std::move(gone); }

    /// The notes of the fields inside `card` stay inside it, below their field: in the first
    /// place there that hides nothing, else directly below the field. The card keeps room at
    /// its foot for them with `roomFor`.
    static void keepWithin(QWidget* card);
    /// The height of a note of `lines` lines in `context`'s font.
    static int roomFor(const QWidget* context, int lines);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* host() const;
    /// The card that keeps the note, when the field lies in one.
    QWidget* card() const;
    void place();
    void letGo();
    /// The coach card this note made give way goes back to its place.
    void releaseCard();

    QPointer<QWidget> field_;
    /// The coach card that gave way to this note, while it does.
    QPointer<HelpTour> givenWay_;
    /// Where the focus went when it left the field: the note stays while it is there.
    QPointer<QWidget> leftTo_;
    QMetaObject::Connection focus_;
    QString said_;
    bool active_ = false;
    bool placing_ = false;
    std::function<void()> gone_;
};

/// A red outline drawn over `edit`'s frame; moves and sizes with it, takes no click.
class FieldRing : public QWidget {
public:
    explicit FieldRing(QWidget* edit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace trevanor
