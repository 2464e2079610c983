/*
 * Prepares each search test: the simulator is started before the demo profile is installed against
 * its port, the account is named and given the demo identifiers, and teardown releases the
 * module's process-wide lists. SilentPort listens on a loopback port the kernel picks, and never
 * accepts.
 */
#include "SearchFixture.h"

#include "CTovAffModule.h"
#include "DemoProfile.h"
#include "AffiliateApiHost.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

void SearchFixture::SetUp()
{
    ASSERT_TRUE(simulator.start());
    QString error;
    ASSERT_TRUE(tovdemo::installDemoProfile(root.path(), simulator.port(), &error)) << error.toStdString();
    account.setName("test");
    setIds(account);
}

void SearchFixture::TearDown()
{
    // The process-wide lists belong to this test's root: let them go with it.
    CTovAffModule::releaseAll();
}

AffiliateServer* SearchFixture::server()
{
    return findServer(getServerList(), affiliateApiHost());
}

void SearchFixture::setIds(CTovAffiliateRakutenUser& user, const QString& developer, const QString& affiliate)
{
    user.setDeveloperId(developer);
    user.setAffiliateId(affiliate);
}

SilentPort::SilentPort()
{
    m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // sin_port is zero from the value initialisation, so bind takes a free port and getsockname
    // reads it back; if any step fails, m_port stays 0.
    if (m_socket >= 0 && ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) == 0
        && ::listen(m_socket, 4) == 0
        && ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        m_port = ntohs(address.sin_port);
}

SilentPort::~SilentPort()
{
    if (m_socket >= 0)
        ::close(m_socket);
}
