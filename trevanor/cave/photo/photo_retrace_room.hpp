// The place under a retrace button where the run's progress and its outcome show.
#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;

namespace trevanor {

/// Keeps the height of the tallest thing it can show, shown or not, so a run starting or its
/// outcome appearing moves nothing below. `parts` lie one over the other at its top; `note`,
/// when given, is one of them and can read any of `notes()` (asked anew, so it follows the
/// language).
class PhotoRetraceRoom : public QWidget {
    Q_OBJECT
public:
    PhotoRetraceRoom(std::vector<QWidget*> parts, QLabel* note, std::function<QStringList()> notes,
                     QWidget* parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::vector<QWidget*> parts_;
    QLabel* note_;
    std::function<QStringList()> notes_;
    /// Never shown: measures each text the note can read at a width.
    QLabel* measure_;
};

} // namespace trevanor
