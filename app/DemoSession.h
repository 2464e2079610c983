#pragma once
// `tovhost --demo`: the service simulator in this process on a free loopback port, a
// product root of its own holding installed data that points at it and a demo account,
// and a sample page in Japanese. The user's own folders are never touched.
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace sim {
class Simulator;
}

class DemoSession {
public:
    DemoSession();
    // Stops the simulator and removes the demo's folders.
    ~DemoSession();
    DemoSession(const DemoSession&) = delete;
    DemoSession& operator=(const DemoSession&) = delete;

    // Starts the simulator and lays out the product root (TOV_PRODUCT_ROOT points at it
    // from now on); false with a reason when either fails. Call before the module loads.
    bool start(QString* error);
    // The sample page, in the demo's own folder.
    QString samplePage() const;
    int port() const;

private:
    QTemporaryDir m_root;
    std::unique_ptr<sim::Simulator> m_simulator;
};
