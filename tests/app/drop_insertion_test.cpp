// An insertion object dragged onto the page's source view: the caret goes to the drop
// point and the object inserts itself there, once; the host lets go of what it held.
#include "CParamEngineer.h"
#include "CTovAffiliateInsertionIF.h"
#include "Desktop.h"
#include "HostMainWindow.h"
#include "PageViews.h"
#include "QtPrinters.h"
#include "ScopedSeam.h"
#include "TempRoot.h"

#include <QMimeData>
#include <QTimer>
#include <QTextBlock>
#include <gtest/gtest.h>

namespace {

// Inserts its markup at the caret as a product would, and counts what happens to it.
class MarkupInsertion : public CTovAffiliateInsertionIF {
public:
    MarkupInsertion(HostMainWindow& window, bool* destroyed) : m_window(window), m_destroyed(destroyed) {}
    ~MarkupInsertion() override { *m_destroyed = true; }

    int insert() override
    {
        ++inserts;
        referencesWhileInserting = referenceCount();
        return m_window.insertAtCaret(QStringLiteral("<b>商品</b>")) != nullptr;
    }
    int save(Node*, Document*) override { return 0; }
    int load(Element*, Document*) override { return 0; }
    int showDialog() override { return 1; }
    void setUser(CTovAffiliateUser*) override {}
    void setServer(AffiliateServer*) override {}

    int inserts = 0;
    int referencesWhileInserting = 0;

private:
    HostMainWindow& m_window;
    bool* m_destroyed;
};

struct DropTest : ::testing::Test {
    tovtest::TempRoot root;
    HostMainWindow window{nullptr};

    void SetUp() override
    {
        ASSERT_TRUE(tovtest::writeAll(root.file("page.html"), "<html><body>\n<p>ここに挿入します。</p>\n</body></html>\n"));
        ASSERT_TRUE(window.openPage(root.file("page.html")));
        window.show();
    }

    // The point of the source view (in its viewport) just before text.
    QPoint pointBefore(const QString& text) const
    {
        SourceView* view = window.sourceView();
        QTextCursor cursor(view->document());
        cursor.setPosition(int(view->toPlainText().indexOf(text)));
        return view->cursorRect(cursor).center();
    }

    std::unique_ptr<QMimeData> dragData(CTovAffiliateInsertionIF* insertion) const
    {
        return std::unique_ptr<QMimeData>(CParamEngineer::getInstance()->makeDragData(insertion));
    }
};

TEST_F(DropTest, ADroppedInsertionInsertsItselfAtTheDropPointOnce)
{
    bool destroyed = false;
    auto* insertion = new MarkupInsertion(window, &destroyed);
    plat::ScopedSeam seam;
    seam.dropNextDragOn(window.sourceView()->viewport(), pointBefore(QStringLiteral("挿入します")));
    const Qt::DropAction action = plat::startDrag(window.sourceView(), dragData(insertion),
                                                  Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);
    EXPECT_NE(action, Qt::IgnoreAction);
    EXPECT_EQ(insertion->inserts, 1);
    EXPECT_TRUE(window.pageSource().contains(QStringLiteral("<p>ここに<b>商品</b>挿入します。</p>"))) << window.pageSource().toStdString();
    EXPECT_TRUE(window.isModified());

    // The host held one more reference while the object inserted, and gave it back.
    EXPECT_EQ(insertion->referencesWhileInserting, 2);
    EXPECT_EQ(insertion->referenceCount(), 1);
    releaseInsertion(insertion);
    EXPECT_TRUE(destroyed);
}

TEST_F(DropTest, DropsNamingNoLiveInsertionInsertNothing)
{
    const QString before = window.pageSource();
    bool destroyed = false;
    auto* insertion = new MarkupInsertion(window, &destroyed);
    const std::unique_ptr<QMimeData> stale = dragData(insertion);
    ASSERT_NE(stale, nullptr);
    releaseInsertion(insertion);
    ASSERT_TRUE(destroyed);

    QMimeData forged;
    forged.setData(CParamEngineer::getInstance()->getClipboardFormat(), QByteArray(16, '\x01'));
    QMimeData other;
    other.setText(QStringLiteral("<b>text</b>"));
    const QPoint at = pointBefore(QStringLiteral("挿入します"));
    // The host's format is taken (and names nothing); other formats are refused.
    plat::dropOnto(window.sourceView()->viewport(), *stale, at, Qt::CopyAction);
    plat::dropOnto(window.sourceView()->viewport(), forged, at, Qt::CopyAction);
    EXPECT_EQ(plat::dropOnto(window.sourceView()->viewport(), other, at, Qt::CopyAction), Qt::IgnoreAction);
    EXPECT_EQ(window.pageSource(), before);
    EXPECT_FALSE(window.isModified());
}

// Dropped on a big page whose typing does not read as its structure yet: the page is read
// again whole before the object inserts, and the list that started the drag may let go
// of the object meanwhile: the host holds it until it has inserted.
TEST(DropOnABigPage, TheObjectOutlivesTheWaitForThePageReadWhole)
{
    tovtest::TempRoot root;
    HostMainWindow window{nullptr};
    QByteArray page = "<html><body>\n<table>\n";
    while (page.size() < HostMainWindow::PreviewLimit * 3 / 2)
        page += "<tr><td class=\"n\">cell</td><td>\xE3\x81\x82</td></tr>\n";
    page += "</table>\n</body></html>\n";
    ASSERT_TRUE(tovtest::writeAll(root.file("big.html"), page));
    ASSERT_TRUE(window.openPage(root.file("big.html")));
    window.show();
    // A tag left open in the first row: its quote takes in the rows after it.
    window.sourceView()->setCaret(int(window.pageSource().indexOf(QStringLiteral("cell"))));
    window.sourceView()->textCursor().insertText(QStringLiteral("<b class=\"x"));

    bool destroyed = false;
    auto* insertion = new MarkupInsertion(window, &destroyed);
    std::unique_ptr<QMimeData> data(
        CParamEngineer::getInstance()->makeDragData(static_cast<CTovAffiliateInsertionIF*>(insertion)));
    // The list lets go of the object while the page is read.
    QTimer letGo;
    QObject::connect(&letGo, &QTimer::timeout, [&] {
        if (window.isOpening() && insertion) {
            releaseInsertion(std::exchange(insertion, nullptr));
            EXPECT_FALSE(destroyed) << "the host let go of the object while the page was read";
        }
    });
    letGo.start(1);
    plat::ScopedSeam seam;
    QTextCursor row(window.sourceView()->document()->findBlockByNumber(3));
    seam.dropNextDragOn(window.sourceView()->viewport(), window.sourceView()->cursorRect(row).center());
    const Qt::DropAction action = plat::startDrag(window.sourceView(), std::move(data), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction);
    EXPECT_NE(action, Qt::IgnoreAction);
    EXPECT_EQ(insertion, nullptr) << "the list never let go while the page was read";
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(window.pageSource().contains(QStringLiteral("<b>商品</b>")));
    EXPECT_EQ(window.page()->getChildSource(), window.pageSource());
}

} // namespace
