// Small helpers shared by the dive sites screen's sources.
#pragma once

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/places/place_runner.hpp"
#include "trevanor/sites/sites_text.hpp"

#include "ostrakel/text/i18n.hpp"

#include <QCoreApplication>
#include <QPointer>

#include <memory>
#include <string>

namespace trevanor::sites_support {

inline QString tx(int id) {
    return Catalog::text(id);
}

template <class... A> QString tx(int id, const A&... args) {
    return q(ostrakel::I18n::text(id, args...));
}

inline std::string trimmed(const std::string& text) {
    return SitesScreen::trimmedBlanks(text);
}

/// Runs `work` on the place pool and `done` with its result on the main thread, while `guard`
/// still lives.
template <class R, class Work, class Done> void offMain(QObject* guard, Work work, Done done) {
    QPointer<QObject> alive(guard);
    placePool().start([alive, work = std::move(work), done = std::move(done)]() mutable {
        auto result = std::make_shared<R>(work());
        auto* app = QCoreApplication::instance();
        if (app == nullptr) {
            return;
        }
        QMetaObject::invokeMethod(
            app,
            [alive, result, done = std::move(done)]() mutable {
                if (alive) {
                    done(std::move(*result));
                }
            },
            Qt::QueuedConnection);
    });
}

} // namespace trevanor::sites_support
