#pragma once
// A dialog template: title, size in dialog units, font, whether it is a popup dialog or a
// child page embedded in another window, and its controls in creation (tab) order.
#include "ControlTemplate.h"

#include <span>

namespace plat {

enum class DialogStyle {
    Popup, // a window of its own with a caption, run modally or modelessly
    Child, // embedded in a parent window, such as a page of a tabbed sheet
};

struct DialogTemplate {
    int id;
    const char* title; // UTF-8
    int cx, cy;        // dialog units
    const char* fontFace;
    int pointSize;
    DialogStyle style;
    std::span<const ControlTemplate> controls;

    // The first control with the ID, or null.
    const ControlTemplate* control(int controlId) const
    {
        for (const ControlTemplate& c : controls) {
            if (c.id == controlId)
                return &c;
        }
        return nullptr;
    }
};

} // namespace plat
