// Random editing of pages in the window, seeded and repeatable: typing, deleting, inserting
// markup at the caret, undo and redo, pauses. Whatever the steps, the page follows the text
// it shows, and a save writes that text with every character no step touched as the bytes
// it was read from (unreadable bytes and characters with two codes included).
// TOV_EDIT_SEEDS runs more seeds: "7,8,9" or a range "1-200".
#include "Document.h"
#include "HostMainWindow.h"
#include "CommandIds.h"
#include "PageBytes.h"
#include "PageViews.h"
#include "QtPrinters.h"
#include "ScopedSeam.h"
#include "SourceMap.h"
#include "TempRoot.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

namespace {

std::vector<unsigned> seeds()
{
    std::vector<unsigned> out{1, 2};
    const QByteArray more = qgetenv("TOV_EDIT_SEEDS");
    for (const QByteArray& item : more.split(',')) {
        const QList<QByteArray> range = item.split('-');
        if (item.trimmed().isEmpty())
            continue;
        const unsigned from = range[0].trimmed().toUInt();
        const unsigned to = range.size() > 1 ? range[1].trimmed().toUInt() : from;
        for (unsigned s = from; s <= to; ++s)
            out.push_back(s);
    }
    return out;
}

QByteArray bigTable()
{
    QByteArray page = "<html><head><meta charset=\"EUC-JP\"></head><body>\n<table>\n";
    // Just over the preview limit in characters: the typed page is read again on the
    // reader thread.
    while (page.size() < HostMainWindow::PreviewLimit + 4096)
        page += "<tr><td class=\"n\">cell</td><td>\xA4\xA2\xAD\xA1</td></tr>\n";
    page += "</table>\n</body></html>\n";
    return page;
}

struct PageCase {
    const char* name;
    QByteArray bytes;
    int steps;
    int checkEvery;
};

std::vector<PageCase> pageCases()
{
    return {
        {"shift_jis",
         "<html><head><meta charset=Shift_JIS><title>\x93\xFA\x96\x7B</title></head><body>\r\n"
         "<p class=\"a\">one \x87\x40 two\xFA\x54 bad\x80 byte</p>\r\n"
         "<table border=1><tr><td>\x82\xA0</td><td>x &amp; y</td></tr>\r\n<tr><td>b1<td>b2</table>\r\n"
         "<ul><li>one<li>two \xED\x40</ul>\r\n<p>after</p>\r\n</body></html>\r\n",
         200, 5},
        {"euc_jp",
         "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=EUC-JP\"></head>\n"
         "<body><div id=d>\xA4\xA2\xA4\xA4 \xAD\xA1 <b>bold</b> &lt;tag&gt;</div>\n"
         "<p>\xC6\xFC\xCB\xDC\xB8\xEC<br>line<p>next</p>\n</body></html>\n",
         200, 5},
        {"utf8",
         "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><style>p { color: red }</style>\n"
         "<script>if (a < b && c > d) { x = \"<p>\"; }</script></head>\n<body>\n"
         "<!-- a comment <b> -->\n<p title=\"a &quot;q&quot;\">caf\xC3\xA9 &amp; &nbsp;&#x3042; \xE3\x81\x82</p>\n"
         "<textarea>raw <b> text</textarea>\n<div><span>in</span> out</div>\n</body></html>\n",
         200, 5},
        {"big_table", bigTable(), 24, 6},
    };
}

// Which characters of the shown text are the file's as read: for each, its offset in the
// file's text, or -1 for one a step wrote.
struct Tracked {
    QString text;
    std::vector<qsizetype> fromFile;

    // Follows the text to now: what lies between the part before and the part after that
    // stayed the same is taken as written by the step.
    void follow(const QString& now)
    {
        const qsizetype shorter = qMin(text.size(), now.size());
        qsizetype before = 0;
        while (before < shorter && text[before] == now[before])
            ++before;
        qsizetype after = 0;
        while (after < shorter - before && text[text.size() - 1 - after] == now[now.size() - 1 - after])
            ++after;
        std::vector<qsizetype> next(fromFile.begin(), fromFile.begin() + before);
        next.resize(now.size() - after, -1);
        next.insert(next.end(), fromFile.end() - after, fromFile.end());
        fromFile = std::move(next);
        text = now;
    }

    // Undo and redo bring back a text shown before: its characters are where they came
    // from then (undoing a deletion gives back the file's bytes, not the text encoded).
    std::vector<std::pair<QString, std::vector<qsizetype>>> shown;
    void remember() { shown.emplace_back(text, fromFile); }
    void followUndo(const QString& now)
    {
        for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
            if (it->first == now) {
                text = now;
                fromFile = it->second;
                return;
            }
        }
        follow(now);
    }

    // The bytes a save must write: the file's own bytes for every stretch of it, the rest
    // encoded.
    QByteArray expectedBytes(const PageBytes& file, const QByteArray& encoding) const
    {
        QByteArray out;
        const qsizetype n = text.size();
        for (qsizetype i = 0; i < n;) {
            qsizetype j = i + 1;
            if (fromFile[i] < 0) {
                while (j < n && fromFile[j] < 0)
                    ++j;
                out += PageBytes::encode(QStringView(text).mid(i, j - i), encoding);
            } else {
                while (j < n && fromFile[j] == fromFile[j - 1] + 1)
                    ++j;
                if (!file.appendSlice(fromFile[i], fromFile[j - 1] + 1, out))
                    ADD_FAILURE() << "the file's text cannot be cut at " << fromFile[i];
            }
            i = j;
        }
        return out;
    }
};

// Bytes as C would write them, for a failure's message.
std::string escaped(const QByteArray& bytes)
{
    std::string out;
    for (char c : bytes) {
        if (c >= 0x20 && c < 0x7F)
            out += c;
        else
            out += QStringLiteral("\\x%1").arg(uchar(c), 2, 16, QLatin1Char('0')).toStdString();
    }
    return out;
}

std::string describe(const DomPosition& p)
{
    if (!p.node)
        return "(none)";
    return (p.node->getNodeName() + QLatin1Char('"') + p.node->getNodeValue().left(20) + QStringLiteral("\" @%1").arg(p.offset))
        .toStdString();
}

void pause(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void key(SourceView* view, int code, Qt::KeyboardModifiers modifiers, const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, code, modifiers, text);
    QCoreApplication::sendEvent(view, &press);
    QKeyEvent release(QEvent::KeyRelease, code, modifiers, text);
    QCoreApplication::sendEvent(view, &release);
}

// One run of random steps over a page; a broken invariant fails with the seed, the step
// and the steps that led there.
void runSteps(const PageCase& page, unsigned seed)
{
    tovtest::TempRoot root;
    plat::ScopedSeam seam;
    HostMainWindow window(nullptr);
    const QString path = root.file("page.html");
    ASSERT_TRUE(tovtest::writeAll(path, page.bytes));
    seam.answerMessageBox(plat::IDOK); // the notice about unreadable bytes
    ASSERT_TRUE(window.openPage(path));
    ASSERT_FALSE(window.isOpening());
    // The window's pauses (following typing, the preview, laying the map out afresh) a
    // hundred times shorter, in the same order, so that a test pause lets them run.
    for (QTimer* timer : window.findChildren<QTimer*>())
        timer->setInterval(qMax(1, timer->interval() / 100));
    SourceView* view = window.sourceView();
    const QByteArray encoding = window.page()->encoding().isEmpty() ? QByteArray("UTF-8") : window.page()->encoding();
    const PageBytes file(page.bytes, encoding);
    Tracked tracked{window.pageSource(), {}, {}};
    ASSERT_EQ(tracked.text, file.text());
    for (qsizetype i = 0; i < tracked.text.size(); ++i)
        tracked.fromFile.push_back(i);
    tracked.remember();

    std::mt19937 random(seed);
    const auto below = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random)); };
    const QString letters = QStringLiteral("ab <>\"&;=/あ漢ア");
    const QStringList markups = {QStringLiteral("<b>x</b>"), QStringLiteral("<img src=\"a.png\" alt=\"あ\">"),
                                 QStringLiteral("<span class=\"s\">漢&amp;</span>"), QStringLiteral("text"),
                                 QStringLiteral("<p>para</p>"), QStringLiteral("<tr><td>row</td></tr>")};
    const bool big = page.bytes.size() > HostMainWindow::PreviewLimit;
    QString log; // the steps so far, shown with a failure
    for (int step = 1; step <= page.steps; ++step) {
        const int length = int(tracked.text.size());
        const int at = below(length + 1);
        // Steps on the big page stay around one place in it, as a user's would.
        const int near = big ? qBound(0, length / 2 + below(2000) - 1000, length) : at;
        const int what = below(100);
        if (what < 35) {
            view->setCaret(near);
            const int count = 1 + below(4);
            QString typed;
            for (int i = 0; i < count; ++i) {
                typed += letters[below(int(letters.size()))];
                key(view, Qt::Key_unknown, Qt::NoModifier, typed.right(1));
                tracked.follow(window.pageSource());
            }
            log += QStringLiteral("type %1 \"%2\"; ").arg(near).arg(typed);
        } else if (what < 55) {
            const int to = qMin(length, near + 1 + below(big ? 12 : 24));
            view->setCaret(to, near);
            key(view, Qt::Key_Delete, Qt::NoModifier);
            tracked.follow(window.pageSource());
            log += QStringLiteral("delete %1-%2; ").arg(near).arg(to);
        } else if (what < 68) {
            view->setCaret(near);
            const QString markup = markups[below(int(markups.size()))];
            window.insertAtCaret(markup); // none where the caret is in a comment, say
            tracked.follow(window.pageSource());
            log += QStringLiteral("insert %1 %2; ").arg(near).arg(markup);
            ASSERT_EQ(window.page()->getChildSource(), tracked.text) << "seed " << seed << " step " << step << ": " << log.toStdString();
        } else if (what < 80) {
            key(view, Qt::Key_Z, Qt::ControlModifier);
            tracked.followUndo(window.pageSource());
            log += QStringLiteral("undo; ");
        } else if (what < 90) {
            key(view, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            tracked.followUndo(window.pageSource());
            log += QStringLiteral("redo; ");
        } else {
            // Mostly long enough for typing to be followed, at times for the map to be
            // laid out afresh as well.
            pause(below(4) == 0 ? 25 : 6);
            tracked.follow(window.pageSource());
            log += QStringLiteral("pause; ");
        }
        ASSERT_EQ(tracked.text.size(), qsizetype(tracked.fromFile.size()));
        tracked.remember();
        if (step % page.checkEvery != 0 && step != page.steps)
            continue;

        // A save writes the text as shown, untouched stretches as the file's bytes
        // (whether the page followed the typing first or not).
        ASSERT_TRUE(window.save()) << "seed " << seed << " step " << step;
        ASSERT_EQ(window.pageSource(), tracked.text) << "seed " << seed << " step " << step << ": " << log.toStdString();
        const QByteArray written = tovtest::readAll(path);
        const QByteArray expected = tracked.expectedBytes(file, encoding);
        if (written != expected) {
            qsizetype first = 0;
            while (first < qMin(written.size(), expected.size()) && written[first] == expected[first])
                ++first;
            FAIL() << "seed " << seed << " step " << step << ": saved bytes differ from byte " << first << "\n  saved:    "
                   << escaped(written.mid(qMax<qsizetype>(0, first - 40), 100)) << "\n  expected: "
                   << escaped(expected.mid(qMax<qsizetype>(0, first - 40), 100)) << "\n  steps: " << log.toStdString();
        }
        // The page follows the text: it writes back as it, and its caret is where a map
        // of the whole text puts the view's (the end of a text node or after it alike).
        window.followText();
        ASSERT_EQ(window.page()->getChildSource(), tracked.text) << "seed " << seed << " step " << step << ": " << log.toStdString();
        const SourceMap fresh(*window.page(), tracked.text);
        const DomPosition caret = fresh.positionAt(view->textCursor().position());
        const DomPosition held = window.page()->caret();
        ASSERT_EQ(fresh.offsetOf(held), fresh.offsetOf(caret))
            << "seed " << seed << " step " << step << ": the page's caret " << describe(held) << " (at "
            << fresh.offsetOf(held) << "), a fresh map's " << describe(caret) << " for "
            << view->textCursor().position() << " in ..."
            << tracked.text.mid(qMax(0, view->textCursor().position() - 80), 160).toStdString() << "...\n  steps: " << log.toStdString();
    }
}

TEST(PageEditRandom, ThePageFollowsTheTextAndSavesWhatNoStepTouchedAsRead)
{
    for (const PageCase& page : pageCases()) {
        for (unsigned seed : seeds()) {
            SCOPED_TRACE(testing::Message() << page.name << " seed " << seed);
            runSteps(page, seed);
            if (HasFatalFailure())
                return;
        }
    }
}

} // namespace
