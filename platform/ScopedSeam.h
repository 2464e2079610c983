#pragma once
// A test seam for one scope: installed by the constructor, the previous one restored by
// the destructor. It answers from what the test set up beforehand, and treats anything
// else as a fault of the program under test:
// - message boxes take the queued answers in order; once the queue is empty a custom
//   answerer decides. A box with neither is unexpected;
// - a dialog that opens runs the first queued action for its template ID (or for any
//   template, ID 0). A dialog allowed to run by itself (letRun: a progress dialog that
//   closes when its worker ends) is left running. Any other dialog is unexpected;
// - popup menus take the queued commands in order (a command that is missing or
//   disabled in the menu chooses nothing); without one the menu is dismissed;
// - web addresses opened are recorded, never opened;
// - a drag is recorded and dropped onto the window given with dropNextDragOn, if any.
// An unexpected dialog or box is reported at once through the failure reporter with its
// title and text, and then closed with Cancel (or the box's only button) so the test
// goes on instead of waiting: nothing takes a default answer silently.
// The message-box log is cleared when the scope starts, so the test reads only its own.
#include "Menu.h"
#include "TestSeam.h"

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>

namespace plat {

class DialogDriver;

class ScopedSeam : public TestSeam {
public:
    using DialogAction = std::function<void(DialogDriver&)>;
    using Answerer = std::function<int(const QString& text, const QString& caption, unsigned type)>;
    using FailureReporter = std::function<void(const QString& message)>;

    ScopedSeam();
    ~ScopedSeam() override;
    ScopedSeam(const ScopedSeam&) = delete;
    ScopedSeam& operator=(const ScopedSeam&) = delete;

    void answerMessageBox(int answer);
    void answerMessageBoxesWith(Answerer answerer);
    // An answerer that presses the button Enter would press, for tests that mean it.
    static int defaultButton(const QString& text, const QString& caption, unsigned type);
    // Answers queued but not yet used.
    int pendingAnswers() const { return static_cast<int>(m_answers.size()); }

    // Queues an action for the next dialog of a template (0: any template).
    void onDialog(int templateId, DialogAction action);
    // Lets every dialog of the template run without an action (it ends itself).
    void letRun(int templateId);
    int pendingDialogActions() const { return static_cast<int>(m_actions.size()); }
    // Template IDs of the modal dialogs that opened, in order (a wizard's first page's).
    const QList<int>& openedDialogs() const { return m_opened; }

    void chooseMenuCommand(int commandId);
    // The popup menus shown, with the check marks and states they had.
    const QList<Menu>& shownMenus() const { return m_menus; }

    // Web addresses the program opened, in order.
    const QList<QUrl>& openedUrls() const { return m_urls; }
    // From now on no browser starts for an address opened (a machine without one).
    void setNoBrowser(bool none = true) { m_noBrowser = none; }
    bool browserStarts() const override { return !m_noBrowser; }

    // The next drag is dropped onto target at pos; without this a drag ends undropped.
    void dropNextDragOn(QWidget* target, const QPoint& pos = {});
    // MIME formats of the drags started, in order.
    const QList<QStringList>& startedDrags() const { return m_drags; }

    // Where unexpected dialogs and boxes are reported. The test runner installs one that
    // fails the running test; by default they are written as critical messages. Returns
    // the reporter it replaces, for a scope that puts it back.
    static FailureReporter setFailureReporter(FailureReporter reporter);

    void dialogOpened(Dialog& dialog) override;
    int messageBox(const QString& text, const QString& caption, unsigned type) override;
    int popupMenu(const Menu& menu) override;
    void urlOpened(const QUrl& url) override;
    Qt::DropAction dragStarted(QWidget* source, const QMimeData& data, Qt::DropActions actions) override;

private:
    struct QueuedAction {
        int templateId;
        DialogAction action;
    };

    static void reportFailure(const QString& message);

    TestSeam* m_previous;
    QList<int> m_answers;
    Answerer m_answerer;
    QList<QueuedAction> m_actions;
    QSet<int> m_selfClosing;
    QList<int> m_opened;
    QList<int> m_menuChoices;
    QList<Menu> m_menus;
    QList<QUrl> m_urls;
    QPointer<QWidget> m_dropTarget; // a window may close before the drag comes
    QPoint m_dropPos;
    QList<QStringList> m_drags;
    bool m_noBrowser = false;
};

} // namespace plat
