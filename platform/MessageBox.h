#pragma once
// The platform's message box: a text, a caption, a set of buttons and an icon chosen by
// the type flags, answered with the ID of the button pressed. Button texts are Japanese.
// With a test seam installed the seam answers instead and nothing is shown; every box is
// recorded in TestSeam's log either way.
#include <QList>
#include <QString>

class QWidget;

namespace plat {

// Buttons.
inline constexpr unsigned MB_OK = 0x0;
inline constexpr unsigned MB_OKCANCEL = 0x1;
inline constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;
inline constexpr unsigned MB_YESNOCANCEL = 0x3;
inline constexpr unsigned MB_YESNO = 0x4;
inline constexpr unsigned MB_RETRYCANCEL = 0x5;
// Icons.
inline constexpr unsigned MB_ICONHAND = 0x10;
inline constexpr unsigned MB_ICONSTOP = 0x10;
inline constexpr unsigned MB_ICONERROR = 0x10;
inline constexpr unsigned MB_ICONQUESTION = 0x20;
inline constexpr unsigned MB_ICONEXCLAMATION = 0x30;
inline constexpr unsigned MB_ICONWARNING = 0x30;
inline constexpr unsigned MB_ICONINFORMATION = 0x40;
inline constexpr unsigned MB_ICONASTERISK = 0x40;
// Which button Enter presses.
inline constexpr unsigned MB_DEFBUTTON1 = 0x000;
inline constexpr unsigned MB_DEFBUTTON2 = 0x100;
inline constexpr unsigned MB_DEFBUTTON3 = 0x200;

inline constexpr unsigned MB_TYPEMASK = 0x00F;
inline constexpr unsigned MB_ICONMASK = 0x0F0;
inline constexpr unsigned MB_DEFMASK = 0xF00;

// Shows a message box over parent (or the application's windows when null) and returns
// the ID of the button pressed (IDOK, IDCANCEL, IDYES, IDNO, ...). An empty caption
// shows the application's name.
int messageBox(QWidget* parent, const QString& text, const QString& caption = {}, unsigned type = MB_OK);

// The answers a box of the type offers, in button order.
QList<int> messageBoxButtons(unsigned type);
// The answer of the button that Enter presses.
int messageBoxDefaultAnswer(unsigned type);
// The text of the button that gives an answer.
QString messageBoxButtonText(int answer);

} // namespace plat
