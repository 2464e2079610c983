#pragma once
// A loopback HTTP server that stands in for the shopping service's REST interface:
// item and genre search from a generated catalogue, the pictures and pages its answers
// link to, request counting for tests, and misbehaviour on request.
//
//   sim::Simulator simulator;            // port 0: any free port
//   simulator.start();
//   simulator.apiUrl();                  // "http://127.0.0.1:<port>/services/rest"
//   simulator.addFault(sim::Fault::stall(100));
//
// Control endpoints for the program (not counted as requests):
//   /_sim/fault?kind=K&count=N&scope=api|images|any&ms=M&code=C&bytes=B
//   /_sim/clear    /_sim/stats    /_sim/ids?developer=D&affiliate=A
#include "sim/Catalogue.h"
#include "sim/Fault.h"

#include <memory>
#include <string>
#include <vector>

namespace sim {

struct SimulatorOptions {
    int port = 0;                             // 0 = any free port
    std::string apiPath = "/services/rest";   // path of the search endpoint
    // Scheme, host and port of the URLs in answers; empty = the simulator's own
    // address. Two simulators with the same base answer byte for byte alike.
    std::string publicBase;
    bool prettyPrint = true;                  // false writes answers on one line
    std::vector<std::string> developerIds{"demo-developer"};
    std::vector<std::string> affiliateIds{"demo-affiliate"};
    // The catalogue is made on a thread of its own from the start on (a test's first
    // request seldom waits for it); with this, by the first request that needs it, so that
    // a program starting up (the demo's window) keeps the processor to itself.
    bool catalogueOnFirstRequest = false;
};

class Simulator {
public:
    explicit Simulator(SimulatorOptions options = {});
    // Stops the server, releasing stalled connections.
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // Binds 127.0.0.1 and serves on a background thread; false when the port is taken.
    bool start();
    // Returns once every connection is closed; stalled answers are abandoned.
    void stop();
    bool isRunning() const;

    int port() const;                 // 0 when not running
    std::string baseUrl() const;      // "http://127.0.0.1:<port>"
    std::string apiUrl() const;       // baseUrl() + apiPath
    const std::string& apiPath() const;

    // Identifiers may be added while the server runs.
    void addDeveloperId(const std::string& id);
    void addAffiliateId(const std::string& id);

    // Faults are taken in the order added; each request takes the first fault whose
    // scope it falls in.
    void addFault(const Fault& fault);
    // Removes every fault and releases the connections that stall.
    void clearFaults();
    int pendingFaults() const;

    // Requests received (control endpoints excepted), in all and per decoded path.
    long long requestCount() const;
    long long requestCount(const std::string& path) const;
    // Target (path and query, as sent) of the last request; of every request in order.
    std::string lastTarget() const;
    std::vector<std::string> targets() const;
    void resetCounters();

    const Catalogue& catalogue() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace sim
