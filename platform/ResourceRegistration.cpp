/*
 * Adds the set to the chain on construction and removes it, by pointer, on destruction.
 */
#include "ResourceRegistration.h"

namespace plat {

ResourceRegistration::ResourceRegistration(const ResourceSet& set, ResourceChain::Layer layer)
    : m_set(&set)
{
    ResourceChain::add(m_set, layer);
}

ResourceRegistration::~ResourceRegistration()
{
    ResourceChain::remove(m_set);
}

} // namespace plat
