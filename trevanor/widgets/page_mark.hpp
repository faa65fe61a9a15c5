// Where the diver left a page, so that the same page built anew comes back as it was left.
#pragma once

#include <QStringList>

#include <vector>

class QWidget;

namespace trevanor {

/// Each scroll area's place on a page and the control that last had the keys, held by the names
/// of the widgets up to the page: a page built anew (another section and back, a language or
/// units change) has new widgets with the same names.
class PageMark {
public:
    /// `focus`: the control of `page` that last had the keys, or nothing.
    static PageMark of(const QWidget& page, const QWidget* focus);

    /// Puts `page` back as it was marked: each area at its place once the page has grown long
    /// enough for it (a result that comes late), the keys back on the same control once it is
    /// there. A place reached is held while the page still settles, so a bar clamped by a page
    /// that shrank for a moment comes back as it grows; a scroll made on purpose lets it go.
    /// Stops as soon as the diver scrolls, clicks or types on the page.
    void restore(QWidget& page) const;

    bool empty() const { return scrolls_.empty() && focus_.isEmpty(); }
    /// The keys go back to a control of the page.
    bool holdsFocus() const { return !focus_.isEmpty(); }

    /// An area by its names (none: the page itself), with its bars' values.
    struct Scroll {
        QStringList path;
        int vertical = 0;
        int horizontal = 0;
    };

private:
    std::vector<Scroll> scrolls_;
    QStringList focus_;
};

} // namespace trevanor
