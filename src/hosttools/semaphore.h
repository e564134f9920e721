// A semaphore of one slot: posts and waits complete strictly in turn. Neither has a time-out.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

namespace share {

struct BinarySemaphore {
    std::mutex mutex;
    std::condition_variable on_set;
    std::condition_variable on_clear;
    bool is_set = false;
};

/// Keeps a semaphore that the handle holds already. No other thread may use the handle meanwhile.
void semCreate(std::unique_ptr<BinarySemaphore>& handle);
void semDestroy(std::unique_ptr<BinarySemaphore>& handle);

/// Waits until the semaphore is clear, and sets it.
void semPost(BinarySemaphore& semaphore);

/// Waits until it is set, and clears it.
void semWait(BinarySemaphore& semaphore);

} // namespace share
