#pragma once
// The page host's main window: one page shown as its source (caret and selection) and
// as a rendered preview, the affiliate pane docked at the right, File and Tools menus.
// Every failure with a file ends in a message and loses nothing: the page in memory is
// kept until it is saved or the user agrees to drop it.
#include "PageBytes.h"
#include "PageFile.h"
#include "SourceMap.h"

#include <QMainWindow>
#include <QMimeData>
#include <QPointer>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <thread>

struct PageOrigin;
class QLabel;
class QTimer;

class CHisView;
class CTovSizableControlBar;
class CTovPageAdapter;
class HostModule;
class PreviewView;
class QDockWidget;
class QMimeData;
class SourceView;

class HostMainWindow : public QMainWindow {
    Q_OBJECT
public:
    // The command the pane's Settings button posts to the main window.
    static constexpr int CommandAffiliateSettings = 52025;

    // module may be null or not loaded: the window then runs without the pane. It is
    // not owned and outlives the window.
    explicit HostMainWindow(HostModule* module, QWidget* parent = nullptr);
    ~HostMainWindow() override;

    // File > New: asks about unsaved changes first; false when the user keeps them, and
    // while the page is read again for an insertion that waits for it (so do openPage
    // and readPage).
    bool newPage();
    // File > Open: asks about unsaved changes, then reads the page; a page that cannot be
    // read is reported and the current page stays. True when the page was opened.
    bool openPage(const QString& path);
    // Reads a page once the question about unsaved changes has been answered. A big page
    // (OpenInBackground bytes and more) is read, written and laid out off the window's
    // thread: true then means the reading began, isOpening tells when it is over.
    bool readPage(const QString& path);
    static constexpr qint64 OpenInBackground = 2 << 20;
    // A page is being read in the background.
    bool isOpening() const;
    // File > Save (Save As for a page without a file). True when the file was written.
    bool save();
    // File > Save As to a given path; the page takes that path only when it was written.
    bool saveAs(const QString& path);
    // Opens the page in the browser: the saved file, or a copy of an unsaved page.
    bool previewInBrowser();
    // Tools > Affiliate settings and command 52025: the module's setup.
    void affiliateSettings();
    // Handles a command posted to the main window; false for one it does not know.
    bool onCommand(int id);

    // Inserts markup at the page's caret and refreshes the views, as a dropped object
    // does through the host's insertion; the first inserted node, or null.
    Node* insertAtCaret(const QString& markup);
    // Brings the page up to the text typed in the source view (done by itself after a
    // short pause, and before every insertion, save and preview; a big page whose typing
    // does not read as its structure yet is saved from its text instead). The page is
    // read again from the text, so a page that no longer reads as the same structure
    // loses no text; what was not edited keeps the bytes it was read from. A big page is
    // read again on the reader thread: this returns once it is current, the window
    // painted and its timers run meanwhile, input held until then.
    void followText();
    // Pages longer than this (in characters) are not rendered in the window's preview:
    // laying them out would hold the window up; the browser (F12) shows them.
    static constexpr qsizetype PreviewLimit = 256 * 1024;

    // Asks whether unsaved changes may go: Yes saves first, No drops them, Cancel
    // keeps them. True when the caller may go on.
    bool maybeKeepChanges();

    Document* page() const { return m_page.get(); }
    QString pagePath() const { return m_path; }
    bool isModified() const { return m_modified; }
    SourceView* sourceView() const { return m_source; }
    PreviewView* previewView() const { return m_preview; }
    // The docked pane, or null without the module.
    QWidget* pane() const;
    // The page's markup as shown in the source view, typing included.
    QString pageSource() const;
    // The notice above the source view (bytes the page's encoding cannot read); empty
    // when none is shown.
    QString notice() const;

signals:
    // The view with the focus changed (the source or the preview).
    void activeViewChanged(QWidget* view);
    // A big page read again from its typed text on the reader thread is current again.
    void pageReadAgain();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Commands posted to the main window (the pane's Settings button posts 52025).
    bool event(QEvent* event) override;

private:
    class Application;
    friend class Application;

    void buildMenus();
    void attachPane();
    // What a page read in the background brings along, made off the window's thread.
    struct Prepared;
    void setPage(std::unique_ptr<Document> page, const QString& path, const QString& notice = QString(),
                 Prepared* prepared = nullptr);
    void pageRead(const QString& path, const std::shared_ptr<Prepared>& prepared);
    // Runs work on the reader thread (one page at a time) and hands what it prepared to
    // done on the window's thread, unless the window has gone by then.
    void runReader(std::function<void(Prepared&)> work, std::function<void(const std::shared_ptr<Prepared>&)> done);
    // The page read again as a whole from the typed text: a big page on the reader
    // thread, while the window waits for it (see waitForReading).
    void readWhole(const QString& text, const std::shared_ptr<PageOrigin>& origin);
    // The page read again whole, map made over its text when it writes back as that text
    // (null when it does not, or when it is to be made here).
    void readWholeDone(std::unique_ptr<SourceMap> map, bool asText);
    // Returns once the page read again from typed text is current: the window is painted
    // and its timers run meanwhile, and input waits (not lost) until then.
    void waitForReading();
    // A page let go of: a big one is taken apart off the window's thread.
    void dispose(std::unique_ptr<Document> page);
    void pageChanged();
    void refreshViews(bool asEdit = false);
    // Shows a change of the page by rewriting only the element around it; false when
    // the whole page has to be written again.
    bool refreshPart(Node* changed);
    void relayout();
    void textEdited(int position, int removed, int added);
    // A charset declaration typed or changed in the page: the page is saved in the
    // encoding it now declares (an unknown one leaves the encoding as it was), and the
    // notice above the source says which. An unchanged declaration changes nothing.
    void followDeclaration();
    static constexpr int kDeclarationReach = 8192; // as far as a page file's reader looks
    // Brings the page up to typed text by reading again only the innermost element
    // around what was typed (or one around that); false (nothing changed) when none
    // would read the same in the whole page, and the whole page has to be read again.
    // followText after a pause in typing; on a big page only a part is read then.
    void followAfterPause();
    // With wholeIfNeeded false, the page is left as it is (and the typing kept to follow
    // later) when no part of it can be read again alone.
    void follow(bool wholeIfNeeded);
    bool followPart();
    // Reads element (from start to end in the source before the typing, delta characters
    // longer now) again on its own and puts what it holds in place, if it reads alike.
    bool followIn(Element* element, int start, int end, qsizetype delta);
    // Reads the children of a big element around what was typed (from `from` to `to` in
    // the source before the typing) again on their own, if they read alike.
    bool followChildren(Element* element, int from, int to, qsizetype delta);
    void updatePreview();
    // The file as it was when the page was read from it or saved to it.
    void stampFile();
    // Whether another program changed or replaced the file since; asks whether to
    // write over it. False when the user keeps the other program's file.
    bool mayOverwrite(const QString& path);
    void updateTitle();
    void caretMoved(int anchor, int position);
    void dropped(const QMimeData* data);
    void focusChanged(QWidget* now);
    QString askSavePath();
    // Writes the page to path, typing included (see saveAs).
    HtmlPageFile::Result writePage(const QString& path);
    void showFileError(const HtmlPageFile::Result& result, const QString& path);

    HostModule* m_module; // not owned
    std::unique_ptr<Application> m_application; // the host's application object while the window lives
    std::unique_ptr<Document> m_page;
    std::unique_ptr<CTovPageAdapter> m_adapter; // over m_page: reset before it
    std::unique_ptr<SourceMap> m_map;
    int m_viewListener = 0;
    QString m_path;
    QString m_sourceText;
    bool m_modified = false;
    bool m_textDirty = false;                  // typed text the page does not hold yet
    // What was typed since the page last followed the text: from m_editFrom on, up to
    // the last m_editTail characters, which are as they were (m_editFrom < 0: nothing).
    QString m_declared;   // the charset the page declares, as last followed
    QString m_readNotice; // what the notice said when the page was read
    const Element* m_lastPart = nullptr; // the element typing was last followed in
    qsizetype m_editFrom = -1;
    qsizetype m_editTail = 0;
    std::shared_ptr<PageOrigin> m_viewOrigin;  // which of the shown text is the file's
    // The file's text that edits removed, latest last: an undo bringing it back brings
    // back the bytes it was read from, not the text encoded afresh.
    struct Removed {
        std::shared_ptr<const PageBytes> file;
        qsizetype size = 0;
        std::vector<PageOrigin::Run> runs;
    };
    std::vector<Removed> m_removed;
    struct FileStamp {
        bool known = false;
        qint64 size = 0;
        qint64 modified = 0;
        quint64 inode = 0;
        bool operator==(const FileStamp&) const = default;
    } m_stamp;
    QLabel* m_notice = nullptr;       // owned by the window
    QTimer* m_followTimer = nullptr;  // owned by the window
    QTimer* m_previewTimer = nullptr; // owned by the window
    QTimer* m_relayoutTimer = nullptr; // owned by the window
    std::unique_ptr<std::jthread> m_reader;   // reads a big page; joined before the window goes
    bool m_readingWhole = false;  // m_reader reads the page again from the typed text
    bool m_closeWhenRead = false; // the window was asked to close meanwhile
    std::unique_ptr<std::jthread> m_disposer; // takes a big page apart; joined likewise
    SourceView* m_source = nullptr;   // owned by the window
    PreviewView* m_preview = nullptr; // owned by the window
    QDockWidget* m_dock = nullptr;    // owned by the window
    CTovSizableControlBar* m_pane = nullptr; // owned: released through the module before it unloads
    QWidget* m_activeView = nullptr; // m_source or m_preview
    QMetaObject::Connection m_focusConnection;
    std::unique_ptr<QTemporaryDir> m_previewFolder; // copies of unsaved pages for the browser
};
