#pragma once
// The module's resources: string table, dialog templates, menus and bitmaps. They join
// the process-wide resource chain (ahead of the host's) when the library is loaded and
// leave it when the library is unloaded, so every lookup of the module goes through
// plat::loadString, plat::Dialog, plat::Menu::load and plat::loadBitmap.
#include "ResourceSet.h"

#include <span>

namespace tovaff {

// The tables, one file each.
std::span<const plat::StringResource> moduleStrings();
std::span<const plat::DialogTemplate> moduleDialogs();
std::span<const plat::MenuTemplate> moduleMenus();

// The module's set as registered in the chain.
const plat::ResourceSet& moduleResources();

} // namespace tovaff
