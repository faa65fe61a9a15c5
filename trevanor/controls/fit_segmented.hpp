// A choice among a few options drawn as one row of joined segments.
#pragma once

#include <QStringList>
#include <QWidget>

class QButtonGroup;

namespace trevanor {

/// The selection belongs to the screen: `setCurrent` shows it and never signals; a press on
/// another segment signals `picked`, a press on the current one nothing.
class FitSegmented : public QWidget {
    Q_OBJECT
public:
    explicit FitSegmented(const QStringList& options, int current = -1, QWidget* parent = nullptr);

    /// Names the segments "<stem>.<index>".
    void setStem(const QString& stem);
    /// Out of range: no segment is on.
    void setCurrent(int index);
    int current() const { return current_; }
    int count() const;
    QWidget* segment(int index) const;

signals:
    void picked(int index);

private:
    QButtonGroup* group_;
    int current_ = -1;
};

} // namespace trevanor
