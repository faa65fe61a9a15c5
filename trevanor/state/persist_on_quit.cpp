// Quitting never loses the edits of the last moments before the late save.
#include "trevanor/state/persist_on_quit.hpp"

#include "trevanor/state/store.hpp"

#include <QCoreApplication>

namespace trevanor {

void persistOnQuit(Store& store) {
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &store,
                     [&store] { store.persist(); });
}

} // namespace trevanor
