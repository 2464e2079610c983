#pragma once
// Command and notification numbers shared by dialogs, message boxes and menus. They keep
// the values the module's resources and code were written with, so a template's button
// ID and the code that handles it agree without translation.

namespace plat {

// Button and message-box results.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Controls that nobody addresses (labels, frames).
inline constexpr int IDC_STATIC = -1;
// The framework's Help command, the ID of every "ヘルプ" button.
inline constexpr int ID_HELP = 57670;

// Wizard buttons; DoModal of a wizard returns ID_WIZFINISH after Finish.
inline constexpr int ID_WIZBACK = 12323;
inline constexpr int ID_WIZNEXT = 12324;
inline constexpr int ID_WIZFINISH = 12325;

// Notification codes carried with a control's command.
inline constexpr int BN_CLICKED = 0;
inline constexpr int CBN_SELCHANGE = 1;
inline constexpr int CBN_DBLCLK = 2;
inline constexpr int CBN_EDITCHANGE = 5;
inline constexpr int LBN_SELCHANGE = 1;
inline constexpr int LBN_DBLCLK = 2;
inline constexpr int EN_CHANGE = 0x0300;
// A list control item's selected or focused state changed.
inline constexpr int LVN_ITEMCHANGED = -101;

} // namespace plat
