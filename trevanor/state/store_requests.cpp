// What the state asks of the window: each request is a published field.
#include "trevanor/state/store_requests.hpp"

#include "trevanor/state/store.hpp"

namespace trevanor {

namespace {
using Field = Store::Field;
}

// Stores each request to the window and then publishes the field of the same name, in that order,
// so that whoever reacts to the announcement already reads the new value.
StoreRequests::StoreRequests(Store& store) : store_(store) {}

void StoreRequests::setOpenEquipmentRequest(bool requested) {
    openEquipmentRequest_ = requested;
    store_.publish(Field::openEquipmentRequest);
}

// The old count is not compared, so setting an equal count is announced once more, as in the other
// setters.
void StoreRequests::setGuideRequest(std::int64_t count) {
    guideRequest_ = count;
    store_.publish(Field::guideRequest);
}

void StoreRequests::setOpenCylindersRequest(bool requested) {
    openCylindersRequest_ = requested;
    store_.publish(Field::openCylindersRequest);
}

void StoreRequests::setScrollToPlanDefaults(bool requested) {
    scrollToPlanDefaults_ = requested;
    store_.publish(Field::scrollToPlanDefaults);
}

void StoreRequests::setFocusInputsRequest(std::int64_t count) {
    focusInputsRequest_ = count;
    store_.publish(Field::focusInputsRequest);
}

} // namespace trevanor
