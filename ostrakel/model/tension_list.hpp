// The compartment tensions of one profile sample: held in place for the sixteen compartments a
// plan records, so sampling a profile never allocates; longer lists read from files spill to
// the heap and are kept whole.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <vector>

namespace ostrakel {

class TensionList {
public:
    static constexpr std::size_t inlineCapacity = 16;

    TensionList() = default;
    // The sixteen of a plan's sample go straight into place: zeroing the inline room first
    // and copying over it costs more than the rest of a sample.
    TensionList(std::span<const double> values) : size_(values.size()), inline_(inlineOf(values)) {
        if (size_ > inlineCapacity) {
            spill_.assign(values.begin(), values.end());
        }
    }
    /// Exactly the sixteen of a plan's sample, copied straight into place.
    explicit TensionList(const std::array<double, inlineCapacity>& values)
        : size_(inlineCapacity), inline_(values) {}
    TensionList(const std::vector<double>& values) { assign(values); }
    TensionList(std::initializer_list<double> values) {
        assign(std::span<const double>(values.begin(), values.size()));
    }

    void assign(std::span<const double> values) {
        size_ = values.size();
        if (size_ <= inlineCapacity) {
            spill_.clear();
            std::copy(values.begin(), values.end(), inline_.begin());
        } else {
            spill_.assign(values.begin(), values.end());
        }
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const double* data() const { return size_ <= inlineCapacity ? inline_.data() : spill_.data(); }
    double* data() { return size_ <= inlineCapacity ? inline_.data() : spill_.data(); }
    const double* begin() const { return data(); }
    const double* end() const { return data() + size_; }
    double* begin() { return data(); }
    double* end() { return data() + size_; }
    const double& operator[](std::size_t i) const { return data()[i]; }
    double& operator[](std::size_t i) { return data()[i]; }
    const double& at(std::size_t i) const {
        check(i);
        return data()[i];
    }
    double& at(std::size_t i) {
        check(i);
        return data()[i];
    }

    std::vector<double> toVector() const { return {begin(), end()}; }
    operator std::span<const double>() const { return {data(), size_}; }

    /// Element by element, as a list of doubles compares (a NaN equals nothing).
    friend bool operator==(const TensionList& a, const TensionList& b) {
        return a.size_ == b.size_ && std::equal(a.begin(), a.end(), b.begin());
    }

private:
    /// The inline room for `values`: all of them when they fit, else zeros.
    static std::array<double, inlineCapacity> inlineOf(std::span<const double> values) {
        if (values.size() == inlineCapacity) {
            std::array<double, inlineCapacity> room;
            std::copy_n(values.begin(), inlineCapacity, room.begin());
            return room;
        }
        std::array<double, inlineCapacity> room{};
        if (values.size() < inlineCapacity) {
            std::copy(values.begin(), values.end(), room.begin());
        }
        return room;
    }

    void check(std::size_t i) const {
        if (i >= size_) {
            throw std::out_of_range("tension list index out of range");
        }
    }

    std::size_t size_ = 0;
    std::array<double, inlineCapacity> inline_{};
    std::vector<double> spill_;
};

} // namespace ostrakel
