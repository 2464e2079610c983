// The thumbnail loader.
//
// Loader_PerImage against Baseline_DecodeAndScale: the loader's work for one product
// whose picture is already in ProductImages (the local name made from the address, the
// file found, read with the pixel limit, scaled to 66 x 66 and 16 x 16) against a bare
// QImage load of the same file and the same two scalings. Paired_LoaderAgainstDecode
// times the two in turn, in alternating order, and reports their ratio (paired_ratio).
//
// Page_LongestStall: a 30-product page of the simulator is shown and its thumbnails load
// (downloaded afresh each time); a timer probe on the event loop records the longest
// gap between its ticks, the longest the user-interface thread was kept from its events
// (longest_stall_ms). Baseline_IdleStall runs the same probe on an idle loop for the same
// time, for the machine's own jitter.
#include "PairedTiming.h"
#include "AffiliateServer.h"
#include "BackgroundWork.h"
#include "CRegistryBase.h"
#include "CTovAffModule.h"
#include "CTovAffiliateContext.h"
#include "CTovAffiliateDlgBar.h"
#include "CTovAffiliateProductPage.h"
#include "CTovAffiliateSearchService.h"
#include "CTqmCommon.h"
#include "DemoProfile.h"
#include "ProductItem.h"
#include "ProductImageStore.h"
#include "ResourceIds.h"
#include "ScopedSeam.h"
#include "sim/ImageMaker.h"
#include "sim/Simulator.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace {

using Page = CTovAffiliateProductPage;
using Clock = std::chrono::steady_clock;

struct Setup {
    QTemporaryDir root;
    sim::Simulator simulator;
    ProductItem* product = new ProductItem; // one reference, kept to the end
    QString localFile;                       // native path of its picture
    QString field = QStringLiteral("mediumImageUrl");

    Setup()
    {
        qputenv("TOV_PRODUCT_ROOT", root.path().toLocal8Bit());
        simulator.start();
        tovdemo::installDemoProfile(root.path(), simulator.port());
        // A product whose 128-pixel picture (as the service sends it) is in the folder.
        const auto& products = simulator.catalogue().products();
        const sim::Product& p = *std::find_if(products.begin(), products.end(), [](const sim::Product& q) {
            return q.hasImage && q.imageFormat == sim::ImageFormat::Jpeg;
        });
        const QString url = QStringLiteral("http://pictures.example/img/128/%1.jpg").arg(p.number);
        const QByteArray utf8 = url.toUtf8();
        product->setFields(utf8, {{field, 0, utf8.size()}});
        const QString folder = CTqmCommon::getNativePathUnder(CTqmCommon::getProductFolder(CTqmCommon::ProductImages),
                                                              QStringLiteral("ProductImages"));
        localFile = folder + QLatin1Char('/') + productImageRelativeName(url);
        QDir().mkpath(QFileInfo(localFile).absolutePath());
        QFile file(localFile);
        file.open(QIODevice::WriteOnly);
        file.write(sim::ImageMaker::encode(p, 128));
    }
};

Setup& setup()
{
    static Setup s;
    return s;
}

void loaderWork(const Setup& s)
{
    const QString local = Page::localImageFor(s.product, s.field);
    const Page::CTovAffLoadImageThread::Pictures p = Page::CTovAffLoadImageThread::picturesOf(local);
    benchmark::DoNotOptimize(p.large.constBits());
}

void bareWork(const Setup& s)
{
    const QImage image(s.localFile);
    const QImage large = image.scaled(66, 66, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const QImage small = image.scaled(16, 16, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    benchmark::DoNotOptimize(large.constBits());
    benchmark::DoNotOptimize(small.constBits());
}

void Baseline_DecodeAndScale(benchmark::State& state)
{
    const Setup& s = setup();
    if (QImage(s.localFile).isNull())
        state.SkipWithError("the picture cannot be read");
    for (auto _ : state)
        bareWork(s);
}

void Loader_PerImage(benchmark::State& state)
{
    const Setup& s = setup();
    if (Page::localImageFor(s.product, s.field).isEmpty())
        state.SkipWithError("the picture is not found in ProductImages");
    for (auto _ : state)
        loaderWork(s);
}

void Paired_LoaderAgainstDecode(benchmark::State& state)
{
    const Setup& s = setup();
    pairedAgainstBaseline(state, [&] { loaderWork(s); }, [&] { bareWork(s); });
}

// Serves the event loop until done() holds, with a 1 ms timer probe; the longest gap
// between two of its ticks, in milliseconds.
template <typename Done> double longestGap(Done done)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    qint64 longest = 0;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(1);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    probe.start();
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return double(longest) / 1e6;
}

// A pane with the demo account, as the host docks it.
struct PaneSetup {
    QWidget frame;
    CTovAffiliateDlgBar* bar = nullptr;
    plat::ScopedSeam seam;

    PaneSetup()
    {
        setup();
        // The search's keyword, as the condition dialog would have stored it.
        CRegistryBase(CTqmCommon::getHKCUTovpageOptions(), 1, 1)
            .SetValueString(QStringLiteral("RAKUTEN_CONDITION_KEYWORD"), QStringLiteral("国産"));
        seam.letRun(tovaff::IDD_LOADING);
        frame.resize(320, 600);
        bar = new CTovAffiliateDlgBar;
        bar->setParent(&frame);
        bar->resize(320, 600);
        bar->Create(&frame);
        frame.show();
        bar->productPage()->takeSelectedAccount();
    }
    ~PaneSetup()
    {
        bar->DestroyWindow();
        delete bar;
    }

    // A fresh page of 30 products with no picture yet on disk; false when it failed.
    bool newPage()
    {
        Page* page = bar->productPage();
        page->stopImageLoader();
        // The simulator's pictures only: the one-picture cases keep theirs.
        const QString folder = CTqmCommon::getNativePathUnder(CTqmCommon::getProductFolder(CTqmCommon::ProductImages),
                                                              QStringLiteral("ProductImages"));
        QDir(folder + QStringLiteral("/127.0.0.1:%1").arg(setup().simulator.port())).removeRecursively();
        int number = 1;
        return page->service() && page->service()->search(number) == CTovAffiliateSearchService::StateSuccess
            && page->service()->getProducts().size() == 30;
    }
};

// Made on first use, let go before the application (its windows need it).
std::unique_ptr<PaneSetup> g_pane;

PaneSetup& pane()
{
    if (!g_pane)
        g_pane = std::make_unique<PaneSetup>();
    return *g_pane;
}

void Page_LongestStall(benchmark::State& state)
{
    PaneSetup& p = pane();
    double longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!p.newPage()) {
            state.SkipWithError("the search did not give 30 products");
            break;
        }
        state.ResumeTiming();
        const auto start = Clock::now();
        p.bar->productPage()->showResults(); // the rows, then the loader
        longest = std::max(longest, longestGap([] { return plat::backgroundWorkRunning() == 0; }));
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["longest_stall_ms"] = longest;
}

void Baseline_IdleStall(benchmark::State& state)
{
    pane();
    double longest = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const auto until = start + std::chrono::milliseconds(300);
        longest = std::max(longest, longestGap([&] { return Clock::now() >= until; }));
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["longest_stall_ms"] = longest;
}

// The argument only pairs each case with its baseline: 1 one picture, 30 a page.
BENCHMARK(Baseline_DecodeAndScale)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(Loader_PerImage)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(Paired_LoaderAgainstDecode)->Arg(1)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(Page_LongestStall)->Arg(30)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(Baseline_IdleStall)->Arg(30)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_pane.reset();
    CTovAffModule::releaseAll();
    return 0;
}
