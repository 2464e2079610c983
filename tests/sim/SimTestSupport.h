#pragma once
// Helpers of the simulator tests: a started simulator per test, a plain HTTP GET, a
// raw socket for watching partial answers, and a reader that takes an answer apart.
#include "sim/Simulator.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <gtest/gtest.h>

#include <string>

namespace simtest {

struct HttpResult {
    int status = -1;          // -1: no answer at all
    std::string body;
    std::string contentType;
    std::string location;
    long long contentLength = -1;
};

HttpResult get(int port, const std::string& target, int timeoutSeconds = 10);
inline HttpResult get(const sim::Simulator& simulator, const std::string& target, int timeoutSeconds = 10)
{
    return get(simulator.port(), target, timeoutSeconds);
}

// "/img/<size>/<number>.<ext>" of a product.
std::string imagePath(const sim::Product& product, int size);
// The first product with a picture in the given format.
const sim::Product& productWithImage(const sim::Catalogue& catalogue, sim::ImageFormat format);

// Percent-encodes every byte outside A-Z, a-z and 0-9, as the module does.
std::string encode(const QString& text);

// Target of an item search with the demo identifiers and the given further parameters.
std::string itemSearch(const sim::Simulator& simulator, const std::string& extra);

struct Arg {
    QString key;
    QString value;
    QString text;
};

// An answer taken apart with QXmlStreamReader.
struct Answer {
    bool wellFormed = false;
    QString error;
    QString status;
    QString statusMsg;
    QList<Arg> args;
    QMap<QString, QString> paging;            // count, page, first, last, hits, carrier, pageCount
    QList<QMap<QString, QString>> items;      // one map per Item: child name -> text
    QList<QMap<QString, QString>> children;   // GenreSearch child elements
    QMap<QString, QString> current;           // GenreSearch current element

    int number(const char* key) const { return paging.value(QString::fromLatin1(key)).toInt(); }
};

Answer parse(const std::string& body);

// Fetches every page of an item search (hits=30) and returns all items in order.
QList<QMap<QString, QString>> allPages(const sim::Simulator& simulator, const std::string& extra, int* count = nullptr);

// The catalogue number of an answer item ("shop:100123" -> 100123).
int productNumber(const QMap<QString, QString>& item);

// A TCP connection that sends a request and watches what comes back, byte by byte.
class RawConnection {
public:
    explicit RawConnection(int port);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool sendGet(const std::string& target);
    // Reads until the peer closes or, once something has arrived, nothing more arrives
    // for quietMs; waits up to firstMs for the first bytes. Appends to received().
    void readUntilQuiet(int quietMs, int firstMs = 5000);
    const std::string& received() const { return m_received; }
    bool closedByPeer() const { return m_closed; }
    // The body part of what was received (after the blank line), and the header value.
    std::string body() const;
    long long contentLength() const;

private:
    int m_fd = -1;
    std::string m_received;
    bool m_closed = false;
};

class SimTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(simulator.start()); }

    sim::Simulator simulator;
};

} // namespace simtest
