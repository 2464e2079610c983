#pragma once
// The host's own resources, such as the bar picture strip (bitmap 1835) that the
// docking bars share. They join the process-wide resource chain when the host library
// is loaded, behind every module's, so a module's lookup reaches them when its own
// resources do not have the ID.
#include "ResourceSet.h"

namespace tov {

// Image numbers in the bar picture strip, one 16 x 16 picture each.
inline constexpr int kBarPictureStrip = 1835;
inline constexpr int kBarPictureSize = 16;
inline constexpr int kBarPictureCount = 16;

// The host's messages.
inline constexpr int kStrOptionsStoreDamaged = 1901;     // %1 the store, %2 where it was kept
inline constexpr int kStrOptionsStoreNotMovable = 1902;  // %1 the store
inline constexpr int kStrOptionsStoreUnreadable = 1903;  // %1 the store, %2 the system's reason

const plat::ResourceSet& hostResources();

} // namespace tov
