// Renders a control offscreen and, when TREVANOR_CONTROLS_SHOT_DIR names a folder, keeps a PNG
// of it there for a person to look at.
#pragma once

#include <QDir>
#include <QImage>
#include <QString>
#include <QWidget>
#include <QtTest>

namespace trevanor::tests {

/// The control as drawn at `width` pixels; the image is never blank for a visible control.
inline QImage renderControl(QWidget& widget, int width, const QString& name) {
    widget.show();
    QCoreApplication::processEvents();
    // Wrapping rows (flowing chips, long notes) need the height of this width.
    const int wanted =
        widget.hasHeightForWidth() ? widget.heightForWidth(width) : widget.sizeHint().height();
    widget.resize(std::max(width, widget.minimumSizeHint().width()),
                  std::max(wanted, widget.minimumSizeHint().height()));
    QCoreApplication::processEvents();
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(widget.palette().color(QPalette::Window));
    widget.render(&image);
    if (const QByteArray dir = qgetenv("TREVANOR_CONTROLS_SHOT_DIR"); !dir.isEmpty()) {
        image.save(QDir(QString::fromLocal8Bit(dir)).filePath(name + ".png"));
    }
    return image;
}

} // namespace trevanor::tests
