#pragma once
// One control of a dialog template: what kind of control, its ID, its text, its
// rectangle in dialog units and its style flags. Templates are plain constant data so
// that resource tables read like the resource scripts they stand for.

namespace plat {

enum class ControlKind {
    Static,        // text label (word-wrapped, top aligned)
    Edit,          // one-line edit, or multi-line with ctl::Multiline
    PushButton,
    DefPushButton, // the button that Enter presses
    CheckBox,      // checks itself on a click unless ctl::Manual
    RadioButton,   // checks itself and clears its group on a click unless ctl::Manual
    GroupBox,      // a labelled frame; it does not own the controls inside it
    ComboBox,      // drop-down with an edit, or drop-down list with ctl::DropDownList;
                   // the height is that of the dropped-down list
    ListBox,
    ListControl,   // list view: ctl::Report or ctl::Icon
    Tab,
    Picture,       // a frame (ctl::Frame) or a bitmap (ctl::Bitmap, text = bitmap ID)
    Spin,
    Progress,
};

// Style flags of ControlTemplate::style.
namespace ctl {
enum : unsigned {
    None = 0,
    Group = 1u << 0,        // starts a group (radio buttons exclude each other within one)
    NoTabStop = 1u << 1,    // not reached with Tab (focusable kinds are tab stops by default)
    Disabled = 1u << 2,
    Hidden = 1u << 3,
    Border = 1u << 4,       // list box and list control frame
    VScroll = 1u << 5,
    HScroll = 1u << 6,
    Center = 1u << 7,       // static text alignment
    Right = 1u << 8,
    Number = 1u << 9,       // edit takes digits only when typed
    ReadOnly = 1u << 10,
    Multiline = 1u << 11,
    Password = 1u << 12,
    Manual = 1u << 13,      // check box / radio button that the program checks itself
    DropDownList = 1u << 14,
    Sorted = 1u << 15,      // combo box and list box keep their texts in order
    Notify = 1u << 16,      // list box reports selection changes and double clicks
    Report = 1u << 17,      // list control views
    Icon = 1u << 18,
    SingleSel = 1u << 19,
    ShowSelAlways = 1u << 20,
    AlignLeft = 1u << 21,
    Frame = 1u << 22,       // picture kinds
    Bitmap = 1u << 23,
};
} // namespace ctl

struct ControlTemplate {
    ControlKind kind;
    int id;
    const char* text; // UTF-8; "&" marks the mnemonic as on the platform
    int x, y, cx, cy; // dialog units
    unsigned style = ctl::None;
};

} // namespace plat
