#include "sim/Simulator.h"

#include "sim/QueryString.h"
#include "sim/Responder.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace sim {

namespace {

const char* const kHost = "127.0.0.1";

// Every connection is served on a thread of its own: a slow or stalled client (or a
// stalled answer) holds only its own thread, so any number of slow picture clients
// leave the others answered at once. Finished threads are joined as new ones start;
// shutdown joins the rest (stop() has released the stalled answers by then).
class ThreadPerConnection : public httplib::TaskQueue {
public:
    ~ThreadPerConnection() override { shutdown(); }

    void enqueue(std::function<void()> fn) override
    {
        std::lock_guard lock(m_mutex);
        joinFinished();
        auto done = std::make_shared<std::atomic<bool>>(false);
        m_threads.push_back({std::thread([fn = std::move(fn), done] {
                                 fn();
                                 done->store(true);
                             }),
                             done});
    }

    void shutdown() override
    {
        std::vector<Connection> all;
        {
            std::lock_guard lock(m_mutex);
            all.swap(m_threads);
        }
        for (Connection& c : all)
            c.thread.join();
    }

private:
    struct Connection {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    void joinFinished()
    {
        for (auto it = m_threads.begin(); it != m_threads.end();) {
            if (it->done->load()) {
                it->thread.join();
                it = m_threads.erase(it);
            } else {
                ++it;
            }
        }
    }

    std::mutex m_mutex;
    std::vector<Connection> m_threads;
};

bool inScope(Fault::Scope scope, const Responder& responder, const QString& path)
{
    switch (scope) {
    case Fault::Scope::Api:
        return responder.isApi(path);
    case Fault::Scope::Images:
        return Responder::isImage(path);
    case Fault::Scope::Any:
        break;
    }
    return true;
}

} // namespace

struct Simulator::Impl {
    // The catalogue is made on a thread of its own from here on (or by the first request
    // that needs it), so that a program that starts the simulator does not wait for it.
    explicit Impl(SimulatorOptions o)
        : options(std::move(o)),
          catalogueMade(std::async(options.catalogueOnFirstRequest ? std::launch::deferred : std::launch::async,
                                   [] { return std::make_shared<const Catalogue>(); })
                            .share())
    {
        for (const std::string& id : options.developerIds)
            ids.developers.insert(QString::fromStdString(id));
        for (const std::string& id : options.affiliateIds)
            ids.affiliates.insert(QString::fromStdString(id));
    }

    void handle(const httplib::Request& req, httplib::Response& res);
    void control(const QString& path, const QueryString& query, httplib::Response& res);
    std::optional<Fault> takeFault(const Responder& answers, const QString& path);
    const Catalogue& catalogue() const { return *catalogueMade.get(); }
    // The responder over the catalogue, made on the first request (after start).
    const Responder& answers();
    void sendPart(const Reply& reply, const Fault& fault, uint64_t generation, httplib::Response& res);
    void addFault(const Fault& fault);
    void clearFaults();

    const SimulatorOptions options;
    const std::shared_future<std::shared_ptr<const Catalogue>> catalogueMade;

    // Everything below the mutex is shared with the server's worker threads.
    mutable std::mutex mutex;
    std::condition_variable wake;   // stop or clearFaults: ends delays and stalls
    bool stopping = false;
    uint64_t releaseGeneration = 0;
    Identifiers ids;
    std::deque<Fault> faults;
    long long total = 0;
    std::map<std::string, long long> perPath;
    std::vector<std::string> targetLog;

    // The responder and what start gives it; made by the first request, dropped by stop
    // once no request runs.
    std::mutex responderMutex;
    std::unique_ptr<Responder> responder;
    QString responderBase;
    QString responderApiPath;

    // Owned by the thread that calls start and stop.
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;
};

const Responder& Simulator::Impl::answers()
{
    std::lock_guard lock(responderMutex);
    if (!responder)
        responder = std::make_unique<Responder>(catalogue(), responderBase, responderApiPath, options.prettyPrint);
    return *responder;
}

std::optional<Fault> Simulator::Impl::takeFault(const Responder& answers, const QString& path)
{
    for (auto it = faults.begin(); it != faults.end(); ++it) {
        if (!inScope(it->scope, answers, path))
            continue;
        const Fault fault = *it;
        if (it->count > 0 && --it->count == 0)
            faults.erase(it);
        return fault;
    }
    return std::nullopt;
}

void Simulator::Impl::handle(const httplib::Request& req, httplib::Response& res)
{
    const QString path = QString::fromStdString(req.path);
    const QueryString query = QueryString::fromTarget(req.target);
    if (path.startsWith(QLatin1String("/_sim/"))) {
        control(path, query, res);
        return;
    }

    const Responder& answers = this->answers();
    std::optional<Fault> fault;
    Identifiers known;
    uint64_t generation = 0;
    {
        std::lock_guard lock(mutex);
        ++total;
        ++perPath[req.path];
        targetLog.push_back(req.target);
        known = ids;
        fault = takeFault(answers, path);
        generation = releaseGeneration;
    }

    if (fault && fault->kind == Fault::Kind::Delay) {
        std::unique_lock lock(mutex);
        wake.wait_for(lock, std::chrono::milliseconds(fault->delayMs), [this] { return stopping; });
    }

    long long oversize = 0;
    if (fault && fault->kind == Fault::Kind::Oversized)
        oversize = fault->bytes > 0 ? fault->bytes : Fault::kDefaultOversize;
    std::optional<ServiceStatus> serviceStatus;
    if (fault && fault->kind == Fault::Kind::ServiceStatus)
        serviceStatus = ServiceStatus{fault->serviceStatus, fault->message};
    Reply reply = answers.respond(path, query, known, oversize, serviceStatus ? &*serviceStatus : nullptr);

    if (fault) {
        switch (fault->kind) {
        case Fault::Kind::HttpStatus:
            reply = Responder::statusPage(fault->httpStatus);
            break;
        case Fault::Kind::EmptyBody:
            reply.status = 200;
            reply.body.clear();
            break;
        case Fault::Kind::Truncated:
            reply.body = truncateBody(reply.body, reply.isXml());
            break;
        case Fault::Kind::Malformed:
            reply.body = malformBody(reply.body, reply.isXml());
            break;
        case Fault::Kind::Redirect:
            reply = Responder::statusPage(fault->httpStatus);
            reply.location = fault->location.toUtf8();
            break;
        case Fault::Kind::Stall:
        case Fault::Kind::CloseEarly:
            sendPart(reply, *fault, generation, res);
            return;
        case Fault::Kind::Oversized:
            // A picture asked to be of a size is padded behind its end to that size.
            if (!reply.isAnswer() && reply.status == 200 && fault->bytes > reply.body.size())
                reply.body.append(QByteArray(qsizetype(fault->bytes - reply.body.size()), '\0'));
            break;
        case Fault::Kind::ServiceStatus: // answered so above
        case Fault::Kind::Delay:
            break;
        }
    }

    res.status = reply.status;
    if (!reply.location.isEmpty())
        res.set_header("Location", reply.location.toStdString());
    res.set_content(reply.body.toStdString(), reply.contentType.toStdString());
}

void Simulator::Impl::sendPart(const Reply& reply, const Fault& fault, uint64_t generation,
                               httplib::Response& res)
{
    // The headers announce the whole body; only its first part is ever written.
    auto body = std::make_shared<const std::string>(reply.body.toStdString());
    const size_t part = fault.bytes < 0 ? body->size() / 2 : std::min(size_t(fault.bytes), body->size());
    const bool stall = fault.kind == Fault::Kind::Stall;
    res.status = reply.status;
    res.set_content_provider(
        body->size(), reply.contentType.toStdString(),
        [this, body, part, stall, generation](size_t offset, size_t, httplib::DataSink& sink) {
            if (offset < part)
                return sink.write(body->data() + offset, part - offset);
            if (stall) {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return stopping || releaseGeneration != generation; });
            }
            return false;  // drops the connection
        });
}

void Simulator::Impl::control(const QString& path, const QueryString& query, httplib::Response& res)
{
    auto answer = [&res](int status, const QString& text) {
        res.status = status;
        res.set_content((text + u'\n').toStdString(), "text/plain;charset=UTF-8");
    };
    if (path == QLatin1String("/_sim/fault")) {
        QString error;
        const std::optional<Fault> fault = Fault::fromQuery(query, &error);
        if (!fault)
            return answer(400, error);
        addFault(*fault);
        return answer(200, QStringLiteral("ok"));
    }
    if (path == QLatin1String("/_sim/clear")) {
        clearFaults();
        return answer(200, QStringLiteral("ok"));
    }
    if (path == QLatin1String("/_sim/ids")) {
        std::lock_guard lock(mutex);
        for (const QueryString::Param& p : query.params()) {
            if (p.key == QLatin1String("developer"))
                ids.developers.insert(p.value);
            else if (p.key == QLatin1String("affiliate"))
                ids.affiliates.insert(p.value);
        }
        return answer(200, QStringLiteral("ok"));
    }
    if (path == QLatin1String("/_sim/stats")) {
        std::lock_guard lock(mutex);
        return answer(200, QStringLiteral("requests=%1\nfaults=%2\nlast=%3")
                               .arg(total)
                               .arg(faults.size())
                               .arg(QString::fromStdString(targetLog.empty() ? std::string() : targetLog.back())));
    }
    answer(404, QStringLiteral("unknown control endpoint"));
}

void Simulator::Impl::addFault(const Fault& fault)
{
    std::lock_guard lock(mutex);
    faults.push_back(fault);
}

void Simulator::Impl::clearFaults()
{
    {
        std::lock_guard lock(mutex);
        faults.clear();
        ++releaseGeneration;
    }
    wake.notify_all();
}

Simulator::Simulator(SimulatorOptions options) : d(std::make_unique<Impl>(std::move(options))) {}

Simulator::~Simulator()
{
    stop();
}

bool Simulator::start()
{
    if (d->server)
        return true;
    auto server = std::make_unique<httplib::Server>();
    server->new_task_queue = [] { return new ThreadPerConnection; };
    // One request per connection: an idle kept-alive connection would hold up stop()
    // until its keep-alive wait ran out. The short waits bound how long a client that
    // connects and sends nothing (or half a request) can do the same.
    server->set_keep_alive_max_count(1);
    server->set_keep_alive_timeout(1);
    server->set_read_timeout(2);
    // The library's default also sets SO_REUSEPORT, which would let a second server bind
    // a port in use and take half of its connections.
    server->set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    server->Get(".*", [impl = d.get()](const httplib::Request& req, httplib::Response& res) { impl->handle(req, res); });

    int port = d->options.port;
    if (port == 0)
        port = server->bind_to_any_port(kHost);
    else if (!server->bind_to_port(kHost, port))
        port = -1;
    if (port <= 0)
        return false;

    d->port = port;
    const std::string base = d->options.publicBase.empty() ? baseUrl() : d->options.publicBase;
    {
        std::lock_guard lock(d->responderMutex);
        d->responderBase = QString::fromStdString(base);
        d->responderApiPath = QString::fromStdString(d->options.apiPath);
    }
    {
        std::lock_guard lock(d->mutex);
        d->stopping = false;
    }
    d->server = std::move(server);
    auto ended = std::make_shared<std::atomic<bool>>(false);
    d->thread = std::thread([server = d->server.get(), ended] {
        server->listen_after_bind();
        *ended = true;
    });
    // stop() is a no-op on a server that has not entered its loop yet, so wait for it.
    while (!d->server->is_running() && !*ended)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (*ended) {  // the loop gave up at once; nothing is served
        stop();
        return false;
    }
    return true;
}

void Simulator::stop()
{
    if (!d->server)
        return;
    {
        std::lock_guard lock(d->mutex);
        d->stopping = true;
        ++d->releaseGeneration;
    }
    d->wake.notify_all();
    d->server->stop();
    d->thread.join();
    d->server.reset();
    {
        std::lock_guard lock(d->responderMutex);
        d->responder.reset();
    }
    d->port = 0;
}

bool Simulator::isRunning() const
{
    return d->server != nullptr;
}

int Simulator::port() const
{
    return d->port;
}

std::string Simulator::baseUrl() const
{
    return d->port ? "http://" + std::string(kHost) + ':' + std::to_string(d->port) : std::string();
}

std::string Simulator::apiUrl() const
{
    return d->port ? baseUrl() + d->options.apiPath : std::string();
}

const std::string& Simulator::apiPath() const
{
    return d->options.apiPath;
}

void Simulator::addDeveloperId(const std::string& id)
{
    std::lock_guard lock(d->mutex);
    d->ids.developers.insert(QString::fromStdString(id));
}

void Simulator::addAffiliateId(const std::string& id)
{
    std::lock_guard lock(d->mutex);
    d->ids.affiliates.insert(QString::fromStdString(id));
}

void Simulator::addFault(const Fault& fault)
{
    d->addFault(fault);
}

void Simulator::clearFaults()
{
    d->clearFaults();
}

int Simulator::pendingFaults() const
{
    std::lock_guard lock(d->mutex);
    return int(d->faults.size());
}

long long Simulator::requestCount() const
{
    std::lock_guard lock(d->mutex);
    return d->total;
}

long long Simulator::requestCount(const std::string& path) const
{
    std::lock_guard lock(d->mutex);
    const auto it = d->perPath.find(path);
    return it == d->perPath.end() ? 0 : it->second;
}

std::string Simulator::lastTarget() const
{
    std::lock_guard lock(d->mutex);
    return d->targetLog.empty() ? std::string() : d->targetLog.back();
}

std::vector<std::string> Simulator::targets() const
{
    std::lock_guard lock(d->mutex);
    return d->targetLog;
}

void Simulator::resetCounters()
{
    std::lock_guard lock(d->mutex);
    d->total = 0;
    d->perPath.clear();
    d->targetLog.clear();
}

const Catalogue& Simulator::catalogue() const
{
    return d->catalogue();
}

} // namespace sim
