// The search worker's whole work for one 30-item page (request, answer parsing,
// products) against a bare libcurl GET of the same URL from the same server.
//
// Each case runs against two sources (the benchmark's argument):
// 0 - a small server that replays, byte for byte, the answer the simulator gave once for
//     that URL: the fetch then costs only the transfer, so the reading's share shows in
//     full;
// 1 - the simulator itself, which builds every answer afresh, as the service would.
// Measured is the worker's Run on the benchmark's thread: no progress dialog, no
// timers, no thread start.
#include "PairedTiming.h"
#include "AffiliateApiHost.h"
#include "AffiliateServer.h"
#include "CTovAffModule.h"
#include "CRegistryBase.h"
#include "CTovAffiliateRakutenCondition.h"
#include "CTovAffiliateRakutenUser.h"
#include "CTqmCommon.h"
#include "CTovAffiliateSearchService.h"
#include "CTovAffWebAccess.h"
#include "DOM.h"
#include "Document.h"
#include "DemoProfile.h"
#include "ProductItem.h"
#include "sim/Simulator.h"
#include "BareSaxPass.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

namespace {

// Answers every connection with the same bytes, one connection at a time.
class FixedAnswerServer {
public:
    FixedAnswerServer()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) != 0
            || ::listen(m_socket, 16) != 0 || ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
    }
    ~FixedAnswerServer()
    {
        m_stop = true;
        ::shutdown(m_socket, SHUT_RDWR);
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_socket);
    }
    int port() const { return m_port; }

    // Starts serving reply (a whole HTTP response).
    void serve(std::string reply)
    {
        m_reply = std::move(reply);
        m_thread = std::thread([this] {
            while (!m_stop) {
                const int client = ::accept(m_socket, nullptr, nullptr);
                if (client < 0)
                    continue;
                readRequest(client);
                for (size_t sent = 0; sent < m_reply.size();) {
                    const ssize_t n = ::send(client, m_reply.data() + sent, m_reply.size() - sent, MSG_NOSIGNAL);
                    if (n <= 0)
                        break;
                    sent += size_t(n);
                }
                ::close(client);
            }
        });
    }

    // The raw response of a server to a GET of target, with the connection closed after it.
    static std::string fetchRaw(int port, const std::string& target)
    {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(uint16_t(port));
        std::string response;
        if (::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            const std::string request =
                "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
            ::send(s, request.data(), request.size(), MSG_NOSIGNAL);
            char buffer[16384];
            for (ssize_t n; (n = ::recv(s, buffer, sizeof buffer, 0)) > 0;)
                response.append(buffer, size_t(n));
        }
        ::close(s);
        return response;
    }

private:
    static void readRequest(int client)
    {
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0)
                return;
            request.append(buffer, size_t(n));
        }
    }

    int m_socket = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::string m_reply;
    std::thread m_thread;
};

struct Setup {
    QTemporaryDir root;
    sim::Simulator simulator;
    FixedAnswerServer fixed;
    CTovAffiliateRakutenUser account;
    AffiliateServer* server = nullptr; // the fixed server
    AffiliateServer simulated;         // the same record, pointing at the simulator
    std::string url;                   // of the 30-item page, on the fixed server
    std::string simulatorUrl;          // the same page from the simulator

    Setup()
    {
        qputenv("TOV_PRODUCT_ROOT", root.path().toLocal8Bit());
        simulator.start();
        // The module's server list points at the fixed server, which answers with the
        // simulator's answer to the page's request.
        tovdemo::installDemoProfile(root.path(), fixed.port());
        // The service searches only within a keyword, a genre or a shop: the stored
        // condition names a genre of many pages.
        CRegistryBase(CTqmCommon::getHKCUTovpageOptions(), 1, 1).SetValueString(RAKUTEN_CONDITION_GENRE, "100400");
        account.setName("bench");
        account.setDeveloperId("demo-developer");
        account.setAffiliateId("demo-affiliate");
        server = findServer(getServerList(), affiliateApiHost());
        CTovAffiliateSearchService service(server, &account);
        const std::string target = service.requestObject(1).toStdString();
        fixed.serve(FixedAnswerServer::fetchRaw(simulator.port(), target));
        url = "http://127.0.0.1:" + std::to_string(fixed.port()) + target;
        simulated = *server;
        simulated.port = QString::number(simulator.port());
        simulatorUrl = "http://127.0.0.1:" + std::to_string(simulator.port()) + target;
    }

    bool fromSimulator(const benchmark::State& state) const { return state.range(0) == 1; }
    const std::string& urlFor(const benchmark::State& state) const { return fromSimulator(state) ? simulatorUrl : url; }
    AffiliateServer* serverFor(const benchmark::State& state) { return fromSimulator(state) ? &simulated : server; }
    int portFor(const benchmark::State& state) const { return fromSimulator(state) ? simulator.port() : fixed.port(); }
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

// A bare libcurl GET: a handle made and cleaned up each time, the body collected.
std::string bareGet(const std::string& url)
{
    CURL* curl = curl_easy_init();
    std::string body;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    return body;
}

void Baseline_CurlGet(benchmark::State& state)
{
    Setup& s = setup();
    for (auto _ : state)
        benchmark::DoNotOptimize(bareGet(s.urlFor(state)).size());
}

// What any reader of the answer must do at least: the same GET, then libxml2's SAX pass
// over the body with every event ignored.
void Reference_GetAndSaxPass(benchmark::State& state)
{
    Setup& s = setup();
    for (auto _ : state) {
        const std::string body = bareGet(s.urlFor(state));
        if (!tovbench::bareSaxPass(body.data(), int(body.size())))
            state.SkipWithError("the answer is not well formed");
    }
}

// What a worker that reads the answer through a scratch document must do at least: the
// same GET, then the document built and deleted, with nothing taken out of it.
void Reference_GetAndDocument(benchmark::State& state)
{
    Setup& s = setup();
    for (auto _ : state) {
        const std::string body = bareGet(s.urlFor(state));
        Document* document = DOM::getDOM()->createDocument(QStringLiteral("Root"));
        document->enableRecord(false);
        if (document->createNodesFromUtf8(QByteArray::fromRawData(body.data(), qsizetype(body.size()))) <= 0)
            state.SkipWithError("the answer did not read");
        DOM::getDOM()->deleteDocument(document);
    }
}

// After a worker's run: the search must have given the page's 30 products. They belong
// to the page from here on, so letting them go is not the worker's work: callers keep it
// out of the timing.
void checkAndRelease(benchmark::State& state, CTovAffiliateSearchService& service)
{
    if (service.getState() != CTovAffiliateSearchService::StateSuccess || service.getProducts().size() != 30)
        state.SkipWithError("the search did not succeed");
    for (ProductItem* item : service.getProducts())
        ProductItem::release(item);
    service.getProducts().clear();
}

void Search_WorkerRun(benchmark::State& state)
{
    Setup& s = setup();
    CTovAffiliateSearchService service(s.serverFor(state), &s.account);
    const auto worker = makeWorker<CTovAffiliateSearchService::CTovAffLoadProductThread>();
    worker->m_pOwner = &service;
    for (auto _ : state) {
        worker->Run(); // on this thread: the work itself, without the dialog's wait
        state.PauseTiming();
        checkAndRelease(state, service);
        state.ResumeTiming();
    }
}

// The goal's own measure: the work and a bare GET taken in turn, each timed, in
// alternating order. The simulator's time for an answer drifts by a fifth over a run;
// pairs taken moments apart see the same drift, so their ratio holds still where a ratio
// of two separately measured medians does not. The case's time is the work's; after
// each pass, done() runs untimed.
template <typename Work, typename Done>
void pairedAgainstGet(benchmark::State& state, Work work, Done done)
{
    const Setup& s = setup();
    pairedAgainstBaseline(state, work, [&] { benchmark::DoNotOptimize(bareGet(s.urlFor(state)).size()); }, done);
}

void Paired_WorkerAgainstGet(benchmark::State& state)
{
    Setup& s = setup();
    CTovAffiliateSearchService service(s.serverFor(state), &s.account);
    const auto worker = makeWorker<CTovAffiliateSearchService::CTovAffLoadProductThread>();
    worker->m_pOwner = &service;
    pairedAgainstGet(state, [&] { worker->Run(); }, [&] { checkAndRelease(state, service); });
}

// The floor of any reader of the answer, measured the same way.
void Paired_GetAndSaxPassAgainstGet(benchmark::State& state)
{
    const Setup& s = setup();
    bool read = true;
    pairedAgainstGet(state, [&] {
        const std::string body = bareGet(s.urlFor(state));
        read = tovbench::bareSaxPass(body.data(), int(body.size()));
    }, [&] {
        if (!read)
            state.SkipWithError("the answer is not well formed");
    });
}

// The web access alone, to tell its share from the answer reading's.
void WebAccess_Request(benchmark::State& state)
{
    Setup& s = setup();
    CTovAffiliateSearchService service(s.serverFor(state), &s.account);
    const QString object = service.requestObject(1);
    for (auto _ : state) {
        CTovAffWebAccess web;
        if (!web.request("127.0.0.1", quint16(s.portFor(state)), object, 0, QString(), nullptr))
            state.SkipWithError("the request failed");
        benchmark::DoNotOptimize(web.getResponse().size());
    }
}

// Wall time: the client waits for the simulator, which runs on its own threads.
BENCHMARK(Baseline_CurlGet)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(Reference_GetAndSaxPass)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(Reference_GetAndDocument)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(Paired_WorkerAgainstGet)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(Paired_GetAndSaxPassAgainstGet)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(WebAccess_Request)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(Search_WorkerRun)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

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
