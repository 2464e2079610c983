/*
 * Parses a control request's parameters into a Fault and provides the two body spoilers used for
 * the Truncated and Malformed kinds. fromQuery checks the kind, then the scope, then the numeric
 * parameters, then the rules of the chosen kind. At the first problem it writes a message through
 * error and returns nothing, so error must point to a real string. Absent parameters keep the
 * defaults of Fault's members.
 */
#include "sim/Fault.h"

#include "sim/ItemQuery.h"

#include <functional>

namespace sim {

std::optional<Fault> Fault::fromQuery(const QueryString& query, QString* error)
{
    const QString kind = query.value(QStringLiteral("kind"));
    const QString scope = query.value(QStringLiteral("scope"));
    static const std::pair<const char*, Kind> kinds[] = {
        {"delay", Kind::Delay},         {"stall", Kind::Stall},         {"close", Kind::CloseEarly},
        {"status", Kind::HttpStatus},   {"empty", Kind::EmptyBody},     {"truncated", Kind::Truncated},
        {"malformed", Kind::Malformed}, {"oversized", Kind::Oversized}, {"redirect", Kind::Redirect},
        {"service", Kind::ServiceStatus},
    };
    Fault f;
    bool known = false;
    // Kind names are distinct, so at most one entry matches; an absent kind reads as empty and
    // matches none.
    for (const auto& [name, k] : kinds)
        if (kind == QLatin1String(name)) {
            f.kind = k;
            known = true;
        }
    if (!known) {
        *error = QStringLiteral("unknown kind; use delay, stall, close, status, empty, truncated, malformed, oversized, "
                                "redirect or service");
        return std::nullopt;
    }

    // A missing scope means the search endpoint.
    if (scope.isEmpty() || scope == QLatin1String("api"))
        f.scope = Scope::Api;
    else if (scope == QLatin1String("images"))
        f.scope = Scope::Images;
    else if (scope == QLatin1String("any"))
        f.scope = Scope::Any;
    else {
        *error = QStringLiteral("unknown scope; use api, images or any");
        return std::nullopt;
    }

    struct Number {
        QString text;
        qint64 max;
        const char* name;
        std::function<void(qint64)> store;
    };
    // Each entry pairs a parameter with its upper bound and a setter that writes into f by
    // reference. Empty parameters are skipped, so count stays 1, code 500 and bytes -1 unless
    // given.
    const Number numbers[] = {
        {query.value(QStringLiteral("count")), 1000000, "count", [&](qint64 v) { f.count = int(v); }},
        {query.value(QStringLiteral("ms")), 600000, "ms", [&](qint64 v) { f.delayMs = int(v); }},
        {query.value(QStringLiteral("code")), 599, "code", [&](qint64 v) { f.httpStatus = int(v); }},
        {query.value(QStringLiteral("bytes")), 1ll << 31, "bytes", [&](qint64 v) { f.bytes = v; }},
    };
    for (const Number& n : numbers) {
        if (n.text.isEmpty())
            continue;
        // A value that parseNumber rejects against its bound stops the parse, and the message
        // names the parameter.
        const std::optional<qint64> v = parseNumber(n.text, n.max);
        if (!v) {
            *error = QStringLiteral("bad number for %1").arg(QLatin1String(n.name));
            return std::nullopt;
        }
        n.store(*v);
    }
    // Status faults accept codes 400 to 599, the top coming from the code bound; a status fault
    // given without a code keeps 500.
    if (f.kind == Kind::HttpStatus && f.httpStatus < 400) {
        *error = QStringLiteral("code must be 400 or more");
        return std::nullopt;
    }
    if (f.kind == Kind::Redirect) {
        // The query, not httpStatus, tells whether a code was given, because the member default of
        // 500 would otherwise fail the range check below; a missing code becomes 302.
        if (query.value(QStringLiteral("code")).isEmpty())
            f.httpStatus = 302;
        f.location = query.value(QStringLiteral("to"));
        if (f.httpStatus < 300 || f.httpStatus > 399 || f.location.isEmpty()) {
            *error = QStringLiteral("a redirect needs a code from 300 to 399 and a location (to)");
            return std::nullopt;
        }
    }
    // msg may be empty; only status is required.
    if (f.kind == Kind::ServiceStatus) {
        f.serviceStatus = query.value(QStringLiteral("status"));
        f.message = query.value(QStringLiteral("msg"));
        if (f.serviceStatus.isEmpty()) {
            *error = QStringLiteral("a service status needs its Status (status)");
            return std::nullopt;
        }
    }
    return f;
}

QByteArray truncateBody(const QByteArray& body, bool xml)
{
    // An empty body gives an empty result.
    const qsizetype middle = body.size() / 2;
    if (xml) {
        // Three characters into a tag: "<it" of <itemName>, for instance.
        const qsizetype tag = body.indexOf('<', middle);
        if (tag >= 0)
            return body.left(tag + 3);
    }
    return body.left(middle);
}

QByteArray malformBody(const QByteArray& body, bool xml)
{
    static const char garbage[] = {char(0xFF), char(0xFE), char(0x00), char(0x1B), char(0xC3), char(0x28)};
    const QByteArray junk(garbage, sizeof garbage);
    // Non-XML bodies keep their first 8 bytes, then get the junk repeated about as many times as
    // fits in the rest, at least once: 1000 bytes give 8 + 165*6 = 998.
    if (!xml)
        return body.left(8) + junk.repeated(qMax<qsizetype>(1, (body.size() - 8) / junk.size()));
    // Behind the declaration and the root's start tag: crossed closing tags, then junk.
    qsizetype at = body.indexOf("<Response");
    // Without <Response, or without a '>' after it (indexOf gives -1, plus 1 is 0), the insertion
    // goes at the very start; the whole original body follows the inserted text.
    at = at < 0 ? 0 : body.indexOf('>', at) + 1;
    return body.left(at) + "\n  <Broken><Nested>text</Broken></Nested>" + junk + body.mid(at);
}

} // namespace sim
