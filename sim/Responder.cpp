/*
 * Routes each request to a reply: the search endpoint in XML or JSON, product pictures, and small
 * HTML pages for products, shops, affiliate links and the index. Search requests pass through api,
 * which handles a JSONP callback, then apiAnswer, which echoes the parameters and checks service
 * status, developer ID, operation and version before handing off to itemSearch or genreSearch.
 * Errors inside the search API are answers with HTTP 200 and a status in the body, while other
 * paths answer failures with statusPage. A positive oversize makes grow repeat entries until the
 * body reaches the asked size.
 */
#include "sim/Responder.h"

#include "sim/ImageMaker.h"
#include "sim/ItemQuery.h"

#include <QStringList>

#include <algorithm>
#include <functional>

namespace sim {

namespace {

const QByteArray kXmlType = "text/xml;charset=UTF-8";
const QByteArray kHtmlType = "text/html;charset=UTF-8";
const QByteArray kJsonType = "application/json;charset=UTF-8";
const QByteArray kScriptType = "text/javascript;charset=UTF-8";
// A version parameter, when sent, must equal the one for its operation exactly.
const QString kItemSearchVersion = QStringLiteral("2009-04-15");
const QString kGenreSearchVersion = QStringLiteral("2007-04-11");

// The content type follows the writer, so one code path serves both endpoints; the HTTP status
// stays 200 even for ClientError and NotFound answers.
Reply answerReply(const AnswerWriter& writer, QByteArray body)
{
    return {200, writer.isJson() ? kJsonType : kXmlType, std::move(body), {}};
}

// A callback name a page can give: a dotted name of script identifiers, nothing that
// could run as more than a call.
bool isCallbackName(const QString& name)
{
    // "cb", "app.on_data" and "$a1" pass; "1a", "a..b", "a." and "a-b" fail. start marks the first
    // character of a dotted segment, where a digit is refused.
    if (name.isEmpty() || name.size() > 100)
        return false;
    bool start = true;
    for (const QChar c : name) {
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u'$';
        const bool digit = c >= u'0' && c <= u'9';
        if (c == u'.') {
            if (start)
                return false;
            start = true;
            continue;
        }
        if (!letter && !(digit && !start))
            return false;
        start = false;
    }
    // False after a trailing dot, which leaves start set, and for an all-dots name caught above.
    return !start;
}

// Only the title is escaped here; callers escape what they put into bodyHtml.
Reply htmlReply(const QString& title, const QString& bodyHtml)
{
    const QString page = QStringLiteral("<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"UTF-8\">\n<title>")
                         + title.toHtmlEscaped() + QStringLiteral("</title>\n</head>\n<body>\n") + bodyHtml
                         + QStringLiteral("</body>\n</html>\n");
    return {200, kHtmlType, page.toUtf8(), {}};
}

// Builds an answer from n repeated entries, doubling n until the answer is big enough.
QByteArray grow(long long minBytes, const std::function<QByteArray(int)>& build)
{
    // Starts at about one entry per thousand bytes, at least 1 and at most 2^20, and rebuilds from
    // scratch on each doubling. For example, minBytes 50000 starts at 50 entries and tries 100 if
    // the body is still short. The n < 2^22 cap ends the loop, so a huge request may come back
    // smaller than asked.
    int n = int(std::clamp<long long>(minBytes / 1000, 1, 1 << 20));
    QByteArray body = build(n);
    while (body.size() < minBytes && n < (1 << 22)) {
        n *= 2;
        body = build(n);
    }
    return body;
}

QStringList segments(const QString& path)
{
    // Empty segments are dropped, so "/img/64/5.png" gives three parts and doubled or trailing
    // slashes change nothing.
    return path.split(u'/', Qt::SkipEmptyParts);
}

} // namespace

// The writers receive m_links, which is declared before them in the class and so is constructed
// first; reordering the declarations would hand them a member not yet constructed.
Responder::Responder(const Catalogue& catalogue, const QString& base, const QString& apiPath, bool pretty)
    : m_catalogue(catalogue),
      m_links(base),
      m_apiPath(apiPath),
      m_jsonPath(jsonPath(apiPath)),
      m_writer(catalogue, m_links, pretty),
      m_jsonWriter(catalogue, m_links, pretty, AnswerFormat::Json)
{
}

QString Responder::jsonPath(const QString& apiPath)
{
    // "/services/rest" loses its last four characters to give "/services/json"; "/api" becomes
    // "/api/json".
    if (apiPath.endsWith(QLatin1String("/rest")))
        return apiPath.chopped(4) + QStringLiteral("json");
    return apiPath + QStringLiteral("/json");
}

Reply Responder::respond(const QString& path, const QueryString& query, const Identifiers& ids,
                         long long oversize, const ServiceStatus* serviceStatus) const
{
    // The API paths are tested before the prefix routes, so they win even if they start with
    // /item/ or /shop/; anything unmatched gets 404.
    if (path == m_apiPath)
        return api(m_writer, query, ids, oversize, serviceStatus);
    if (path == m_jsonPath)
        return api(m_jsonWriter, query, ids, oversize, serviceStatus);
    if (isImage(path))
        return image(path, oversize);
    if (path.startsWith(QLatin1String("/item/")) || path.startsWith(QLatin1String("/m/item/")))
        return itemPage(path);
    if (path.startsWith(QLatin1String("/shop/")))
        return shopPage(path);
    if (path.startsWith(QLatin1String("/aff/")))
        return affiliateRedirect(path, query, ids);
    if (path == QLatin1String("/"))
        return indexPage(ids);
    return statusPage(404);
}

Reply Responder::statusPage(int status)
{
    QString reason;
    switch (status) {
    case 400: reason = QStringLiteral("Bad Request"); break;
    case 403: reason = QStringLiteral("Forbidden"); break;
    case 404: reason = QStringLiteral("Not Found"); break;
    case 500: reason = QStringLiteral("Internal Server Error"); break;
    case 502: reason = QStringLiteral("Bad Gateway"); break;
    case 503: reason = QStringLiteral("Service Unavailable"); break;
    // A status not listed still gets a page, titled with its number and "Error".
    default: reason = QStringLiteral("Error"); break;
    }
    const QString title = QString::number(status) + u' ' + reason;
    Reply reply = htmlReply(title, QStringLiteral("<h1>") + title + QStringLiteral("</h1>\n"));
    reply.status = status;
    return reply;
}

Reply Responder::clientError(const AnswerWriter& writer, const QList<AnswerArg>& args, const QString& message)
{
    return answerReply(writer, writer.status(args, QStringLiteral("ClientError"), message));
}

Reply Responder::notFound(const AnswerWriter& writer, const QList<AnswerArg>& args, const QString& message)
{
    return answerReply(writer, writer.status(args, QStringLiteral("NotFound"), message));
}

Reply Responder::api(const AnswerWriter& writer, const QueryString& query, const Identifiers& ids,
                     long long oversize, const ServiceStatus* serviceStatus) const
{
    const QString callbackKey = QStringLiteral("callback");
    // The XML endpoint ignores callback; only the JSON endpoint wraps its answer.
    if (!writer.isJson() || !query.has(callbackKey))
        return apiAnswer(writer, query, ids, oversize, serviceStatus);
    const QString callback = query.value(callbackKey);
    if (!isCallbackName(callback)) {
        // This error echoes every value as sent, without the "false" that apiAnswer puts in place
        // of rejected IDs, and it goes out as plain JSON rather than script.
        QList<AnswerArg> args;
        for (const QueryString::Param& p : query.params())
            args.append({p.key, p.raw, p.value});
        return clientError(writer, args, QStringLiteral("callbackの値が正しくありません。"));
    }
    Reply reply = apiAnswer(writer, query, ids, oversize, serviceStatus);
    reply.contentType = kScriptType;
    // Only names that passed isCallbackName reach here; the answer, whatever its status, becomes
    // the single argument of one call, e.g. cb({...});
    reply.body = callback.toUtf8() + '(' + reply.body + ");\n";
    return reply;
}

Reply Responder::apiAnswer(const AnswerWriter& writer, const QueryString& query, const Identifiers& ids,
                           long long oversize, const ServiceStatus* serviceStatus) const
{
    const QString developerKey = QStringLiteral("developerId");
    const QString affiliateKey = QStringLiteral("affiliateId");

    // Every parameter is echoed in the order sent; a rejected identifier reads "false".
    QList<AnswerArg> args;
    // rejected is true only for a developerId or affiliateId missing from ids; other keys echo
    // their decoded value.
    for (const QueryString::Param& p : query.params()) {
        const bool rejected = (p.key == developerKey && !ids.developers.contains(p.value))
                              || (p.key == affiliateKey && !ids.affiliates.contains(p.value));
        args.append({p.key, p.raw, rejected ? QStringLiteral("false") : p.value});
    }
    // A service status overrides everything below, including a missing or wrong developerId.
    if (serviceStatus)
        return answerReply(writer, writer.status(args, serviceStatus->status, serviceStatus->message));

    if (!query.has(developerKey))
        return clientError(writer, args, QStringLiteral("developerIdを指定してください。"));
    if (!ids.developers.contains(query.value(developerKey)))
        return clientError(writer, args, QStringLiteral("developerIdが正しくありません。"));

    // An unknown affiliate ID does not stop the search; the answer then carries no
    // affiliate links, as for a request without one.
    const QString affiliateId = query.value(affiliateKey);
    const QString acceptedAffiliate = ids.affiliates.contains(affiliateId) ? affiliateId : QString();

    const QString operation = query.value(QStringLiteral("operation"));
    const QString version = query.value(QStringLiteral("version"));
    const bool hasVersion = query.has(QStringLiteral("version"));
    // developerId is checked before operation, so a request lacking both is told about the
    // developerId first.
    if (operation.isEmpty())
        return clientError(writer, args, QStringLiteral("operationを指定してください。"));
    if (operation == QLatin1String("ItemSearch")) {
        if (hasVersion && version != kItemSearchVersion)
            return clientError(writer, args, QStringLiteral("versionの値が正しくありません。"));
        return itemSearch(writer, args, query, acceptedAffiliate, oversize);
    }
    if (operation == QLatin1String("GenreSearch")) {
        if (hasVersion && version != kGenreSearchVersion)
            return clientError(writer, args, QStringLiteral("versionの値が正しくありません。"));
        return genreSearch(writer, args, query, oversize);
    }
    return clientError(writer, args, QStringLiteral("operationの値が正しくありません。"));
}

Reply Responder::itemSearch(const AnswerWriter& writer, const QList<AnswerArg>& args, const QueryString& query, const QString& affiliateId,
                            long long oversize) const
{
    QString error;
    const std::optional<ItemQuery> q = ItemQuery::parse(query, &error);
    if (!q)
        return clientError(writer, args, error);
    const std::vector<const Product*> found = q->run(m_catalogue);

    // In oversize mode paging is ignored. With no matches the whole catalogue is repeated instead,
    // and every entry is a real product, so the answer stays well-formed. The page fields report n
    // hits on a single page.
    if (oversize > 0) {
        // One page holding far more items than any page size allows, all well-formed.
        std::vector<const Product*> source;
        if (found.empty())
            for (const Product& p : m_catalogue.products())
                source.push_back(&p);
        const std::vector<const Product*>& from = found.empty() ? source : found;
        return answerReply(writer, grow(oversize, [&](int n) {
            std::vector<const Product*> items;
            for (int i = 0; i < n; ++i)
                items.push_back(from[size_t(i) % from.size()]);
            return writer.itemSearch(args, {n, 1, 1, n, n, q->carrier, 1}, items, affiliateId);
        }));
    }

    if (found.empty())
        return notFound(writer, args, QStringLiteral("条件に一致する商品はありません。"));
    const int count = int(found.size());
    // Ceiling division capped at 100 pages: 65 matches at 30 per page give 3 pages, and 5000 give
    // 167, capped to 100.
    const int pageCount = std::min((count + q->hits - 1) / q->hits, ItemQuery::kMaxPage);
    if (q->page > pageCount)
        return notFound(writer, args, QStringLiteral("指定されたページに商品はありません。"));

    // For page 3 of 65 matches, first is 60 and last is 65, so items 61 to 65 are returned, and
    // the answer reports first + 1 = 61 and 5 on the page.
    const int first = (q->page - 1) * q->hits;
    const int last = std::min(first + q->hits, count);
    const std::vector<const Product*> items(found.begin() + first, found.begin() + last);
    const ItemPage page{count, q->page, first + 1, last, last - first, q->carrier, pageCount};
    return answerReply(writer, writer.itemSearch(args, page, items, affiliateId));
}

Reply Responder::genreSearch(const AnswerWriter& writer, const QList<AnswerArg>& args, const QueryString& query, long long oversize) const
{
    const QString key = QStringLiteral("genreId");
    // An absent genreId means 0, the top; parseNumber rejects signs, so "-1" is a ClientError
    // rather than a NotFound.
    const std::optional<qint64> id = query.has(key) ? parseNumber(query.value(key), 999999999) : qint64(0);
    if (!id)
        return clientError(writer, args, QStringLiteral("genreIdは0以上の整数で指定してください。"));

    const Genre* current = nullptr;
    const Genre* parent = nullptr;
    // Genre 0 is not looked up, so current and parent stay null and only its children are listed;
    // a genre with parentId 0 also gets a null parent.
    if (*id != 0) {
        current = m_catalogue.genre(int(*id));
        if (!current)
            return notFound(writer, args, QStringLiteral("指定されたジャンルはありません。"));
        parent = current->parentId ? m_catalogue.genre(current->parentId) : nullptr;
    }
    const std::vector<const Genre*> children = m_catalogue.childrenOf(int(*id));
    // With no children there is nothing to repeat, so oversize falls back to the normal answer.
    if (oversize > 0 && !children.empty())
        return answerReply(writer, grow(oversize, [&](int n) {
            std::vector<const Genre*> many;
            for (int i = 0; i < n; ++i)
                many.push_back(children[size_t(i) % children.size()]);
            return writer.genreSearch(args, parent, current, many);
        }));
    return answerReply(writer, writer.genreSearch(args, parent, current, children));
}

Reply Responder::image(const QString& path, long long oversize) const
{
    // /img/<64|128>/<number>.<extension>
    const QStringList parts = segments(path);
    if (parts.size() != 3)
        return statusPage(404);
    // size 0 marks any size other than 64 or 128, and it is rejected below along with the other
    // failures.
    const int size = parts[1] == QLatin1String("64") ? 64 : (parts[1] == QLatin1String("128") ? 128 : 0);
    const qsizetype dot = parts[2].indexOf(u'.');
    // dot > 0 requires a name before the dot, and the 8-digit cap keeps the number within int.
    // Without a dot p stays null, and the check below stops before reading the extension.
    const std::optional<qint64> number = dot > 0 ? parseNumber(parts[2].left(dot), 99999999) : std::nullopt;
    const Product* p = number ? m_catalogue.productByNumber(int(*number)) : nullptr;
    // The extension must match the product's own format exactly, so asking for a picture under
    // another extension gives 404.
    if (size == 0 || !p || !p->hasImage || parts[2].mid(dot + 1) != SiteLinks::extension(p->imageFormat))
        return statusPage(404);
    // Oversize swaps the requested edge length for 2048.
    return {200, ImageMaker::mimeType(p->imageFormat), ImageMaker::encode(*p, oversize > 0 ? 2048 : size), {}};
}

Reply Responder::itemPage(const QString& path) const
{
    // /item/<shop>/<number>/ or /m/item/<shop>/<number>/
    QStringList parts = segments(path);
    // Dropping a leading "m" makes both forms parse alike: "/m/item/abc/12/" and "/item/abc/12/"
    // both become item, abc, 12.
    if (!parts.isEmpty() && parts[0] == QLatin1String("m"))
        parts.removeFirst();
    const std::optional<qint64> number = parts.size() == 3 ? parseNumber(parts[2], 99999999) : std::nullopt;
    const Product* p = number ? m_catalogue.productByNumber(int(*number)) : nullptr;
    // parts[1] is read only when p was found, which needs exactly three parts; a product reached
    // under another shop's code gets 404.
    if (!p || m_catalogue.shops()[size_t(p->shop)].code != parts[1])
        return statusPage(404);
    const Shop& shop = m_catalogue.shops()[size_t(p->shop)];
    QString html = QStringLiteral("<h1>") + p->name.toHtmlEscaped() + QStringLiteral("</h1>\n");
    if (p->hasImage)
        html += QStringLiteral("<p><img src=\"") + m_links.imageUrl(*p, 128) + QStringLiteral("\" alt=\"\"></p>\n");
    html += QStringLiteral("<p>") + QString::number(p->price) + QStringLiteral("円</p>\n<p>")
            + p->caption.toHtmlEscaped() + QStringLiteral("</p>\n<p>")
            + (p->available ? QStringLiteral("在庫あり") : QStringLiteral("売り切れ"))
            + QStringLiteral("</p>\n<p><a href=\"") + m_links.shopUrl(shop) + QStringLiteral("\">")
            + shop.name.toHtmlEscaped() + QStringLiteral("</a></p>\n");
    return htmlReply(p->name, html);
}

Reply Responder::shopPage(const QString& path) const
{
    const QStringList parts = segments(path);
    const Shop* shop = parts.size() == 2 ? m_catalogue.shopByCode(parts[1]) : nullptr;
    if (!shop)
        return statusPage(404);
    QString html = QStringLiteral("<h1>") + shop->name.toHtmlEscaped() + QStringLiteral("</h1>\n<ul>\n");
    int listed = 0;
    for (const Product& p : m_catalogue.products()) {
        if (&m_catalogue.shops()[size_t(p.shop)] != shop)
            continue;
        html += QStringLiteral("<li><a href=\"") + m_links.itemUrl(m_catalogue, p, false) + QStringLiteral("\">")
                + p.name.toHtmlEscaped() + QStringLiteral("</a></li>\n");
        // At most 30 products are listed, in catalogue order.
        if (++listed == 30)
            break;
    }
    html += QStringLiteral("</ul>\n");
    return htmlReply(shop->name, html);
}

Reply Responder::affiliateRedirect(const QString& path, const QueryString& query, const Identifiers& ids) const
{
    // /aff/<affiliateId>/...?pc=<product page> (or m=): credits nothing, only leads on.
    // Only the simulator's own pages are targets, so it cannot serve as an open redirect.
    const QStringList parts = segments(path);
    // pc is preferred; without it m is used, and with neither the target is empty and fails the
    // prefix test.
    const QString target = query.has(QStringLiteral("pc")) ? query.value(QStringLiteral("pc"))
                                                           : query.value(QStringLiteral("m"));
    // The '/' after base matters: a target that only begins with the same characters, such as the
    // base followed by more port digits, fails the test.
    if (parts.size() < 2 || !ids.affiliates.contains(parts[1]) || !target.startsWith(m_links.base() + u'/'))
        return statusPage(404);
    // The reply keeps an HTML page but becomes a 302 whose location is the target exactly as sent.
    Reply reply = htmlReply(QStringLiteral("Redirect"), QString());
    reply.status = 302;
    reply.location = target.toUtf8();
    return reply;
}

Reply Responder::indexPage(const Identifiers& ids) const
{
    // QSet has no order, so both lists are sorted to make the page the same each time; value(0)
    // gives an empty string when a list is empty.
    QStringList developers(ids.developers.begin(), ids.developers.end());
    QStringList affiliates(ids.affiliates.begin(), ids.affiliates.end());
    developers.sort();
    affiliates.sort();
    const QString example = m_links.base() + m_apiPath + QStringLiteral("?developerId=")
                            + developers.value(0) + QStringLiteral("&affiliateId=") + affiliates.value(0)
                            + QStringLiteral("&operation=GenreSearch&version=2007-04-11&genreId=0");
    QString html = QStringLiteral("<h1>商品検索サービス シミュレーター</h1>\n<p>API: ")
                   + (m_links.base() + m_apiPath).toHtmlEscaped() + QStringLiteral("</p>\n<p>developerId: ")
                   + developers.join(QStringLiteral(", ")).toHtmlEscaped() + QStringLiteral("</p>\n<p>affiliateId: ")
                   + affiliates.join(QStringLiteral(", ")).toHtmlEscaped() + QStringLiteral("</p>\n<p><a href=\"")
                   + example.toHtmlEscaped() + QStringLiteral("\">ジャンル一覧</a></p>\n");
    return htmlReply(QStringLiteral("シミュレーター"), html);
}

} // namespace sim
