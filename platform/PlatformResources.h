#pragma once
// The platform's own resources: the standard texts its dialogs show (data exchange
// validation) and the wizard frame's template. They are looked up through the resource
// chain after every module, so a module could give its own wording under the same number.
namespace plat {

// "%1" and "%2" are filled in with the values concerned.
inline constexpr int IDS_PARSE_INT = 0xF110;
inline constexpr int IDS_PARSE_INT_RANGE = 0xF112;
inline constexpr int IDS_PARSE_STRING_SIZE = 0xF114;
inline constexpr int IDS_PARSE_UINT = 0xF117;

// The wizard frame and its header texts (the buttons are ID_WIZBACK, ID_WIZNEXT,
// ID_WIZFINISH and IDCANCEL).
inline constexpr int IDD_WIZARD_FRAME = 0x7F10;
inline constexpr int IDC_WIZARD_HEADER_TITLE = 0x3030;
inline constexpr int IDC_WIZARD_HEADER_SUBTITLE = 0x3031;

} // namespace plat
