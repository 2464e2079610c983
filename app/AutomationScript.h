#pragma once
// The host's automation language, run by `tovhost --script FILE` so that end-to-end
// tests drive the real program through the test seam.
//
// A script is a list of lines. Blank lines and lines starting with '#' are skipped. A
// line is a command followed by its arguments, separated by blanks; an argument holding
// blanks is written in double quotes, where \" \\ and \n stand for a quote, a backslash
// and a line break. Paths are relative to the script's folder. Controls are named by
// their numeric IDs; they are looked for in the modal dialog that is open, else in the
// affiliate pane.
//
//   open PATH              open a page (File > Open); a failure shows its message; a big
//                          page read in the background is shown before the next line
//   new                    start a new empty page (File > New)
//   menu NAME              choose a menu item: new, save, saveas, preview, settings, about,
//                          quit
//   caret TEXT [N]         put the caret in the source view just before the Nth (default
//                          1st) occurrence of TEXT
//   caret-after TEXT [N]   put the caret just after it
//   select TEXT [N]        select the Nth occurrence of TEXT in the source view
//   focus source|preview|ID
//                          give the keyboard focus to a view (the active view follows
//                          it) or to the control with the ID
//   press ID               press the button with the ID
//   settext ID TEXT        replace the text of the edit or combo box with the ID
//   choose ID ROW          choose row ROW (from 0) of the combo box or list with the ID
//   tab N                  make tab N (from 0) of the affiliate pane's sheet active
//   answer ANSWER          the answer to the next message box that asks something:
//                          ok, cancel, yes, no, abort, retry or ignore
//   command ID             post command ID to the main window (52025: the settings)
//   wait [MS]              handle every pending event before going on (and with MS,
//                          keep handling them for MS milliseconds)
//   insert                 press the pane's Insert button
//   insert-html MARKUP     insert markup at the caret, as a dropped object does
//   type TEXT              type TEXT into the source view at its caret, key by key (\n
//                          presses Enter); the page follows after a pause or the next
//                          insertion, save or preview
//   key KEYS [ID]          press a key with its modifiers in the source view (or, with
//                          an ID, in the control with the ID, which gets the focus first),
//                          written as in menus: Ctrl+Z (undo), Ctrl+Y (redo), Ctrl+X,
//                          Ctrl+C, Ctrl+V, Backspace, Del, Shift+Left, F1, Ctrl+Tab ...
//   expect-notice TEXT     the notice above the source view contains TEXT
//   save [PATH]            File > Save, or File > Save As PATH
//   screenshot PATH [pane] save a PNG picture of the open dialog, else the main window
//                          (of the affiliate pane alone with `pane`)
//   expect-dialog ID       the modal dialog now open has template ID (a wizard's is
//                          its first page's)
//   expect-text ID TEXT    the control with the ID shows TEXT
//   expect-enabled ID 0|1  the control with the ID is disabled (0) or enabled (1)
//   expect-message TEXT    the oldest message box not yet expected contains TEXT
//   expect-source TEXT     the page's source contains TEXT
//   expect-no-source TEXT  the page's source does not contain TEXT
//   expect-title TEXT      the main window's title contains TEXT
//   expect-file PATH REF   file PATH holds the same bytes as file REF
//   expect-url TEXT        the last URL opened in the browser contains TEXT
//   expect-pane 0|1        the affiliate pane is missing (0) or docked (1)
//   wizard back|next|finish|cancel
//                          press that button of the open wizard
//   expect-page ID         the open wizard shows the page with template ID
//   context-menu ID CMD    open the context menu of the list control ID (on its
//                          selected row, or its empty area) and choose command CMD;
//                          fails when the menu lacks CMD or has it disabled; CMD 0
//                          opens the menu and dismisses it
//   expect-menu CMD 0|1    command CMD of the last popup menu was disabled (0) or
//                          enabled (1)
//   expect-rows ID N       the list (or combo box) with the ID has N rows
//   expect-row ID ROW TEXT row ROW of the list with the ID shows TEXT in one of its
//                          columns (the columns are joined by " | ")
//   drag ID ROW TEXT       drag row ROW of the list control ID and drop it onto the
//                          source view just before the first occurrence of TEXT; the
//                          row and the text are scrolled into sight first
//   wait-thumbnails        wait until the work that runs without a dialog (the product
//                          tab's thumbnail loader) has ended; fails after 60 s
//   expect-image ID ROW N  row ROW of the list control ID shows picture N of its image
//                          list; N `thumbnail` means any picture after the three fixed
//                          ones (0 waiting, 1 red cross, 2 empty frame)
//   expect-view ID report|icons
//                          the list control ID shows its rows as a report or as icons
//
// A command that opens a modal dialog returns when the dialog closes; the lines after it
// act on that dialog until one of them closes it. Every message box is answered OK when
// it only informs; one that asks something takes the answer queued by `answer`, and with
// none queued the script fails at once (the box is answered with its safest button).
// A script fails at its first failed command or expectation, and when message boxes were
// shown that no expect-message named.
#include <QList>
#include <QString>
#include <QStringList>

struct ScriptCommand {
    int line = 0;          // 1-based line number in the script
    QString name;          // the command word
    QStringList arguments; // unquoted arguments
};

struct ParsedScript {
    QList<ScriptCommand> commands;
    QStringList errors; // "line N: ..." for every line that cannot run
    bool ok() const { return errors.isEmpty(); }
};

namespace AutomationScript {

// Splits and checks a script; every bad line is reported, none is run.
ParsedScript parse(const QString& text);
// The message box answer an `answer` argument names (plat::IDOK...), or 0.
int answerNamed(const QString& name);

} // namespace AutomationScript
