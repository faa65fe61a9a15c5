// A caption above a control, both as wide as their container.
#pragma once

#include <QWidget>

class QLabel;

namespace trevanor {

class AtlasLabeled : public QWidget {
    Q_OBJECT
public:
    /// Takes `content` over as a child.
    AtlasLabeled(const QString& title, QWidget* content, QWidget* parent = nullptr);

    QWidget* content() const { return content_; }

private:
    QWidget* content_;
};

} // namespace trevanor
