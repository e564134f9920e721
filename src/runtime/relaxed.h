// Settings that several threads share without a lock.
#pragma once

#include <atomic>

namespace awb {

/// A value that any thread may read or write, and that orders nothing else.
template <typename T>
class Relaxed {
public:
    constexpr Relaxed(T value = {}) : value_(value) {}
    Relaxed(const Relaxed& other) : value_(other.get()) {}
    Relaxed& operator=(const Relaxed& other) { return *this = other.get(); }
    Relaxed& operator=(T value)
    {
        value_.store(value, std::memory_order_relaxed);
        return *this;
    }

    T get() const { return value_.load(std::memory_order_relaxed); }
    operator T() const { return get(); }

private:
    std::atomic<T> value_;
};

/// The same, but each read and write takes its place in the one order that all threads see for such values and for
/// the other sequentially consistent atomics: for a value that a count of users guards.
template <typename T>
class Ordered {
public:
    constexpr Ordered(T value = {}) : value_(value) {}
    Ordered(const Ordered& other) : value_(other.get()) {}
    Ordered& operator=(const Ordered& other) { return *this = other.get(); }
    Ordered& operator=(T value)
    {
        value_.store(value);
        return *this;
    }

    T get() const { return value_.load(); }
    operator T() const { return get(); }

private:
    std::atomic<T> value_;
};

/// For a setting that every frame takes anew while other threads read it. As long as it stays the same, nothing is
/// written.
template <typename T>
void store_if_changed(T& setting, const T& value)
{
    if (setting != value)
        setting = value;
}

} // namespace awb
