// Whether the camera is offered for a map photo, and what picking it does.
#pragma once

namespace ostrakel::CameraPolicy {

/// The camera permission as the platform reports it.
enum class Status { notDetermined, authorized, denied, restricted };

/// What to do when the camera is picked.
enum class Action { open, ask, nothing };

/// Whether the camera is shown as a choice.
constexpr bool offered(Status status) {
    return status == Status::notDetermined || status == Status::authorized;
}

/// What a pick of the camera does; `ask` is settled with `afterAsking`.
constexpr Action action(Status status) {
    switch (status) {
    case Status::notDetermined:
        return Action::ask;
    case Status::authorized:
        return Action::open;
    case Status::denied:
    case Status::restricted:
        break;
    }
    return Action::nothing;
}

constexpr Action afterAsking(bool allowed) {
    return allowed ? Action::open : Action::nothing;
}

} // namespace ostrakel::CameraPolicy
