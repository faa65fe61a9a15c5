// A plain cover over the page a sheet was opened from.
#include "trevanor/controls/sheet_veil.hpp"

#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace trevanor {

namespace {

constexpr const char* sectionProperty = "trevanorSection";

class SheetVeil : public QObject {
public:
    SheetVeil(QDialog* sheet, QWidget* page, QWidget* bar)
        : QObject(sheet), sheet_(sheet), page_(page), bar_(bar) {
        sheet->installEventFilter(this);
        page->installEventFilter(this);
        if (bar != nullptr) {
            bar->installEventFilter(this);
        }
    }
    ~SheetVeil() override { delete veil_; }
    SheetVeil(const SheetVeil&) = delete;
    SheetVeil& operator=(const SheetVeil&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto type = event->type();
        if (watched == sheet_) {
            if (type == QEvent::Show) {
                cover();
            } else if (type == QEvent::Hide && veil_) {
                veil_->hide();
            }
        } else if (veil_ && veil_->isVisible() &&
                   (type == QEvent::Resize || type == QEvent::Move || type == QEvent::Show ||
                    type == QEvent::Hide)) {
            place();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void cover() {
        if (!page_) {
            return;
        }
        if (!veil_) {
            veil_ = new QWidget(page_);
            veil_->setObjectName(QStringLiteral("sheet.veil"));
            veil_->setFocusPolicy(Qt::NoFocus);
            veil_->setBackgroundRole(QPalette::Window);
            veil_->setAutoFillBackground(true);
        }
        place();
        veil_->show();
    }

    void place() {
        QRect area = page_->rect();
        if (bar_ && bar_->isVisible() && bar_->window() == page_->window()) {
            const int foot = page_->mapFromGlobal(bar_->mapToGlobal(QPoint(0, bar_->height()))).y();
            area.setTop(std::clamp(foot, 0, area.bottom() + 1));
        }
        veil_->setGeometry(area);
        veil_->raise();
    }

    QPointer<QWidget> sheet_;
    QPointer<QWidget> page_;
    QPointer<QWidget> bar_;
    QPointer<QWidget> veil_;
};

} // namespace

void markSection(QWidget* page) {
    if (page != nullptr) {
        page->setProperty(sectionProperty, true);
    }
}

QWidget* sectionOf(QWidget* widget) {
    for (QWidget* at = widget; at != nullptr && !at->isWindow(); at = at->parentWidget()) {
        if (at->property(sectionProperty).toBool()) {
            return at;
        }
    }
    return widget;
}

void veilWhileShown(QDialog* sheet, QWidget* page, QWidget* bar) {
    if (sheet == nullptr || page == nullptr || page->isWindow()) {
        return;
    }
    new SheetVeil(sheet, page, bar);
}

} // namespace trevanor
