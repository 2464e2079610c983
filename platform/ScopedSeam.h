#pragma once
// A test seam for one scope: installed by the constructor, the previous one restored by
// the destructor. It answers from queues that the test fills beforehand:
// - message boxes take the queued answers in order; once the queue is empty a custom
//   answerer decides, or else the box's default button (what Enter would press);
// - a dialog that opens runs the first queued action for its template ID (or for any
//   template, ID 0); a dialog without an action is left running, as a progress dialog
//   that closes by itself should be;
// - popup menus take the queued commands in order (a command that is missing or
//   disabled in the menu chooses nothing); without one the menu is dismissed.
// The message-box log is cleared when the scope starts, so the test reads only its own.
#include "Menu.h"
#include "TestSeam.h"

#include <QList>
#include <QString>
#include <functional>

namespace plat {

class DialogDriver;

class ScopedSeam : public TestSeam {
public:
    using DialogAction = std::function<void(DialogDriver&)>;
    using Answerer = std::function<int(const QString& text, const QString& caption, unsigned type)>;

    ScopedSeam();
    ~ScopedSeam() override;
    ScopedSeam(const ScopedSeam&) = delete;
    ScopedSeam& operator=(const ScopedSeam&) = delete;

    void answerMessageBox(int answer);
    void answerMessageBoxesWith(Answerer answerer);
    // Answers queued but not yet used.
    int pendingAnswers() const { return static_cast<int>(m_answers.size()); }

    // Queues an action for the next dialog of a template (0: any template).
    void onDialog(int templateId, DialogAction action);
    int pendingDialogActions() const { return static_cast<int>(m_actions.size()); }
    // Template IDs of the modal dialogs that opened, in order.
    const QList<int>& openedDialogs() const { return m_opened; }

    void chooseMenuCommand(int commandId);
    // The popup menus shown, with the check marks and states they had.
    const QList<Menu>& shownMenus() const { return m_menus; }

    void dialogOpened(Dialog& dialog) override;
    int messageBox(const QString& text, const QString& caption, unsigned type) override;
    int popupMenu(const Menu& menu) override;

private:
    struct QueuedAction {
        int templateId;
        DialogAction action;
    };

    TestSeam* m_previous;
    QList<int> m_answers;
    Answerer m_answerer;
    QList<QueuedAction> m_actions;
    QList<int> m_opened;
    QList<int> m_menuChoices;
    QList<Menu> m_menus;
};

} // namespace plat
