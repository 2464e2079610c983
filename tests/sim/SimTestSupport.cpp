/*
 * Implements the simulator test helpers. get sends a single HTTP GET through httplib and copies
 * the status, the body and a few headers into an HttpResult. parse walks an XML answer with
 * QXmlStreamReader and fills an Answer. allPages chains itemSearch, get and parse to gather a
 * whole result set page by page. RawConnection owns a socket and a receive buffer, so a test can
 * send a bare request and inspect the bytes exactly as they arrive.
 */
#include "SimTestSupport.h"

#include "sim/SiteLinks.h"

#include <QXmlStreamReader>

#include <httplib.h>

#include <algorithm>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace simtest {

// When the request gets no answer (refused connection or read timeout), the default HttpResult
// comes back with status -1. A missing header leaves its field empty, and contentLength stays -1.
HttpResult get(int port, const std::string& target, int timeoutSeconds)
{
    httplib::Client client("127.0.0.1", port);
    client.set_url_encode(false);  // send the target exactly as written
    client.set_read_timeout(timeoutSeconds, 0);
    HttpResult result;
    const httplib::Result r = client.Get(target);
    if (!r)
        return result;
    result.status = r->status;
    result.body = r->body;
    result.contentType = r->get_header_value("Content-Type");
    result.location = r->get_header_value("Location");
    if (r->has_header("Content-Length"))
        result.contentLength = std::stoll(r->get_header_value("Content-Length"));
    return result;
}

std::string imagePath(const sim::Product& product, int size)
{
    return "/img/" + std::to_string(size) + "/" + std::to_string(product.number) + "."
           + sim::SiteLinks::extension(product.imageFormat).toStdString();
}

const sim::Product& productWithImage(const sim::Catalogue& catalogue, sim::ImageFormat format)
{
    // The catalogue is searched in its own order, so the first product that has an image in that
    // format wins.
    for (const sim::Product& p : catalogue.products())
        if (p.hasImage && p.imageFormat == format)
            return p;
    // The failure is non-fatal, and the first product is returned so the caller still receives a
    // reference and can go on.
    ADD_FAILURE() << "no product with that format";
    return catalogue.products().front();
}

// Works on the UTF-8 bytes, so "a b" gives "a%20b" and a character that takes three UTF-8 bytes
// gives three %XX groups, written with uppercase hex digits.
std::string encode(const QString& text)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text.toUtf8()) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9')) {
            out += char(b);
        } else {
            out += '%';
            // The high four bits come first and the low four bits second: byte 0x20 gives "%20".
            out += digits[b >> 4];
            out += digits[b & 15];
        }
    }
    return out;
}

std::string itemSearch(const sim::Simulator& simulator, const std::string& extra)
{
    // extra is appended verbatim, so it must begin with "&" to start a new parameter.
    return simulator.apiPath()
           + "?developerId=demo-developer&affiliateId=demo-affiliate&operation=ItemSearch&version=2009-04-15" + extra;
}

// stack holds only the elements that are still open. Elements read whole with readElementText or
// readFields are never pushed, and those reads consume their end tags, so each end tag seen below
// pops exactly one pushed name.
Answer parse(const std::string& body)
{
    Answer a;
    QXmlStreamReader r(QByteArray::fromStdString(body));
    QStringList stack;
    // Reads each direct child of the current element as name to text until the element's end tag.
    // A repeated child name keeps the last text.
    auto readFields = [&r]() {
        QMap<QString, QString> genre;
        while (r.readNextStartElement())
            genre.insert(r.name().toString(), r.readElementText());
        return genre;
    };
    static const QStringList pagingNames = {"count", "page", "first", "last", "hits", "carrier", "pageCount"};
    while (!r.atEnd()) {
        r.readNext();
        if (r.isEndElement()) {
            stack.removeLast();
            continue;
        }
        if (!r.isStartElement())
            continue;
        // The qualified name keeps its prefix, which is why the header test compares against
        // "header:Header".
        const QString name = r.qualifiedName().toString();
        const QString parent = stack.isEmpty() ? QString() : stack.last();
        // An Arg is taken wherever it occurs, whatever its parent. Its key and value attributes
        // are read before readElementText moves the reader past the element.
        if (name == "Arg") {
            Arg arg{r.attributes().value("key").toString(), r.attributes().value("value").toString(), {}};
            arg.text = r.readElementText();
            a.args.append(arg);
        } else if (name == "Status" && parent == "header:Header") {
            a.status = r.readElementText();
        } else if (name == "StatusMsg" && parent == "header:Header") {
            a.statusMsg = r.readElementText();
        } else if (pagingNames.contains(name) && stack.size() >= 2 && stack[stack.size() - 2] == "Body") {
            a.paging.insert(name, r.readElementText());
        } else if (name == "Item") {
            a.items.append(readFields());
        } else if (name == "child") {
            a.children.append(readFields());
        } else if (name == "current") {
            a.current = readFields();
        } else {
            stack.append(name);
        }
    }
    // After an error the reader reports atEnd, so the loop stops there; wellFormed then is false
    // and error holds the reader's message.
    a.wellFormed = !r.hasError();
    a.error = r.errorString();
    return a;
}

// pageCount starts at 1 and is replaced by each answer's pageCount, so the loop runs until the
// last page reported. With count 65 and 30 hits per page, pageCount is 3 and three requests are
// made. A NotFound on page 1 stops at once with no items.
QList<QMap<QString, QString>> allPages(const sim::Simulator& simulator, const std::string& extra, int* count)
{
    QList<QMap<QString, QString>> items;
    int pageCount = 1;
    for (int page = 1; page <= pageCount; ++page) {
        const Answer a = parse(get(simulator, itemSearch(simulator, extra + "&hits=30&page=" + std::to_string(page))).body);
        if (a.status == "NotFound" && page == 1)
            break;
        EXPECT_EQ(a.status, "Success") << a.statusMsg.toStdString();
        EXPECT_EQ(a.number("page"), page);
        // An answer without pageCount yields 0 through number(), which ends the loop after this
        // page.
        pageCount = a.number("pageCount");
        if (count)
            *count = a.number("count");
        items += a.items;
    }
    // count is set to 0 when nothing was collected, which also covers the NotFound case, where
    // count was never written.
    if (items.isEmpty() && count)
        *count = 0;
    return items;
}

int productNumber(const QMap<QString, QString>& item)
{
    // Converts the text after the first ':' to a number. An itemCode without a colon gives an
    // empty section, which converts to 0.
    return item.value("itemCode").section(u':', 1).toInt();
}

// Connects to the loopback address. After a failed connect m_fd is -1, so sendGet returns false
// and readUntilQuiet returns at once.
RawConnection::RawConnection(int port)
{
    m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    if (::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

RawConnection::~RawConnection()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool RawConnection::sendGet(const std::string& target)
{
    // "Connection: close" asks the server to close the connection after answering, so
    // readUntilQuiet can end when the peer closes.
    const std::string request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of a SIGPIPE that
    // would end the test program. A partial send also counts as failure.
    return m_fd >= 0 && ::send(m_fd, request.data(), request.size(), MSG_NOSIGNAL) == ssize_t(request.size());
}

void RawConnection::readUntilQuiet(int quietMs, int firstMs)
{
    bool waitingForFirst = true;
    while (m_fd >= 0 && !m_closed) {
        pollfd p{m_fd, POLLIN, 0};
        // The first wait lasts max(firstMs, quietMs) and every later wait lasts quietMs: with
        // quietMs 200 and the default firstMs, the first wait is 5000 ms. A timeout or a poll
        // error returns without marking the connection closed.
        if (::poll(&p, 1, waitingForFirst ? std::max(firstMs, quietMs) : quietMs) <= 0)
            return;
        waitingForFirst = false;
        char buffer[65536];
        const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
        // recv returning 0 means the peer closed the connection; that and an error both set
        // m_closed, which closedByPeer reports.
        if (n <= 0) {
            m_closed = true;
            return;
        }
        m_received.append(buffer, size_t(n));
    }
}

std::string RawConnection::body() const
{
    // The body starts after the first blank line. It is empty while the header block has not fully
    // arrived.
    const size_t end = m_received.find("\r\n\r\n");
    return end == std::string::npos ? std::string() : m_received.substr(end + 4);
}

long long RawConnection::contentLength() const
{
    const std::string key = "Content-Length: ";
    const size_t at = m_received.find(key);
    // Finds the first occurrence of the exact, case-sensitive text "Content-Length: ". stoll reads
    // the digits up to the following "\r", and -1 means the header was not found.
    return at == std::string::npos ? -1 : std::stoll(m_received.substr(at + key.size()));
}

} // namespace simtest
