#pragma once
// Runs an automation script (see AutomationScript.h) against the host's main window,
// standing in the test seam for as long as it lives: message boxes are answered from the
// script, and the lines that follow a command opening a modal dialog act on that dialog.
// A dialog that opens once the script has no lines left, or a question with no answer
// queued, is unexpected: it fails the script at once, naming its title and text.
#include "AutomationScript.h"
#include "ScopedSeam.h"

#include <QList>
#include <QPointer>
#include <QString>

class HostMainWindow;
class QWidget;

namespace plat {
class Dialog;
class WindowControls;
}

class ScriptRunner : public plat::ScopedSeam {
public:
    // Installs itself as the seam and as the reporter of unexpected windows; baseDir
    // resolves the script's relative paths.
    ScriptRunner(ParsedScript script, const QString& baseDir);
    ~ScriptRunner() override;
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Runs every command against window; true when all ran and every expectation held.
    // The reason of a failure is in error().
    bool run(HostMainWindow& window);
    QString error() const { return m_error; }

    void dialogOpened(plat::Dialog& dialog) override;
    int messageBox(const QString& text, const QString& caption, unsigned type) override;

    // Handles every pending event, posted commands and deferred deletions included.
    static void settle();

private:
    // Runs commands until the script ends, fails, or the dialog (when given) closes.
    void runCommands(plat::Dialog* dialog);
    bool execute(const ScriptCommand& command);
    bool fail(const QString& reason);
    QString path(const QString& relative) const;
    // The control with the ID in the open dialog, else in the pane; null when none.
    QWidget* control(int id) const;
    plat::WindowControls* windowWith(int id) const;
    plat::Dialog* openDialog() const;
    bool placeCaret(const ScriptCommand& command, bool after, bool select);
    // type and key: key presses sent to the source view.
    bool typeInto(const ScriptCommand& command);
    // Gives the focus to the control with the ID (in the open dialog, else the pane), as
    // the user's click or Tab would; null, after failing the script, when it cannot.
    QWidget* focusControl(int id);

    FailureReporter m_previousReporter; // put back when the script's seam goes
    ParsedScript m_script;
    QString m_baseDir;
    HostMainWindow* m_window = nullptr;
    qsizetype m_next = 0;                 // the command to run next
    const ScriptCommand* m_current = nullptr;
    QList<QPointer<plat::Dialog>> m_dialogs; // modal dialogs open, innermost last
    qsizetype m_messagesSeen = 0;         // message boxes already named by expect-message
    QString m_error;
};
