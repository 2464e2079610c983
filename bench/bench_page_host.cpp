// The page host with big pages: opening a table page (read, decoded, read into the page
// model, source view and preview ready) against libxml2's HTML parser over the same
// bytes; one insertion into a 4 MB page against one into a 4 KB page; and the longest
// time the window's thread is held while the 20 MB page opens (counter
// longest_stall_ms, from a timer that asks to run every millisecond); one key typed into
// the 4 MB page and the page following it against the same in the 4 KB page, and the
// longest stall while typing into the 4 MB page (and into the 4 KB page); the longest
// stall over 300 insertions into the 20 MB page, and for an insertion after typing that
// does not read as the page's structure (the page read whole first).
#include "Document.h"
#include "Element.h"
#include "HostMainWindow.h"
#include "HtmlPageFile.h"
#include "NodeList.h"
#include "NodePool.h"
#include "PageViews.h"
#include "PairedTiming.h"
#include "SourceMap.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <libxml/HTMLparser.h>
#include <malloc.h>
#include <time.h>

#include <map>

namespace {

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// A Shift_JIS shop page of the 2000s: one table of products, about `bytes` long.
QString tablePage(qsizetype bytes)
{
    const QString path = folder().filePath(QStringLiteral("table-%1.html").arg(bytes));
    if (QFile::exists(path))
        return path;
    QByteArray page = "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">\r\n"
                      "<title>\x8f\xa4\x95\x69\x88\xea\x97\x97</title></head>\r\n<body bgcolor=\"#ffffff\">\r\n"
                      "<table border=\"1\" cellpadding=\"2\" width=\"100%\">\r\n";
    for (int row = 0; page.size() < bytes - 64; ++row) {
        page += "<tr><td class=\"n\">" + QByteArray::number(row) + "</td><td>\x8f\xa4\x95\x69\x96\xbc " +
                QByteArray::number(row * 7) + " \x87\x40</td><td align=\"right\">" + QByteArray::number(row % 9000 + 100) +
                "\x89\x7e</td><td><a href=\"item/" + QByteArray::number(row) + ".html\">\x8f\xda\x8d\xd7</a></td></tr>\r\n";
    }
    page += "</table>\r\n</body></html>\r\n";
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(page);
    return path;
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

HostMainWindow& window()
{
    static HostMainWindow* w = [] {
        auto* made = new HostMainWindow(nullptr);
        made->resize(1100, 760);
        made->show();
        return made;
    }();
    return *w;
}

// Bytes the heap holds now (malloc's own count: the arenas of every thread).
double heapHeld()
{
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd);
}

// The process's resident memory, or its peak since resetPeak, in bytes.
double residentKb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toDouble() * 1024;
    }
    return 0;
}

// CPU time of the calling thread: what of a stall the window's thread itself spent, as
// against time it waited for a core on a busy machine.
qint64 threadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// Waits until pages and views let go of are taken apart (off the window's thread): the
// heap stops shrinking.
void settleHeap()
{
    double before = heapHeld();
    for (int quiet = 0; quiet < 3;) {
        QThread::msleep(30);
        QCoreApplication::processEvents();
        const double now = heapHeld();
        quiet = now < before - 4096 ? 0 : quiet + 1;
        before = now;
    }
}

// The longest the window's thread is held from construction on, by a timer that asks to
// run every millisecond: the gaps between its runs, and the one up to now.
class StallWatch {
public:
    StallWatch()
    {
        m_tick.setInterval(1);
        QObject::connect(&m_tick, &QTimer::timeout, [this] {
            m_worst = qMax(m_worst, m_clock.nsecsElapsed() - m_last);
            m_last = m_clock.nsecsElapsed();
            m_worstCpu = qMax(m_worstCpu, threadCpuNs() - m_lastCpu);
            m_lastCpu = threadCpuNs();
        });
        m_clock.start();
        m_tick.start();
    }
    qint64 elapsedMs() const { return m_clock.elapsed(); }
    double longestMs() const { return double(qMax(m_worst, m_clock.nsecsElapsed() - m_last)) / 1e6; }
    // The most CPU time the thread spent between two ticks: a busy machine does not
    // stretch it as it stretches the gaps.
    double longestBusyMs() const { return double(qMax(m_worstCpu, threadCpuNs() - m_lastCpu)) / 1e6; }

private:
    QElapsedTimer m_clock;
    QTimer m_tick;
    qint64 m_last = 0;
    qint64 m_worst = 0;
    qint64 m_lastCpu = threadCpuNs();
    qint64 m_worstCpu = 0;
};

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

void Baseline_Libxml2HtmlParser(benchmark::State& state)
{
    const QByteArray bytes = bytesOf(tablePage(state.range(0) << 20));
    const int options = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET;
    for (auto _ : state) {
        htmlDocPtr doc = htmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, "CP932", options);
        benchmark::DoNotOptimize(doc);
        xmlFreeDoc(doc);
    }
}

void Open_TablePage(benchmark::State& state)
{
    const QString path = tablePage(state.range(0) << 20);
    HostMainWindow& w = window();
    for (auto _ : state) {
        w.readPage(path);
        // Waits for the reader's report without spinning: process time is the work's.
        while (w.isOpening())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    w.newPage();
    settle();
}

// The longest the window's thread was held while the page opened, by a timer due every
// millisecond: open and everything it leaves for the event loop, until the whole text is
// in the source view; longest_busy_ms is the most CPU time the thread spent between two
// ticks, which a busy machine does not stretch. Also the memory the open page holds per
// byte of its file: the heap it and its views hold once shown (held_per_byte), and the
// growth of the process's resident memory to its peak while it opened (peak_per_byte).
void Stall_OpenTablePage(benchmark::State& state)
{
    const QString path = tablePage(state.range(0) << 20);
    const double fileBytes = double(QFileInfo(path).size());
    HostMainWindow& w = window();
    double longest = 0;
    double longestBusy = 0;
    double held = 0;
    double peak = 0;
    for (auto _ : state) {
        settle();
        settleHeap();
        NodePool::releaseSpares();
        malloc_trim(0);
        const double heapBefore = heapHeld();
        const double residentBefore = residentKb("VmRSS:");
        resetPeak();
        StallWatch watch;
        QTimer::singleShot(0, [&] { w.readPage(path); });
        while (watch.elapsedMs() < 400 || w.pagePath() != path || w.isOpening())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        longest = qMax(longest, watch.longestMs());
        longestBusy = qMax(longestBusy, watch.longestBusyMs());
        state.PauseTiming();
        held = qMax(held, (heapHeld() - heapBefore) / fileBytes);
        peak = qMax(peak, (residentKb("VmHWM:") - residentBefore) / fileBytes);
        w.newPage();
        settle();
        state.ResumeTiming();
    }
    state.counters["longest_stall_ms"] = longest;
    state.counters["longest_busy_ms"] = longestBusy;
    state.counters["held_per_byte"] = held;
    state.counters["peak_per_byte"] = peak;
}

// Opens the page at path in w and waits until it is shown: a big page is read in the
// background and its text goes into the source view in steps.
void openAndShow(HostMainWindow& w, const QString& path)
{
    w.readPage(path);
    while (w.isOpening())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    settle();
}

// Where the open page's memory goes, per byte of its file: a source view of its own and a
// source map of its own built over the open page's text (view_per_byte and map_per_byte:
// malloc's count of what each holds once built; view_resident_per_byte and
// map_resident_per_byte: the growth of resident memory, which leaves out the untouched
// tail of a buffer that grew); and what the view then takes, and how long it holds the
// thread, when it is made narrower (view_resize_per_byte, view_resize_ms).
void Memory_TablePageParts(benchmark::State& state)
{
    const QString path = tablePage(state.range(0) << 20);
    const double fileBytes = double(QFileInfo(path).size());
    HostMainWindow& w = window();
    openAndShow(w, path);
    const QString text = w.pageSource();
    double view = 0;
    double viewResident = 0;
    double map = 0;
    double mapResident = 0;
    double resized = 0;
    double resizeMs = 0;
    for (auto _ : state) {
        {
            malloc_trim(0);
            const double heapBefore = heapHeld();
            const double residentBefore = residentKb("VmRSS:");
            SourceView shown;
            shown.resize(800, 600);
            shown.show();
            shown.showSourceInSteps(text, 0);
            while (shown.isFilling())
                QCoreApplication::processEvents();
            settle();
            view = (heapHeld() - heapBefore) / fileBytes;
            viewResident = (residentKb("VmRSS:") - residentBefore) / fileBytes;
            // The user narrows the view (a splitter moved, the window resized).
            const double heapShown = heapHeld();
            QElapsedTimer clock;
            clock.start();
            shown.resize(700, 600);
            settle();
            resizeMs = double(clock.nsecsElapsed()) / 1e6;
            resized = (heapHeld() - heapShown) / fileBytes;
        }
        settleHeap();
        malloc_trim(0);
        const double heapBefore = heapHeld();
        const double residentBefore = residentKb("VmRSS:");
        // A second map over the same page lays its nodes out in the same places as the
        // window's own.
        SourceMap laidOut(*w.page(), text);
        map = (heapHeld() - heapBefore) / fileBytes;
        mapResident = (residentKb("VmRSS:") - residentBefore) / fileBytes;
    }
    w.newPage();
    settle();
    state.counters["view_per_byte"] = view;
    state.counters["view_resident_per_byte"] = viewResident;
    state.counters["map_per_byte"] = map;
    state.counters["map_resident_per_byte"] = mapResident;
    state.counters["view_resize_per_byte"] = resized;
    state.counters["view_resize_ms"] = resizeMs;
}

// Opens a table page of bytes in the shared window and gives the cell in its middle, where
// the insertions go.
Element* middleCellOf(HostMainWindow& w, qsizetype bytes)
{
    openAndShow(w, tablePage(bytes));
    const NodeList cells = w.page()->getElementsByTagName(QStringLiteral("td"));
    return cells.item(cells.length() / 2);
}

void insertAtTheEndOf(HostMainWindow& w, Element* cell)
{
    w.page()->setCaret({cell, cell->childCount()});
    benchmark::DoNotOptimize(w.insertAtCaret(QStringLiteral("<b>\u65b0</b>")));
}

// One insertion into a cell in the middle of the page, with the views following.
void insertInto(benchmark::State& state, qsizetype bytes)
{
    HostMainWindow& w = window();
    Element* cell = middleCellOf(w, bytes);
    for (auto _ : state)
        insertAtTheEndOf(w, cell);
}

void Baseline_InsertInto4KBPage(benchmark::State& state) { insertInto(state, 4 << 10); }
void Insert_Into4MBPage(benchmark::State& state) { insertInto(state, 4 << 20); }

// The same with what follows an insertion once the user pauses (the preview, the source
// map laid out afresh): the window's event loop runs for 1.7 s after each, waiting while
// idle, so the process time is the work.
void insertAndPause(benchmark::State& state, qsizetype bytes)
{
    HostMainWindow& w = window();
    Element* cell = middleCellOf(w, bytes);
    for (auto _ : state) {
        insertAtTheEndOf(w, cell);
        QElapsedTimer pause;
        pause.start();
        QTimer wake;
        wake.start(20);
        while (pause.elapsed() < 1700)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

void Baseline_InsertAndPauseIn4KBPage(benchmark::State& state) { insertAndPause(state, 4 << 10); }
void Insert_AndPauseIn4MBPage(benchmark::State& state) { insertAndPause(state, 4 << 20); }

// A window of its own for a page that stays open while another window types.
HostMainWindow& windowWith(qsizetype bytes)
{
    static std::map<qsizetype, HostMainWindow*> windows;
    HostMainWindow*& w = windows[bytes];
    if (!w) {
        w = new HostMainWindow(nullptr);
        w->resize(1100, 760);
        w->show();
        w->readPage(tablePage(bytes));
        while (w->isOpening())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        settle();
        // The caret at the end of a cell in the middle of the page.
        const QString text = w->pageSource();
        w->sourceView()->setCaret(int(text.indexOf(QStringLiteral("</td>"), text.size() / 2)));
    }
    return *w;
}

// One character typed at the caret and the page following it, as it does after a pause.
void typeOne(HostMainWindow& w)
{
    w.sourceView()->textCursor().insertText(QStringLiteral("x"));
    w.followText();
}

// A key and the follow-up in the 4 MB page, against the same in the 4 KB page.
void Paired_TypeInto4MBPage(benchmark::State& state)
{
    HostMainWindow& big = windowWith(4 << 20);
    HostMainWindow& small = windowWith(4 << 10);
    pairedAgainstBaseline(state, [&] { typeOne(big); }, [&] { typeOne(small); });
}

// The longest the window's thread was held while a user types into the page (4 KB, the
// machine's own jitter, or 4 MB): ten keys 40 ms apart, then a pause (the page follows
// after 400 ms), three times over.
void Stall_TypeIntoTablePage(benchmark::State& state)
{
    HostMainWindow& w = windowWith(state.range(0) << 10);
    double longest = 0;
    for (auto _ : state) {
        StallWatch watch;
        int keys = 0;
        QTimer typist;
        typist.setInterval(40);
        QObject::connect(&typist, &QTimer::timeout, [&] {
            // Each key goes in as a key press would: an edit of the text at the caret.
            if (keys++ % 25 < 10)
                w.sourceView()->textCursor().insertText(QStringLiteral("y"));
        });
        typist.start();
        while (keys < 75)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        longest = qMax(longest, watch.longestMs());
    }
    state.counters["longest_stall_ms"] = longest;
}

// An insertion while typed text does not read as the page's structure yet (a tag left
// open in the last row of a page just opened, its quote taking in the rest of the page):
// the whole page is read again before it goes in. The longest the window's thread was
// held from the key to the insertion's end (and longest_busy_ms, as above), and the time
// the insertion took (wall time, the reading included).
void Stall_InsertAfterUnreadableTyping(benchmark::State& state)
{
    HostMainWindow& w = window();
    double longest = 0;
    double longestBusy = 0;
    double took = 0;
    for (auto _ : state) {
        state.PauseTiming();
        middleCellOf(w, state.range(0) << 10);
        const QString text = w.pageSource();
        const QString cell = QStringLiteral("<td class=\"n\">");
        w.sourceView()->setCaret(int(text.lastIndexOf(cell) + cell.size()));
        state.ResumeTiming();
        StallWatch watch;
        w.sourceView()->textCursor().insertText(QStringLiteral("<b title='x"));
        bool done = false;
        QElapsedTimer clock;
        QTimer::singleShot(0, [&] {
            clock.start();
            benchmark::DoNotOptimize(w.insertAtCaret(QStringLiteral("<i>\u65b0</i>")));
            took = qMax(took, double(clock.nsecsElapsed()) / 1e6);
            done = true;
        });
        while (!done)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        longest = qMax(longest, watch.longestMs());
        longestBusy = qMax(longestBusy, watch.longestBusyMs());
    }
    state.counters["longest_stall_ms"] = longest;
    state.counters["longest_busy_ms"] = longestBusy;
    state.counters["insert_ms"] = took;
    // The changed page let go of without the question about keeping it.
    w.readPage(tablePage(4 << 10));
    settle();
}

// The longest the window's thread was held over 300 insertions spread over the 20 MB page
// (one every 10 ms, from the event loop), each leaving a move in the source map; and the
// most CPU time it spent between two ticks (longest_busy_ms), which load does not stretch.
void Stall_InsertionsIntoTablePage(benchmark::State& state)
{
    HostMainWindow& w = window();
    middleCellOf(w, state.range(0) << 20);
    const NodeList cells = w.page()->getElementsByTagName(QStringLiteral("td"));
    double longest = 0;
    double longestBusy = 0;
    for (auto _ : state) {
        StallWatch watch;
        int done = 0;
        QTimer inserter;
        inserter.setInterval(10);
        QObject::connect(&inserter, &QTimer::timeout, [&] {
            if (done == 300)
                return;
            // From the start of the page to its end and back, the caret in a different cell each time.
            Element* cell = cells.item(int(qint64(cells.length() - 1) * ((done * 37) % 300) / 300));
            insertAtTheEndOf(w, cell);
            ++done;
        });
        inserter.start();
        while (done < 300)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        longest = qMax(longest, watch.longestMs());
        longestBusy = qMax(longestBusy, watch.longestBusyMs());
    }
    state.counters["longest_stall_ms"] = longest;
    state.counters["longest_busy_ms"] = longestBusy;
    // The changed page let go of without the question about keeping it.
    w.readPage(tablePage(4 << 10));
    settle();
}

} // namespace

// Process CPU time: a big page is read on a thread of its own.
BENCHMARK(Baseline_Libxml2HtmlParser)->Arg(4)->Arg(20)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Open_TablePage)->Arg(4)->Arg(20)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Stall_OpenTablePage)->Arg(20)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Memory_TablePageParts)->Arg(20)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Baseline_InsertInto4KBPage)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(Insert_Into4MBPage)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(Baseline_InsertAndPauseIn4KBPage)->Arg(2)->Iterations(4)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(Insert_AndPauseIn4MBPage)->Arg(2)->Iterations(4)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(Paired_TypeInto4MBPage)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(Stall_InsertAfterUnreadableTyping)->Arg(4096)->Arg(20480)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(Stall_InsertionsIntoTablePage)->Arg(20)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Stall_TypeIntoTablePage)->Arg(4)->Arg(4096)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
