// The window's one message bar: the newest notice over the foot of the page, with its Undo.
#pragma once

#include <QFrame>
#include <QPointer>

#include <cstddef>
#include <vector>

class QLabel;
class QPushButton;
class QAbstractItemView;
class QAbstractScrollArea;
class QScrollArea;
class QToolButton;

namespace trevanor {

class Store;

/// Lies over the bottom edge of `over` rather than in its layout, so a notice that comes or
/// goes never moves the page under the pointer. It has one place on every page: the page's
/// width within the same edges, above the page's foot bar if it has one. A scroll bar under it
/// stops above it, and the page's scroll areas under it get room at their foot as tall as the
/// part it covers, so their last controls (a list's or table's last rows too) scroll clear of it.
/// The sheets laid over the window leave its room at the foot free (noticeRoom), so it is never
/// under one. Shows the newest notice and its place among those waiting ("3 of 3"); the arrows
/// step through the older ones, OK puts the one shown away. A notice said again at once comes
/// forward, its text saying how many times. A long text shows whole lines only: as many as a third
/// of the page holds, the rest behind a button that shows all of it. While a modal sheet blocks
/// the window the notice stays in sight but its buttons are disabled: a click could not reach them.
class NoticeBar : public QFrame {
    Q_OBJECT

public:
    NoticeBar(Store& store, QWidget* over);

    /// The newest notice; hidden when none waits.
    void showNotice();
    /// The notice shown read again as the store has it now (its Undo may have gone); hidden when
    /// none waits.
    void reread();
    /// Puts the notice shown away; on the one carrying the Undo, its change is undone or kept for
    /// good. The next newer notice, else the newest left, follows.
    void close(bool undo);
    /// Puts the bar's controls last in its window's Tab order: a page built after the bar would
    /// otherwise come behind it.
    void keepLast();
    /// The focus fell on the bar as the control holding it went (hidden, disabled): it goes to
    /// the nearest control before the bar instead. Nothing changes when the bar does not hold it.
    void handBack();

signals:
    /// The keys fell on one of the bar's controls by no act of the diver's (a control that went
    /// handed them on, a window raised): they belong on the page.
    void keysStrayed();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void showShown();
    /// Each button enabled when it has something to do and the window takes clicks.
    void enableControls();
    void step(int towardsOlder);
    /// The text shown in full from now on, folded again if it is a new one.
    void setFullText(const QString& text);
    /// Lays the text out for `width` and answers the bar's height: all of it, or the first
    /// whole lines that stay within `cap` with the rest behind the details button. `capped` (a
    /// sheet is open) holds the bar to `cap` even when unfolded or of one long paragraph.
    int fitText(int width, int cap, bool capped);
    /// Over the foot of `over`, above any foot bar of the page shown there.
    Q_INVOKABLE void place();
    /// Gives each outermost scroll area of `over` the room the bar covers of it; room no longer
    /// needed is taken back only as far as that leaves the content where it is.
    void makeRoom();
    void setRoom(QScrollArea* area, int target);
    /// A list or table lays its rows out itself: its room is more reach of its scroll bar, so
    /// its last rows scroll clear of the bar.
    void setListRoom(QAbstractItemView* view, int target);
    /// The reach of `view`'s scroll bar with its room, set again whenever the view sets its own.
    void stretch(QAbstractItemView* view);
    void listScrolled();
    /// Cuts each scroll bar under the bar short above it, or gives it its length back.
    void shortenScrollBars(bool covering);
    /// Whether a sheet or dialog of the window is open over it.
    bool sheetOpen() const;
    void scrolled();
    /// A coach card of a page lies above the bar: it is placed again whenever the bar is.
    void placeCoaches();
    void retranslate();

    Store& store_;
    QLabel* text_ = nullptr;
    QLabel* more_ = nullptr;
    QToolButton* older_ = nullptr;
    QToolButton* newer_ = nullptr;
    QToolButton* details_ = nullptr;
    QPushButton* undo_ = nullptr;
    QPushButton* ok_ = nullptr;
    /// The diver brought the keys to the bar (Tab, a click, a shortcut) and they are still here.
    bool keysBrought_ = false;
    /// A modal sheet or question over the window takes every click meant for it.
    bool blocked_ = false;
    /// The notice shown, counted back from the newest.
    std::size_t fromNewest_ = 0;
    /// The scroll areas holding room of the bar's.
    std::vector<QPointer<QScrollArea>> roomed_;
    /// The lists and tables holding room of the bar's.
    std::vector<QPointer<QAbstractItemView>> listed_;
    /// The blank piece at the foot of a scroll bar that the bar lies over.
    struct Spare {
        QPointer<QAbstractScrollArea> area;
        QPointer<QWidget> spare;
    };
    std::vector<Spare> spares_;
    bool placeQueued_ = false;
    /// The notice's whole text; a long one may show folded.
    QString full_;
    bool expanded_ = false;
};

} // namespace trevanor
