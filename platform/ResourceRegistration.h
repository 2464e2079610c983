#pragma once
// Keeps a resource set in the chain for the lifetime of the object. A library holds one
// as a static object, so its resources join the chain when the library is loaded and
// leave it when the library is unloaded.
#include "ResourceChain.h"

namespace plat {

class ResourceRegistration {
public:
    ResourceRegistration(const ResourceSet& set, ResourceChain::Layer layer);
    ~ResourceRegistration();
    ResourceRegistration(const ResourceRegistration&) = delete;
    ResourceRegistration& operator=(const ResourceRegistration&) = delete;

private:
    const ResourceSet* m_set;
};

} // namespace plat
