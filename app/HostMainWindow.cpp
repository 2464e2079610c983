#include "HostMainWindow.h"

#include "AfxMainWnd.h"
#include "AfxMessageBox.h"
#include "CAVWatcher.h"
#include "CTovAdapterIF.h"
#include "CTovAppEngineer.h"
#include "CTovSizableControlBar.h"
#include "CHisHTMLDocUtil.h"
#include "CParamEngineer.h"
#include "CTovAffiliateInsertionIF.h"
#include "CommandIds.h"
#include "Desktop.h"
#include "DomParsers.h"
#include "DomUtil.h"
#include "About.h"
#include "HostModule.h"
#include "HtmlRules.h"
#include "MarkupWriter.h"
#include "PageBytes.h"
#include "PageSource.h"
#include "PageViews.h"
#include "WindowMessages.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QEventLoop>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTextDocument>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <sys/stat.h>

struct HostMainWindow::Prepared {
    PageFile::Loaded loaded;
    QString text;
    std::unique_ptr<SourceMap> map;
    std::shared_ptr<PageOrigin> viewOrigin;
};

// The host's application object, as the module reaches it while this window runs.
class HostMainWindow::Application : public CTovAppEngineer {
public:
    explicit Application(HostMainWindow* window) : m_window(window) {}

    // F6 from the pane: the source view comes next, the preview before it.
    void focusGoesOutOf(int, bool backwards) override
    {
        QWidget* view = backwards ? static_cast<QWidget*>(m_window->m_preview) : m_window->m_source;
        view->setFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    }
    CTovAdapterIF* getCurrentAdapterIF() override { return m_window->m_adapter.get(); }

private:
    HostMainWindow* m_window;
};

namespace {

CHisView* hisView(QWidget* view)
{
    if (auto* source = qobject_cast<SourceView*>(view))
        return source;
    return qobject_cast<PreviewView*>(view);
}

} // namespace

HostMainWindow::HostMainWindow(HostModule* module, QWidget* parent)
    : QMainWindow(parent)
    , m_module(module)
    , m_application(std::make_unique<Application>(this))
{
    tov::afxSetMainWnd(this);
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_notice = new QLabel(central);
    m_notice->setObjectName(QStringLiteral("pageNotice"));
    m_notice->setWordWrap(true);
    m_notice->setMargin(6);
    m_notice->setStyleSheet(QStringLiteral("background: #fff4c2; color: #5a4400;"));
    m_notice->hide();
    layout->addWidget(m_notice);
    auto* splitter = new QSplitter(Qt::Vertical, central);
    m_source = new SourceView(splitter);
    m_preview = new PreviewView(splitter);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    layout->addWidget(splitter);
    setCentralWidget(central);
    m_followTimer = new QTimer(this);
    m_followTimer->setSingleShot(true);
    m_followTimer->setInterval(400);
    connect(m_followTimer, &QTimer::timeout, this, &HostMainWindow::followAfterPause);
    m_previewTimer = new QTimer(this);
    m_previewTimer->setSingleShot(true);
    m_previewTimer->setInterval(150);
    connect(m_previewTimer, &QTimer::timeout, this, &HostMainWindow::updatePreview);
    m_relayoutTimer = new QTimer(this);
    m_relayoutTimer->setSingleShot(true);
    m_relayoutTimer->setInterval(1500);
    connect(m_relayoutTimer, &QTimer::timeout, this, &HostMainWindow::relayout);
    connect(m_source, &SourceView::caretMoved, this, &HostMainWindow::caretMoved);
    connect(m_source, &SourceView::edited, this, &HostMainWindow::textEdited);
    m_source->setAcceptedFormat(CParamEngineer::getInstance()->getClipboardFormat());
    connect(m_source, &SourceView::objectDropped, this, &HostMainWindow::dropped);
    m_focusConnection =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusChanged(now); });

    // The source view is where the caret is: it is the active view until another takes
    // the focus, and the pane is made knowing it.
    m_activeView = m_source;
    CAVWatcher::getInstance()->activeViewChanged(m_source);
    buildMenus();
    setPage(PageFile::newPage(), QString());
    attachPane();
    resize(1100, 760);
}

HostMainWindow::~HostMainWindow()
{
    // Children lose the focus while the window is taken apart, after this object is
    // no longer a HostMainWindow.
    disconnect(m_focusConnection);
    // A page being read reports to this window: it ends first.
    m_reader.reset();
    if (std::exchange(m_readingWhole, false))
        QApplication::restoreOverrideCursor();
    m_disposer.reset();
    // The pane belongs to the module: it goes before the module can be unloaded.
    HostModule::releasePane(m_pane);
    m_pane = nullptr;
    if (m_page && m_viewListener)
        m_page->removeViewListener(m_viewListener);
    m_adapter.reset();
    CAVWatcher::getInstance()->activeViewChanged(nullptr);
}

void HostMainWindow::buildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    QAction* action = file->addAction(QStringLiteral("新規作成(&N)"), this, [this] { newPage(); });
    action->setShortcut(QKeySequence::New);
    action->setObjectName(QStringLiteral("new"));
    action = file->addAction(QStringLiteral("開く(&O)..."), this, [this] {
        if (!maybeKeepChanges())
            return;
        const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("ページを開く"), QFileInfo(m_path).absolutePath(),
                                                          QStringLiteral("HTML ページ (*.html *.htm);;すべてのファイル (*)"));
        if (!path.isEmpty())
            readPage(path);
    });
    action->setShortcut(QKeySequence::Open);
    action = file->addAction(QStringLiteral("上書き保存(&S)"), this, [this] { save(); });
    action->setShortcut(QKeySequence::Save);
    action->setObjectName(QStringLiteral("save"));
    action = file->addAction(QStringLiteral("名前を付けて保存(&A)..."), this, [this] {
        const QString path = askSavePath();
        if (!path.isEmpty())
            saveAs(path);
    });
    action->setObjectName(QStringLiteral("saveas"));
    file->addSeparator();
    action = file->addAction(QStringLiteral("ブラウザでプレビュー(&B)"), this, [this] { previewInBrowser(); });
    action->setShortcut(Qt::Key_F12);
    action->setObjectName(QStringLiteral("preview"));
    file->addSeparator();
    action = file->addAction(QStringLiteral("終了(&X)"), this, &QWidget::close);
    action->setObjectName(QStringLiteral("quit"));

    QMenu* tools = menuBar()->addMenu(QStringLiteral("ツール(&T)"));
    action = tools->addAction(QStringLiteral("アフィリエイト設定(&A)..."), this, [this] { affiliateSettings(); });
    action->setObjectName(QStringLiteral("settings"));
    action->setEnabled(m_module && m_module->isLoaded());

    QMenu* help = menuBar()->addMenu(QStringLiteral("ヘルプ(&H)"));
    action = help->addAction(QStringLiteral("バージョン情報(&A)..."), this, [this] {
        plat::messageBox(this, about::text(), QStringLiteral("tovhost のバージョン情報"),
                         plat::MB_OK | plat::MB_ICONINFORMATION);
    });
    action->setObjectName(QStringLiteral("about"));
}

void HostMainWindow::attachPane()
{
    if (!m_module || !m_module->isLoaded()) {
        statusBar()->showMessage(m_module ? m_module->errorString() : QString());
        return;
    }
    m_dock = new QDockWidget(QStringLiteral("アフィリエイト"), this);
    m_dock->setObjectName(QStringLiteral("affiliatePane"));
    m_dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    m_pane = m_module->makePane(m_dock);
    if (!m_pane) {
        delete m_dock;
        m_dock = nullptr;
        statusBar()->showMessage(QStringLiteral("アフィリエイト ペインを作成できませんでした。"));
        return;
    }
    m_dock->setWidget(m_pane);
    addDockWidget(Qt::RightDockWidgetArea, m_dock);
    resizeDocks({m_dock}, {245}, Qt::Horizontal);
}

void HostMainWindow::setPage(std::unique_ptr<Document> page, const QString& path, const QString& notice,
                             Prepared* prepared)
{
    if (m_page && m_viewListener)
        m_page->removeViewListener(m_viewListener);
    m_map.reset();
    m_adapter.reset();
    dispose(std::exchange(m_page, std::move(page)));
    // The module reaches the page through the adapter: typed text is taken in first.
    m_adapter = std::make_unique<CTovPageAdapter>(m_page.get(), [this] { followText(); });
    m_path = path;
    m_modified = false;
    m_textDirty = false;
    m_editFrom = -1;
    m_removed.clear();
    m_followTimer->stop();
    m_page->trackChanges(true);
    m_notice->setText(notice);
    m_notice->setVisible(!notice.isEmpty());
    m_readNotice = notice;
    stampFile();
    m_viewListener = m_page->addViewListener([this](void*, long, void*) { pageChanged(); });
    // Until the user clicks, insertions go to the end of the body: show the caret there.
    if (m_page->caret().isNull()) {
        if (Element* body = m_page->getBODYElement())
            m_page->setCaret({body, body->childCount()});
    }
    if (prepared) {
        // Written and laid out already; the text goes into the view step by step.
        m_sourceText = std::move(prepared->text);
        m_map = std::move(prepared->map);
        m_viewOrigin = std::move(prepared->viewOrigin);
        m_source->showSourceInSteps(m_sourceText, qMax(0, m_map->offsetOf(m_page->caret())));
        m_previewTimer->start();
    } else {
        refreshViews();
    }
    m_declared = DomParsers::declaredCharset(QStringView(m_sourceText).left(kDeclarationReach)).trimmed();
    updateTitle();
    CAVWatcher::getInstance()->documentActivated(hisView(m_activeView));
}

void HostMainWindow::pageChanged()
{
    // An insertion may move nodes read with the last part out of that element: its piece
    // stays for them.
    m_lastPart = nullptr;
    m_modified = true;
    if (!refreshPart(m_page->takeChangedRoot()))
        refreshViews(true);
    updateTitle();
    CAVWatcher::getInstance()->viewUpdated(hisView(m_activeView), 0, nullptr);
}

void HostMainWindow::refreshViews(bool asEdit)
{
    MarkupWriter::CopyLog copies;
    const PageOrigin* origin = m_page->origin().get();
    m_sourceText = MarkupWriter::write(m_page.get(), false, origin ? &copies : nullptr);
    m_viewOrigin = origin ? std::make_shared<PageOrigin>(origin->ofWriting(copies, m_sourceText)) : nullptr;
    m_map = std::make_unique<SourceMap>(*m_page, m_sourceText);
    m_source->showSource(m_sourceText, qMax(0, m_map->offsetOf(m_page->caret())), asEdit);
    m_previewTimer->start();
}

bool HostMainWindow::refreshPart(Node* changed)
{
    if (!changed || !m_map)
        return false;
    // The nearest element around the change that writes both its tags as read: what is
    // written inside it depends on nothing outside, and nothing outside on it.
    const ParsedElement* part = nullptr;
    for (Node* n = changed; n && n != m_page.get(); n = n->getParentNode()) {
        const auto* p = n->getNodeType() == Node::ELEMENT_NODE ? dynamic_cast<const ParsedElement*>(n) : nullptr;
        if (p && !p->startTag.isEmpty() && !p->endTag().isEmpty()) {
            part = p;
            break;
        }
    }
    int start = 0;
    int end = 0;
    if (!part || !m_map->extentOf(part, &start, &end))
        return false;
    const PageOrigin* origin = m_page->origin().get();
    MarkupWriter::CopyLog copies;
    const QString markup = MarkupWriter::write(part, true, origin ? &copies : nullptr);
    m_sourceText.clear(); // the map's copy is then the only one, changed in place
    m_map->replace(part, markup);
    m_sourceText = m_map->source();
    if (m_viewOrigin && origin)
        m_viewOrigin->replace(start, end - start, origin->ofWriting(copies, markup));
    m_source->replaceSource(start, end, markup, qMax(0, m_map->offsetOf(m_page->caret())));
    // Each rewrite leaves a move that reading an offset applies; a small page's map is
    // laid out afresh once the user pauses. A big page's never is: that walks the whole
    // page on the window's thread (a quarter of a second for 20 MB), while the map reads
    // its offsets through however many moves in a search (SourceMap::spanOf).
    if (m_sourceText.size() <= PreviewLimit)
        m_relayoutTimer->start();
    m_previewTimer->start();
    return true;
}

void HostMainWindow::relayout()
{
    m_relayoutTimer->stop();
    if (m_map && m_map->pendingMoves() > 0)
        m_map = std::make_unique<SourceMap>(*m_page, m_sourceText);
}

void HostMainWindow::updatePreview()
{
    const QString folder = m_path.isEmpty() ? QDir::currentPath() : QFileInfo(m_path).absolutePath();
    m_preview->document()->setBaseUrl(QUrl::fromLocalFile(folder + QLatin1Char('/')));
    if (m_sourceText.size() > PreviewLimit) {
        m_preview->setHtml(QStringLiteral("<p>このページは大きい（%1 KB）ため、ここではプレビューしません。"
                                          "ブラウザでプレビュー（F12）で表示してください。</p>")
                               .arg(m_sourceText.size() / 1024));
        return;
    }
    m_preview->setHtml(m_sourceText);
}

QString HostMainWindow::pageSource() const
{
    return m_source->pageText();
}

QString HostMainWindow::notice() const
{
    return m_notice->isHidden() ? QString() : m_notice->text();
}

void HostMainWindow::textEdited(int position, int removed, int added)
{
    if (m_viewOrigin) {
        std::vector<PageOrigin::Run> gone = removed > 0 ? m_viewOrigin->runsIn(position, removed) : std::vector<PageOrigin::Run>();
        m_viewOrigin->edit(position, removed, added);
        for (auto it = m_removed.rbegin(); added > 0 && it != m_removed.rend(); ++it) {
            if (it->size == added && it->file == m_viewOrigin->file
                && m_viewOrigin->restore(position, m_source->pageText(position, position + added), it->runs))
                break;
        }
        if (!gone.empty()) {
            constexpr size_t kRemembered = 100; // as many undo steps as a user goes back
            if (m_removed.size() >= kRemembered)
                m_removed.erase(m_removed.begin());
            m_removed.push_back({m_viewOrigin->file, removed, std::move(gone)});
        }
    }
    const qsizetype tail = qMax<qsizetype>(0, m_source->document()->characterCount() - 1 - (position + added));
    if (m_editFrom < 0) {
        m_editFrom = position;
        m_editTail = tail;
    } else {
        m_editFrom = qMin<qsizetype>(m_editFrom, position);
        m_editTail = qMin(m_editTail, tail);
    }
    m_textDirty = true;
    if (!m_modified) {
        m_modified = true;
        updateTitle();
    }
    m_followTimer->start();
}

void HostMainWindow::followAfterPause()
{
    // Reading a big page again as a whole would hold the window up while the user types:
    // after a pause only a part of it is read, and until the text around what was typed
    // reads alike again (a tag being typed is closed) the page waits for the next pause,
    // or for an insertion, a save or a preview, which read it whole.
    follow(m_sourceText.size() <= PreviewLimit);
}

void HostMainWindow::followText()
{
    follow(true);
}

void HostMainWindow::follow(bool wholeIfNeeded)
{
    waitForReading();
    m_followTimer->stop();
    if (!m_textDirty)
        return;
    // A declaration stands near the start of the page: typing further on leaves it be.
    const bool nearStart = m_editFrom >= 0 && m_editFrom < kDeclarationReach;
    if (followPart()) {
        m_textDirty = false;
        m_editFrom = -1;
        if (nearStart)
            followDeclaration();
        return;
    }
    if (!wholeIfNeeded) {
        statusBar()->showMessage(QStringLiteral("入力中の箇所がページの構造として読めるまで、ページの読み直しを待っています"
                                                "（挿入・保存・プレビューの前には読み直します）。"),
                                 5000);
        return;
    }
    m_textDirty = false;
    m_editFrom = -1;
    const QString text = m_source->pageText();
    std::shared_ptr<PageOrigin> origin;
    if (m_viewOrigin) {
        origin = std::make_shared<PageOrigin>(*m_viewOrigin);
        origin->text = text; // the nodes share it, which tells the file's stretches apart
    }
    m_sourceText = text;
    readWhole(text, origin);
}

namespace {

// The same document read again from text (the module's adapter and the views keep it):
// true when it writes back as that text, as the reader keeps every character.
bool readFromText(Document& page, const QString& text, const std::shared_ptr<PageOrigin>& origin)
{
    while (Node* child = page.getFirstChild())
        delete page.removeChild(child);
    page.createNodes(origin ? origin->text : text, int(text.size()), nullptr, false);
    page.setOrigin(origin);
    return page.getChildSource() == text;
}

} // namespace

void HostMainWindow::readWhole(const QString& text, const std::shared_ptr<PageOrigin>& origin)
{
    // The map and everything else that reaches the nodes let go of them first.
    std::shared_ptr<SourceMap> old(std::move(m_map));
    m_page->trackChanges(false);
    if (text.size() <= PreviewLimit) {
        old.reset();
        readWholeDone(nullptr, readFromText(*m_page, text, origin));
        return;
    }
    // A big page takes longer to read than a window may stop for (half a second for
    // 4 MB): it is read on the reader thread, which has the page to itself until it is
    // done, as nothing on the window's thread reaches the page without the map or
    // without waiting for it.
    m_readingWhole = true;
    statusBar()->showMessage(QStringLiteral("ページを読み直しています..."));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Document* page = m_page.get();
    const QTextCursor cursor = m_source->textCursor();
    runReader(
        [page, text, origin, old = std::move(old), anchor = cursor.anchor(), position = cursor.position()](Prepared& prepared) mutable {
            old.reset(); // a big page's map takes a while to free too
            if (!readFromText(*page, text, origin))
                return;
            prepared.map = std::make_unique<SourceMap>(*page, text);
            // The caret is shown at once: the map lists the children of big elements on
            // the way to it here.
            prepared.map->positionAt(anchor);
            prepared.map->positionAt(position);
        },
        [this](const std::shared_ptr<Prepared>& prepared) {
            m_reader.reset();
            m_readingWhole = false;
            QApplication::restoreOverrideCursor();
            statusBar()->clearMessage();
            const bool asText = prepared->map != nullptr;
            readWholeDone(std::move(prepared->map), asText);
            emit pageReadAgain();
            if (std::exchange(m_closeWhenRead, false))
                QTimer::singleShot(0, this, &QWidget::close);
        });
    waitForReading();
}

void HostMainWindow::readWholeDone(std::unique_ptr<SourceMap> map, bool asText)
{
    m_page->trackChanges(true);
    m_viewOrigin = m_page->origin() ? std::make_shared<PageOrigin>(*m_page->origin()) : nullptr;
    // If the page ever did not write back as the text, the view shows what would be saved.
    if (!asText) {
        refreshViews(true);
    } else {
        m_map = map ? std::move(map) : std::make_unique<SourceMap>(*m_page, m_sourceText);
        m_previewTimer->start();
    }
    const QTextCursor cursor = m_source->textCursor();
    caretMoved(cursor.anchor(), cursor.position());
    followDeclaration();
    CAVWatcher::getInstance()->viewUpdated(hisView(m_activeView), 0, nullptr);
}

void HostMainWindow::waitForReading()
{
    if (!m_readingWhole)
        return;
    QEventLoop loop;
    connect(this, &HostMainWindow::pageReadAgain, &loop, &QEventLoop::quit);
    while (m_readingWhole)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
}

namespace {

// How many elements deep the subtree of node goes.
size_t depthOf(const Node* node)
{
    size_t deepest = 0;
    for (const Node* child = node->getFirstChild(); child; child = child->getNextSibling())
        deepest = qMax(deepest, depthOf(child));
    return deepest + 1;
}

// Whether an element read on its own reads as it does in the page, below the open
// elements `open` (the page's, outermost first, the element's own last): no start tag in
// it closes more than it closed there.
bool readsAlike(const Node* parent, HtmlRules::OpenElements& open)
{
    for (const Node* child = parent->getFirstChild(); child; child = child->getNextSibling()) {
        if (child->getNodeType() != Node::ELEMENT_NODE)
            continue;
        const QString& name = static_cast<const Element*>(child)->getTagName();
        if (HtmlRules::closedByStartTag(name, open) != 0)
            return false;
        open.push_back(name);
        const bool alike = readsAlike(child, open);
        open.pop_back();
        if (!alike)
            return false;
    }
    return true;
}

// Whether what was read on its own (read's children) reads as it would in the page inside
// element: no start tag in it closes more than it did there, and with element's open
// elements it stays well inside the depth to which the page's reader nests (deeper down,
// that reader adds to the deepest element instead).
bool readsAsInThePage(const Node* read, const Node* element)
{
    HtmlRules::OpenElements open;
    for (const Node* a = element; a && a->getNodeType() == Node::ELEMENT_NODE; a = a->getParentNode()) {
        const auto* p = dynamic_cast<const ParsedElement*>(a);
        if (!p || !p->implied())
            open.push_back(static_cast<const Element*>(a)->getTagName());
    }
    std::reverse(open.begin(), open.end());
    return open.size() + depthOf(read) <= 400 && readsAlike(read, open);
}

} // namespace

bool HostMainWindow::followPart()
{
    if (!m_map || m_editFrom < 0)
        return false;
    const qsizetype oldLength = m_sourceText.size();
    const qsizetype newLength = m_source->document()->characterCount() - 1;
    const qsizetype oldTo = oldLength - m_editTail;
    if (oldTo < m_editFrom || newLength - m_editTail < m_editFrom)
        return false;
    // The innermost element first; where it does not read alike (a cell closed by what
    // was typed), the elements around it, as long as they are small beside the page.
    auto* element = const_cast<Element*>(m_map->enclosingElement(int(m_editFrom), int(oldTo)));
    // In a big element (between the rows of a big table) only the children around what
    // was typed are read again; an element too big for that is not read alone at all.
    if (int start = 0, end = 0; element && m_map->extentOf(element, &start, &end) && end - start > (1 << 16)) {
        if (followChildren(element, int(m_editFrom), int(oldTo), newLength - oldLength))
            return true;
        if (end - start > (1 << 20))
            return false;
    }
    for (bool innermost = true; element; innermost = false) {
        int start = 0;
        int end = 0;
        if (!m_map->extentOf(element, &start, &end) || (!innermost && end - start > (1 << 16)))
            return false;
        if (followIn(element, start, end, newLength - oldLength))
            return true;
        Node* up = element->getParentNode();
        const auto* parsed = up && up->getNodeType() == Node::ELEMENT_NODE ? dynamic_cast<ParsedElement*>(up) : nullptr;
        element = parsed && !parsed->startTag.isEmpty() && !parsed->endTag().isEmpty() ? static_cast<Element*>(up) : nullptr;
    }
    return false;
}

bool HostMainWindow::followChildren(Element* element, int from, int to, qsizetype delta)
{
    const Node* first = nullptr;
    const Node* last = nullptr;
    int start = 0;
    int end = 0;
    if (element->getTagName() == u"html" || !m_map->childrenAround(element, from, to, &first, &last, &start, &end))
        return false;
    // The map of those children must be the text as it was: a stray end tag (kept as an
    // empty text) is one the map does not lay out.
    QString old;
    for (const Node* n = first;; n = n->getNextSibling()) {
        const auto* data = dynamic_cast<const ParsedData*>(n);
        if (data && n->getNodeType() == Node::TEXT_NODE && n->valueIsEmpty())
            return false;
        old += MarkupWriter::write(n, true);
        if (n == last)
            break;
    }
    if (QStringView(m_sourceText).mid(start, end - start) != old)
        return false;
    // Read with an empty comment after them: where what was typed leaves a tag, a comment
    // or a script open, it takes in that comment as the page's text would take in what
    // follows, and the comment is not found standing on its own.
    const QString markup = m_source->pageText(start, int(end + delta));
    const QString text = markup + QStringLiteral("<!---->");
    std::unique_ptr<DocumentFragment> read(m_page->parseFragment(text));
    auto* mark = read ? dynamic_cast<ParsedData*>(read->getLastChild()) : nullptr;
    if (!mark || mark->getNodeType() != Node::COMMENT_NODE || mark->source.from() != markup.size())
        return false;
    delete read->removeChild(mark);
    Node* newFirst = read->getFirstChild();
    Node* newLast = read->getLastChild();
    if (!newFirst)
        return false;
    QString written;
    for (const Node* n = newFirst; n; n = n->getNextSibling())
        written += MarkupWriter::write(n, true);
    // An element left open would hold what follows in the page; texts side by side would
    // be one text there.
    const auto* open = newLast->getNodeType() == Node::ELEMENT_NODE ? dynamic_cast<const ParsedElement*>(newLast) : nullptr;
    const Node* before = first->getPreviousSibling();
    const Node* after = last->getNextSibling();
    if (written != markup || (newLast->getNodeType() == Node::ELEMENT_NODE && (!open || (open->endTag().isEmpty()
            && !HtmlRules::isVoid(open->getTagName()))))
        || (before && before->getNodeType() == Node::TEXT_NODE && newFirst->getNodeType() == Node::TEXT_NODE)
        || (after && after->getNodeType() == Node::TEXT_NODE && newLast->getNodeType() == Node::TEXT_NODE))
        return false;
    if (!readsAsInThePage(read.get(), element))
        return false;

    const QTextCursor cursor = m_source->textCursor();
    m_page->trackChanges(false);
    for (Node* n = const_cast<Node*>(first);;) {
        Node* following = n->getNextSibling();
        const bool done = n == last;
        delete element->removeChild(n);
        if (done)
            break;
        n = following;
    }
    while (Node* child = read->getFirstChild())
        element->insertBefore(read->removeChild(child), const_cast<Node*>(after));
    m_page->trackChanges(true);
    if (m_viewOrigin && m_page->origin()) {
        auto origin = std::make_shared<PageOrigin>(*m_page->origin());
        origin->pieces.push_back(m_viewOrigin->pieceOf(start, text, markup.size()));
        m_page->setOrigin(std::move(origin));
    }
    m_lastPart = nullptr;
    m_sourceText.clear(); // the map's copy is then the only one, changed in place
    m_map->replaceChildren(element, newFirst, newLast, start, end, markup);
    m_sourceText = m_map->source();
    m_previewTimer->start();
    caretMoved(cursor.anchor(), cursor.position());
    CAVWatcher::getInstance()->viewUpdated(hisView(m_activeView), 0, nullptr);
    return true;
}

bool HostMainWindow::followIn(Element* element, int start, int end, qsizetype delta)
{
    // The html element may hold a body the page left out, which only the whole page's
    // reader gives it.
    auto* parsed = dynamic_cast<ParsedElement*>(element);
    if (!parsed || element->getTagName() == u"html")
        return false;
    // The element as it stands now, start and end tag included: read on its own, it must
    // come out as one element closed by its own end tag, spelled as it stands, and read
    // as it would in the whole page.
    const QString markup = m_source->pageText(start, int(end + delta));
    std::unique_ptr<DocumentFragment> read(m_page->parseFragment(markup));
    Node* only = read ? read->getFirstChild() : nullptr;
    auto* again = only && !only->getNextSibling() && only->getNodeType() == Node::ELEMENT_NODE
        ? dynamic_cast<ParsedElement*>(only)
        : nullptr;
    if (!again || again->getTagName() != element->getTagName() || again->endTag().isEmpty()
        || again->endTag().from() + again->endTag().size() != markup.size() || again->startTag.view() != parsed->startTag.view())
        return false;
    if (!readsAsInThePage(again, element) || MarkupWriter::write(again, true) != markup)
        return false;

    const QTextCursor cursor = m_source->textCursor();
    m_page->trackChanges(false);
    while (Node* child = element->getFirstChild())
        delete element->removeChild(child);
    while (Node* child = again->getFirstChild())
        element->appendChild(again->removeChild(child));
    m_page->trackChanges(true);
    if (m_viewOrigin && m_page->origin()) {
        auto origin = std::make_shared<PageOrigin>(*m_page->origin());
        // Read again in the same element, the last piece is left to no node: the nodes
        // read from it were that element's children, gone now.
        if (element == m_lastPart && !origin->pieces.empty())
            origin->pieces.back() = m_viewOrigin->pieceOf(start, markup);
        else
            origin->pieces.push_back(m_viewOrigin->pieceOf(start, markup));
        m_page->setOrigin(std::move(origin));
    }
    m_lastPart = element;
    m_sourceText.clear(); // the map's copy is then the only one, changed in place
    m_map->replace(element, markup);
    m_sourceText = m_map->source();
    m_previewTimer->start();
    caretMoved(cursor.anchor(), cursor.position());
    CAVWatcher::getInstance()->viewUpdated(hisView(m_activeView), 0, nullptr);
    return true;
}

void HostMainWindow::followDeclaration()
{
    const QString label = DomParsers::declaredCharset(QStringView(m_sourceText).left(kDeclarationReach)).trimmed();
    if (label == m_declared)
        return; // an unchanged declaration changes nothing
    m_declared = label;
    const PageOrigin* origin = m_page->origin().get();
    const QByteArray read = origin ? origin->file->encoding() : QByteArray("UTF-8");
    // A byte order mark tells the encoding whatever the page declares, and a declaration
    // taken out (or being typed) leaves the encoding as it is.
    QString said;
    if (!m_sourceText.startsWith(QChar(0xFEFF)) && !label.isEmpty()) {
        const QByteArray wanted = HtmlPageFile::encodingForLabel(label);
        if (!wanted.isEmpty())
            m_page->setEncoding(wanted);
        const QByteArray now = m_page->encoding().isEmpty() ? QByteArray("UTF-8") : m_page->encoding();
        if (wanted.isEmpty()) {
            said = QStringLiteral("宣言された文字コード「%1」はこのプログラムでは書けないため、ページは %2 のまま保存します。")
                       .arg(label, PageFile::encodingName(now));
        } else if (now != read) {
            said = QStringLiteral("文字コードの宣言が「%1」に変わったため、保存するとページ全体を %2 で書き出します"
                                  "（%2 にない文字は文字参照になります）。")
                       .arg(label, PageFile::encodingName(now));
            if (origin && origin->file->undecodable() > 0)
                said += QStringLiteral("元のファイルの読めないバイトは残りません。");
        }
    }
    const QString notice = m_readNotice.isEmpty() ? said : said.isEmpty() ? m_readNotice : m_readNotice + QLatin1Char('\n') + said;
    m_notice->setText(notice);
    m_notice->setVisible(!notice.isEmpty());
}

void HostMainWindow::stampFile()
{
    struct stat st {};
    m_stamp = {};
    if (m_path.isEmpty() || ::stat(QFile::encodeName(m_path).constData(), &st) != 0)
        return;
    m_stamp = {true, qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, quint64(st.st_ino)};
}

bool HostMainWindow::mayOverwrite(const QString& path)
{
    if (!m_stamp.known || QFileInfo(path).absoluteFilePath() != m_path)
        return true;
    const FileStamp read = m_stamp;
    stampFile();
    const FileStamp now = m_stamp;
    m_stamp = read;
    // Deleted meanwhile: saving puts the page back, nothing of another program is lost.
    if (!now.known || now == read)
        return true;
    const int answer = tov::afxMessageBox(
        QStringLiteral("ファイル「%1」は開いた後でほかのプログラムによって変更されています。\n"
                       "このページで上書きしますか？（「いいえ」で保存をやめます）")
            .arg(QFileInfo(path).fileName()),
        plat::MB_YESNO | plat::MB_ICONEXCLAMATION | plat::MB_DEFBUTTON2);
    return answer == plat::IDYES;
}

void HostMainWindow::updateTitle()
{
    const QString name = m_path.isEmpty() ? QStringLiteral("無題") : QFileInfo(m_path).fileName();
    setWindowTitle(QStringLiteral("%1%2 - tovhost").arg(name, m_modified ? QStringLiteral(" *") : QString()));
}

void HostMainWindow::caretMoved(int anchor, int position)
{
    if (!m_map)
        return;
    if (anchor == position) {
        m_page->clearSelection();
        m_page->setCaret(m_map->positionAt(position));
        return;
    }
    const DomPosition start = m_map->positionAt(qMin(anchor, position));
    const DomPosition end = m_map->positionAt(qMax(anchor, position));
    m_page->setSelection(start, end);
    m_page->setCaret(m_map->positionAt(position));
}

void HostMainWindow::dropped(const QMimeData* data)
{
    // The drag names a live insertion of this process, or nothing is inserted.
    CTovAffiliateInsertionIF* insertion = CParamEngineer::getInstance()->objectFromDragData<CTovAffiliateInsertionIF>(data);
    if (!insertion)
        return;
    // Held while it inserts: its dialog runs an event loop in which the list that
    // started the drag may let go of it, and so does waiting for a big page to be read.
    insertion->addReference();
    followText();
    insertion->insert();
    releaseInsertion(insertion);
}

void HostMainWindow::focusChanged(QWidget* now)
{
    for (QWidget* w = now; w; w = w->parentWidget()) {
        if (w == m_source || w == m_preview) {
            if (m_activeView != w) {
                m_activeView = w;
                CAVWatcher::getInstance()->activeViewChanged(hisView(w));
                emit activeViewChanged(w);
            }
            return;
        }
    }
}

bool HostMainWindow::maybeKeepChanges()
{
    if (!m_modified)
        return true;
    const int answer = tov::afxMessageBox(QStringLiteral("ページは変更されています。変更を保存しますか？"),
                                          plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION);
    if (answer == plat::IDYES)
        return save();
    return answer == plat::IDNO;
}

QWidget* HostMainWindow::pane() const
{
    return m_pane;
}

bool HostMainWindow::newPage()
{
    if (m_readingWhole)
        return false; // as readPage
    if (!maybeKeepChanges())
        return false;
    setPage(PageFile::newPage(), QString());
    return true;
}

bool HostMainWindow::openPage(const QString& path)
{
    if (m_readingWhole)
        return false; // as readPage
    return maybeKeepChanges() && readPage(path);
}

bool HostMainWindow::isOpening() const
{
    return m_reader != nullptr || m_source->isFilling();
}

void HostMainWindow::dispose(std::unique_ptr<Document> page)
{
    if (!page)
        return;
    // Taking apart the nodes of a big page holds the window up as long as reading it.
    if (m_sourceText.size() < PreviewLimit) {
        page.reset();
        return;
    }
    m_disposer.reset(); // the page before
    m_disposer = std::make_unique<std::jthread>([page = std::shared_ptr<Document>(std::move(page))]() mutable { page.reset(); });
}

void HostMainWindow::pageRead(const QString& path, const std::shared_ptr<Prepared>& prepared)
{
    m_reader.reset();
    statusBar()->clearMessage();
    if (!prepared->loaded.result.ok()) {
        showFileError(prepared->loaded.result, path);
        return;
    }
    const QString warning = PageFile::warning(prepared->loaded.result, path);
    setPage(std::move(prepared->loaded.document), QFileInfo(path).absoluteFilePath(), warning, prepared.get());
    if (!warning.isEmpty())
        tov::afxMessageBox(warning, plat::MB_OK | plat::MB_ICONEXCLAMATION);
}

void HostMainWindow::runReader(std::function<void(Prepared&)> work,
                               std::function<void(const std::shared_ptr<Prepared>&)> done)
{
    m_reader = std::make_unique<std::jthread>([this, work = std::move(work), done = std::move(done)] {
        auto prepared = std::make_shared<Prepared>();
        work(*prepared);
        // Queued to the window: dropped if it has gone (it joins this thread first).
        QMetaObject::invokeMethod(this, [done, prepared] { done(prepared); }, Qt::QueuedConnection);
    });
}

bool HostMainWindow::readPage(const QString& path)
{
    // One page at a time; and while the page is read again for an insertion that waits
    // for it, that insertion goes into it, not into another.
    if (m_reader)
        return false;
    if (QFileInfo info(path); info.isFile() && info.size() >= OpenInBackground) {
        statusBar()->showMessage(QStringLiteral("%1 を開いています...").arg(QDir::toNativeSeparators(path)));
        runReader(
            [path](Prepared& prepared) {
                prepared.loaded = PageFile::load(path);
                Document* page = prepared.loaded.document.get();
                if (!page)
                    return;
                if (Element* body = page->getBODYElement())
                    page->setCaret({body, body->childCount()});
                // A page as read writes back its own text, character for character (the
                // reader keeps every one, which the page fuzz target holds it to): the
                // file's text is what the views show, without writing it again.
                const PageOrigin* origin = page->origin().get();
                if (origin) {
                    prepared.text = origin->text;
                    prepared.viewOrigin = std::make_shared<PageOrigin>(*origin);
                } else {
                    prepared.text = MarkupWriter::write(page, false);
                }
                prepared.map = std::make_unique<SourceMap>(*page, prepared.text);
            },
            [this, path](const std::shared_ptr<Prepared>& prepared) { pageRead(path, prepared); });
        return true;
    }
    PageFile::Loaded loaded = PageFile::load(path);
    if (!loaded.result.ok()) {
        showFileError(loaded.result, path);
        return false;
    }
    // Bytes the encoding cannot read stay in the file, and the window says so for as
    // long as the page is open.
    const QString warning = PageFile::warning(loaded.result, path);
    setPage(std::move(loaded.document), QFileInfo(path).absoluteFilePath(), warning);
    if (!warning.isEmpty())
        tov::afxMessageBox(warning, plat::MB_OK | plat::MB_ICONEXCLAMATION);
    return true;
}

bool HostMainWindow::save()
{
    if (m_path.isEmpty()) {
        const QString path = askSavePath();
        return !path.isEmpty() && saveAs(path);
    }
    return saveAs(m_path);
}

HtmlPageFile::Result HostMainWindow::writePage(const QString& path)
{
    follow(m_sourceText.size() <= PreviewLimit);
    if (!m_textDirty)
        return HtmlPageFile::save(m_page.get(), path);
    // A big page still waits for typing that does not read as its structure yet (a tag
    // left open): the text is saved as it stands, what was not typed as the bytes it was
    // read from, without reading the whole page again first.
    const QByteArray encoding = m_page->encoding().isEmpty() ? QByteArray("UTF-8") : m_page->encoding();
    return HtmlPageFile::saveBytes(
        [this, &encoding] {
            const QString text = m_source->pageText();
            return m_viewOrigin ? m_viewOrigin->bytesOf(text, encoding) : PageBytes::encode(text, encoding);
        },
        encoding, path);
}

bool HostMainWindow::saveAs(const QString& path)
{
    if (!mayOverwrite(path))
        return false;
    const HtmlPageFile::Result saved = writePage(path);
    if (!saved.ok()) {
        showFileError(saved, path);
        return false;
    }
    m_path = QFileInfo(path).absoluteFilePath();
    m_modified = false;
    stampFile();
    updateTitle();
    statusBar()->showMessage(QStringLiteral("%1 を保存しました。").arg(QDir::toNativeSeparators(m_path)), 5000);
    return true;
}

QString HostMainWindow::askSavePath()
{
    return QFileDialog::getSaveFileName(this, QStringLiteral("名前を付けて保存"),
                                        m_path.isEmpty() ? QDir::homePath() : m_path,
                                        QStringLiteral("HTML ページ (*.html *.htm)"));
}

bool HostMainWindow::previewInBrowser()
{
    QString file = m_path;
    if (m_path.isEmpty() || m_modified) {
        if (!m_previewFolder)
            m_previewFolder = std::make_unique<QTemporaryDir>();
        file = m_previewFolder->filePath(m_path.isEmpty() ? QStringLiteral("preview.html") : QFileInfo(m_path).fileName());
        const HtmlPageFile::Result saved = writePage(file);
        if (!saved.ok()) {
            showFileError(saved, file);
            return false;
        }
    }
    if (plat::openUrl(QUrl::fromLocalFile(file)))
        return true;
    tov::afxMessageBox(QStringLiteral("ブラウザを起動できませんでした。\nページは「%1」に保存してあります。"
                                      "ブラウザでこのファイルを開いてください。")
                           .arg(QDir::toNativeSeparators(file)),
                       plat::MB_OK | plat::MB_ICONEXCLAMATION);
    return false;
}

void HostMainWindow::affiliateSettings()
{
    if (m_module && m_module->isLoaded())
        m_module->setup();
}

bool HostMainWindow::onCommand(int id)
{
    if (id == CommandAffiliateSettings) {
        affiliateSettings();
        return true;
    }
    return false;
}

Node* HostMainWindow::insertAtCaret(const QString& markup)
{
    followText();
    DomUtil util(m_page.get());
    Node* first = util.insertSubTree(markup, int(markup.size()));
    if (first)
        CHisHTMLDocUtil(m_page.get()).updateAllViews(nullptr, 0, nullptr);
    return first;
}

void HostMainWindow::showFileError(const HtmlPageFile::Result& result, const QString& path)
{
    tov::afxMessageBox(PageFile::message(result, path), plat::MB_OK | plat::MB_ICONEXCLAMATION);
}

bool HostMainWindow::event(QEvent* event)
{
    if (const plat::CommandEvent* command = plat::CommandEvent::from(event)) {
        onCommand(command->id());
        return true;
    }
    return QMainWindow::event(event);
}

void HostMainWindow::closeEvent(QCloseEvent* event)
{
    // An insertion waits for the page being read again: the window closes after it.
    if (m_readingWhole) {
        m_closeWhenRead = true;
        event->ignore();
        return;
    }
    if (maybeKeepChanges())
        event->accept();
    else
        event->ignore();
}
