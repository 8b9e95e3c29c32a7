#pragma once

#include <mutex>

namespace xelto
{

class UpdateService;

/** A worker's only way to its service. The service cuts it before it leaves a worker that is still
    running to end on its own, so such a worker never touches a service that may be gone. */
class ServiceLink
{
public:
    explicit ServiceLink (UpdateService& owner) : service (&owner) {}

    /** Runs use with the service while the link holds; false once it was cut. Keep use short: the
        service's cut waits for it. */
    template <typename Use>
    bool with (Use&& use)
    {
        const std::lock_guard<std::mutex> lock (mutex);

        if (service == nullptr)
            return false;

        use (*service);
        return true;
    }

    void cut()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        service = nullptr;
    }

private:
    std::mutex mutex;
    UpdateService* service;
};

} // namespace xelto
