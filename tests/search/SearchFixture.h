#pragma once
// A test's own product root with the demo profile installed, pointing at a simulator of
// its own on a free loopback port.
#include "AffiliateServer.h"
#include "CTovAffiliateRakutenUser.h"
#include "TempRoot.h"
#include "sim/Simulator.h"

#include <gtest/gtest.h>

class SearchFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The demo catalogue's server for the service.
    AffiliateServer* server();
    // An account with the simulator's demo identifiers, or others.
    static void setIds(CTovAffiliateRakutenUser& user, const QString& developer = "demo-developer",
                       const QString& affiliate = "demo-affiliate");

    tovtest::TempRoot root;
    sim::Simulator simulator;
    CTovAffiliateRakutenUser account;
};

// A loopback port that accepts connections (into its backlog) and never answers.
class SilentPort {
public:
    SilentPort();
    ~SilentPort();
    int port() const { return m_port; }

private:
    int m_socket = -1;
    int m_port = 0;
};
