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

const plat::ResourceSet& hostResources();

} // namespace tov
