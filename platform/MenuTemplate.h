#pragma once
// A menu resource: a bar of items, each either a command (ID and text), a separator
// (no text) or a popup holding items of its own.
#include <cstddef>

namespace plat {

struct MenuItemTemplate {
    const char* text; // UTF-8; null for a separator
    int id;           // command ID; 0 for popups and separators
    const MenuItemTemplate* popup = nullptr;
    std::size_t popupCount = 0;
};

struct MenuTemplate {
    int id;
    const MenuItemTemplate* items;
    std::size_t count;
};

} // namespace plat
