#pragma once
// Turns one request into one reply: the search endpoint, the pictures, and the small
// product, shop and affiliate pages the answers link to. Holds no mutable state, so
// the server's threads share one responder.
#include "sim/AnswerWriter.h"
#include "sim/Catalogue.h"
#include "sim/QueryString.h"
#include "sim/SiteLinks.h"

#include <QByteArray>
#include <QSet>
#include <QString>

namespace sim {

struct Reply {
    int status = 200;
    QByteArray contentType;
    QByteArray body;
    QByteArray location;  // set for redirects

    bool isXml() const { return contentType.startsWith("text/xml"); }
    // A search answer in either form (XML, JSON, or JSON wrapped in a callback).
    bool isAnswer() const
    {
        return isXml() || contentType.startsWith("application/json") || contentType.startsWith("text/javascript");
    }
};

// The developer and affiliate IDs the service accepts.
struct Identifiers {
    QSet<QString> developers;
    QSet<QString> affiliates;
};

// A status of the service's own to answer with in place of the search's answer.
struct ServiceStatus {
    QString status;   // ServerError, Maintenance, AccessForbidden ...
    QString message;  // the answer's StatusMsg, may be empty
};

class Responder {
public:
    // base: "http://host:port"; apiPath: the search endpoint's path ("/services/rest").
    // The same search answers in JSON at jsonPath(apiPath) ("/services/json"), and as a
    // script calling the function that the parameter callback names (JSONP), so that a
    // page of any origin can ask from a visitor's browser.
    Responder(const Catalogue& catalogue, const QString& base, const QString& apiPath, bool pretty);
    Responder(const Responder&) = delete;
    Responder& operator=(const Responder&) = delete;

    // path: the request's decoded path. oversize > 0 asks for an answer of at least
    // that many bytes (items repeated) or, for a picture, a very large one. With
    // serviceStatus the search endpoint answers with that status alone (the parameters
    // echoed as always); other paths are not affected.
    Reply respond(const QString& path, const QueryString& query, const Identifiers& ids,
                  long long oversize = 0, const ServiceStatus* serviceStatus = nullptr) const;
    // An error page with the given HTTP status.
    static Reply statusPage(int status);

    const SiteLinks& links() const { return m_links; }
    bool isApi(const QString& path) const { return path == m_apiPath || path == m_jsonPath; }
    // The JSON endpoint of an XML one: its last "rest" made "json" (or "/json" added).
    static QString jsonPath(const QString& apiPath);
    static bool isImage(const QString& path) { return path.startsWith(QLatin1String("/img/")); }

private:
    Reply api(const AnswerWriter& writer, const QueryString& query, const Identifiers& ids, long long oversize,
              const ServiceStatus* serviceStatus) const;
    Reply apiAnswer(const AnswerWriter& writer, const QueryString& query, const Identifiers& ids,
                    long long oversize, const ServiceStatus* serviceStatus) const;
    Reply itemSearch(const AnswerWriter& writer, const QList<AnswerArg>& args, const QueryString& query, const QString& affiliateId,
                     long long oversize) const;
    Reply genreSearch(const AnswerWriter& writer, const QList<AnswerArg>& args, const QueryString& query, long long oversize) const;
    Reply image(const QString& path, long long oversize) const;
    Reply itemPage(const QString& path) const;
    Reply shopPage(const QString& path) const;
    Reply affiliateRedirect(const QString& path, const QueryString& query, const Identifiers& ids) const;
    Reply indexPage(const Identifiers& ids) const;
    static Reply clientError(const AnswerWriter& writer, const QList<AnswerArg>& args, const QString& message);
    static Reply notFound(const AnswerWriter& writer, const QList<AnswerArg>& args, const QString& message);

    const Catalogue& m_catalogue;
    SiteLinks m_links;
    QString m_apiPath;
    QString m_jsonPath;
    AnswerWriter m_writer;
    AnswerWriter m_jsonWriter;
};

} // namespace sim
