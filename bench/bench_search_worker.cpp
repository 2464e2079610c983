// The search worker's whole work for one 30-item page (request, answer parsing,
// products) against a bare libcurl GET of the same URL from the same simulator.
#include "AffiliateApiHost.h"
#include "AffiliateServer.h"
#include "CTovAffModule.h"
#include "CTovAffiliateRakutenUser.h"
#include "CTovAffiliateSearchService.h"
#include "CTovAffWebAccess.h"
#include "DemoProfile.h"
#include "ProductItem.h"
#include "sim/Simulator.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <curl/curl.h>

namespace {

struct Setup {
    QTemporaryDir root;
    sim::Simulator simulator;
    CTovAffiliateRakutenUser account;
    AffiliateServer* server = nullptr;

    Setup()
    {
        qputenv("TOV_PRODUCT_ROOT", root.path().toLocal8Bit());
        simulator.start();
        tovdemo::installDemoProfile(root.path(), simulator.port());
        account.setName("bench");
        account.setDeveloperId("demo-developer");
        account.setAffiliateId("demo-affiliate");
        server = findServer(getServerList(), affiliateApiHost());
    }
};

Setup& setup()
{
    static Setup s;
    return s;
}

size_t collect(char* data, size_t size, size_t count, void* into)
{
    static_cast<std::string*>(into)->append(data, size * count);
    return size * count;
}

void Baseline_CurlGet(benchmark::State& state)
{
    Setup& s = setup();
    CTovAffiliateSearchService service(s.server, &s.account);
    const std::string url = s.simulator.baseUrl() + service.requestObject(1).toStdString();
    for (auto _ : state) {
        CURL* curl = curl_easy_init();
        std::string body;
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &collect);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
        curl_easy_perform(curl);
        curl_easy_cleanup(curl);
        benchmark::DoNotOptimize(body.size());
    }
}

void Search_WorkerRun(benchmark::State& state)
{
    Setup& s = setup();
    CTovAffiliateSearchService service(s.server, &s.account);
    CTovAffiliateSearchService::CTovAffLoadProductThread worker;
    worker.m_pOwner = &service;
    for (auto _ : state) {
        worker.Run(); // on this thread: the work itself, without the dialog's wait
        if (service.getState() != CTovAffiliateSearchService::StateSuccess || service.getProducts().size() != 30)
            state.SkipWithError("the search did not succeed");
        for (ProductItem* item : service.getProducts())
            ProductItem::release(item);
        service.getProducts().clear();
    }
}

// The web access alone, to tell its share from the answer reading's.
void WebAccess_Request(benchmark::State& state)
{
    Setup& s = setup();
    CTovAffiliateSearchService service(s.server, &s.account);
    const QString object = service.requestObject(1);
    for (auto _ : state) {
        CTovAffWebAccess web;
        if (!web.request("127.0.0.1", quint16(s.simulator.port()), object, 0, QString(), nullptr))
            state.SkipWithError("the request failed");
        benchmark::DoNotOptimize(web.getResponse().size());
    }
}

// Wall time: the client waits for the simulator, which runs on its own threads.
BENCHMARK(Baseline_CurlGet)->Arg(30)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(WebAccess_Request)->Arg(30)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(Search_WorkerRun)->Arg(30)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CTovAffModule::releaseAll();
    return 0;
}
