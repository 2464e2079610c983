#pragma once
// Misbehaviour the simulator can be told to show, for the reliability tests of the
// module's HTTP and XML handling. A fault hits the next `count` requests of its scope
// (0 = every request until the faults are cleared).
#include "sim/QueryString.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace sim {

struct Fault {
    enum class Kind {
        Delay,        // wait delayMs, then answer normally
        Stall,        // send the headers and `bytes` of the body, then nothing more
        CloseEarly,   // send the headers and `bytes` of the body, then drop the connection
        HttpStatus,   // answer with httpStatus (404, 500, ...) and a short HTML body
        EmptyBody,    // status 200 with an empty body
        Truncated,    // a complete response whose body is cut in the middle of an element
        Malformed,    // a body with bad nesting and garbage bytes
        Oversized,    // a well-formed answer of at least `bytes` (items repeated), or a huge
                      // picture (padded behind its end to `bytes` when they are given)
        Redirect,     // answer httpStatus (302 unless set) with a short HTML body, Location: location
        ServiceStatus, // the search endpoint's header-only answer with Status serviceStatus and
                       // StatusMsg message (the service's ServerError, Maintenance, AccessForbidden)
    };
    enum class Scope {
        Api,          // the search endpoint
        Images,       // /img/...
        Any,          // every request except the control endpoints
    };

    Kind kind = Kind::Delay;
    Scope scope = Scope::Api;
    int count = 1;
    int delayMs = 0;
    int httpStatus = 500;
    // Stall and CloseEarly: body bytes sent first (-1 = half the body). Oversized:
    // the smallest answer size (-1 = 8 MiB).
    long long bytes = -1;
    // Redirect: the Location header, as sent (relative or absolute, any scheme).
    QString location;
    // ServiceStatus: the answer's Status and StatusMsg (may be empty).
    QString serviceStatus;
    QString message;

    static Fault delay(int ms) { return make(Kind::Delay).withDelay(ms); }
    static Fault stall(long long bytesFirst = -1) { return make(Kind::Stall).withBytes(bytesFirst); }
    static Fault closeEarly(long long bytesFirst = -1) { return make(Kind::CloseEarly).withBytes(bytesFirst); }
    static Fault status(int code) { Fault f = make(Kind::HttpStatus); f.httpStatus = code; return f; }
    static Fault emptyBody() { return make(Kind::EmptyBody); }
    static Fault truncated() { return make(Kind::Truncated); }
    static Fault malformed() { return make(Kind::Malformed); }
    static Fault oversized(long long minBytes = -1) { return make(Kind::Oversized).withBytes(minBytes); }
    static Fault redirect(const QString& to, int code = 302)
    {
        Fault f = make(Kind::Redirect);
        f.httpStatus = code;
        f.location = to;
        return f;
    }

    static Fault service(const QString& statusText, const QString& statusMessage = {})
    {
        Fault f = make(Kind::ServiceStatus);
        f.serviceStatus = statusText;
        f.message = statusMessage;
        return f;
    }

    Fault times(int n) const { Fault f = *this; f.count = n; return f; }
    Fault always() const { return times(0); }
    Fault on(Scope s) const { Fault f = *this; f.scope = s; return f; }

    // Reads the control endpoint's parameters: kind (delay, stall, close, status, empty,
    // truncated, malformed, oversized, redirect, service), count, scope (api, images,
    // any), ms, code, bytes, to (the redirect's location), status and msg (the service
    // status's Status and StatusMsg).
    static std::optional<Fault> fromQuery(const QueryString& query, QString* error);

    static constexpr long long kDefaultOversize = 8ll << 20;

private:
    static Fault make(Kind k) { Fault f; f.kind = k; return f; }
    Fault withDelay(int ms) const { Fault f = *this; f.delayMs = ms; return f; }
    Fault withBytes(long long b) const { Fault f = *this; f.bytes = b; return f; }
};

// Cuts a body short. XML is cut inside an element's tag past its middle, so the result
// is not well-formed; other bodies are cut in half.
QByteArray truncateBody(const QByteArray& body, bool xml);
// Spoils a body. XML gets crossed closing tags and bytes that are not UTF-8 after its
// first element; pictures keep their signature and lose the rest to garbage.
QByteArray malformBody(const QByteArray& body, bool xml);

} // namespace sim
