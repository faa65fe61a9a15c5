// The place a notice or card leaves on its page, held while the pointer stays on the page.
#pragma once

#include <functional>

class QWidget;

namespace trevanor::PointedRoom {

/// `room`'s content is going: while the pointer rests on the page `room` lies on (its parent),
/// `room` keeps its height, so the control the pointer is on and those around it stay put for
/// the next click. The room goes (is hidden) once the pointer leaves or the page is hidden; at
/// once when the pointer is not on the page or `room` is not shown. Held already: nothing.
/// `goes` runs just before a held room goes, the pointer elsewhere: what the page below moves
/// then is no edit to make up for.
void hold(QWidget* room, std::function<void()> goes = {});

/// Whether `room` is held by `hold` now.
bool holding(const QWidget* room);

/// The content came back: a held `room` takes its own height again and stays shown.
void release(QWidget* room);

} // namespace trevanor::PointedRoom
