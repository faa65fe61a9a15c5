// Caves of the public map services around a point, asked off the main thread for the picker.
#include "trevanor/places/vizu_public_fetch.hpp"

#include "ostrakel/places/vizu_public.hpp"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QRunnable>

#include <memory>

namespace trevanor {

VizuPicker::Fetch vizuPublicFetch(ostrakel::PlaceHttp http, ostrakel::PlaceServices services,
                                  QThreadPool& pool) {
    return [http = std::move(http), services = std::move(services),
            &pool](double latitude, double longitude, double radiusKm, const std::string& lang,
                   VizuPicker::Found done) {
        // The answer is delivered through this object, which lives on the main thread.
        auto* relay = new QObject;
        relay->moveToThread(QCoreApplication::instance()->thread());
        QPointer<QObject> target(relay);
        pool.start([http, services, latitude, longitude, radiusKm, lang, done, target, relay] {
            auto fetched = ostrakel::VizuSites::fetchResult(services, latitude, longitude, radiusKm,
                                                            lang, http);
            std::vector<ostrakel::DiveSites::Near> near;
            for (const auto& [cave, km] : fetched.caves) {
                near.push_back({cave.toSite(), km});
            }
            QMetaObject::invokeMethod(relay, [done, near = std::move(near), relay] {
                done(near);
                relay->deleteLater();
            });
            (void)target;
        });
    };
}

} // namespace trevanor
