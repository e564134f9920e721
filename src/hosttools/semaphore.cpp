#include "hosttools/semaphore.h"

namespace share {

void semCreate(std::unique_ptr<BinarySemaphore>& handle)
{
    if (!handle)
        handle = std::make_unique<BinarySemaphore>();
}

void semDestroy(std::unique_ptr<BinarySemaphore>& handle)
{
    handle.reset();
}

void semPost(BinarySemaphore& semaphore)
{
    std::unique_lock lock(semaphore.mutex);
    semaphore.on_clear.wait(lock, [&] { return !semaphore.is_set; });
    semaphore.is_set = true;
    semaphore.on_set.notify_one();
}

void semWait(BinarySemaphore& semaphore)
{
    std::unique_lock lock(semaphore.mutex);
    semaphore.on_set.wait(lock, [&] { return semaphore.is_set; });
    semaphore.is_set = false;
    semaphore.on_clear.notify_one();
}

} // namespace share
