// What the state asks of the window: open the equipment sheet or the cylinders, show the guide,
// scroll to the plan defaults, put the focus in the plan's inputs.
#pragma once

#include <cstdint>

namespace trevanor {

class Store;

/// Lives as long as the state and only on its thread; each request is announced as the state's
/// field of its name.
class StoreRequests {
public:
    explicit StoreRequests(Store& store);

    bool openEquipmentRequest() const { return openEquipmentRequest_; }
    void setOpenEquipmentRequest(bool requested);
    std::int64_t guideRequest() const { return guideRequest_; }
    void setGuideRequest(std::int64_t count);
    bool openCylindersRequest() const { return openCylindersRequest_; }
    void setOpenCylindersRequest(bool requested);
    bool scrollToPlanDefaults() const { return scrollToPlanDefaults_; }
    void setScrollToPlanDefaults(bool requested);
    std::int64_t focusInputsRequest() const { return focusInputsRequest_; }
    void setFocusInputsRequest(std::int64_t count);

private:
    friend class Store;

    Store& store_;
    bool openEquipmentRequest_ = false;
    std::int64_t guideRequest_ = 0;
    bool openCylindersRequest_ = false;
    bool scrollToPlanDefaults_ = false;
    std::int64_t focusInputsRequest_ = 0;
};

} // namespace trevanor
