#include "DemoSession.h"

#include "DemoProfile.h"
#include "sim/Simulator.h"

#include <QDir>
#include <QFile>

DemoSession::DemoSession() = default;

DemoSession::~DemoSession()
{
    if (m_simulator)
        m_simulator->stop();
}

bool DemoSession::start(QString* error)
{
    if (!m_root.isValid()) {
        *error = QStringLiteral("一時フォルダを作成できません。");
        return false;
    }
    // The catalogue waits for the first search: made while the window is built, it took
    // the processor from the window on a busy machine.
    sim::SimulatorOptions options;
    options.catalogueOnFirstRequest = true;
    m_simulator = std::make_unique<sim::Simulator>(options);
    if (!m_simulator->start()) {
        *error = QStringLiteral("サービス シミュレータを起動できません。");
        m_simulator.reset();
        return false;
    }
    // Requests to the simulator must not go through a proxy the environment names.
    const QByteArray noProxy = qgetenv("no_proxy");
    qputenv("no_proxy", noProxy.isEmpty() ? QByteArray("127.0.0.1,localhost") : noProxy + ",127.0.0.1,localhost");
    qputenv("NO_PROXY", qgetenv("no_proxy"));
    qputenv("TOV_PRODUCT_ROOT", QFile::encodeName(m_root.path()));
    QString reason;
    if (!tovdemo::installDemoProfile(m_root.path(), m_simulator->port(), &reason)) {
        *error = reason;
        return false;
    }
    QDir().mkpath(QDir(m_root.path()).filePath(QStringLiteral("pages")));
    // Written plainly, not copied: a copy is made durable on disk, which can hold the start
    // for milliseconds, and this folder goes when the program ends.
    QFile::remove(samplePage());
    QFile sample(QStringLiteral(":/demo/sample.html"));
    QFile page(samplePage());
    if (!sample.open(QIODevice::ReadOnly)
        || !page.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner)
        || page.write(sample.readAll()) != sample.size() || !page.flush()) {
        *error = QStringLiteral("見本のページを書き込めません。");
        return false;
    }
    return true;
}

QString DemoSession::samplePage() const
{
    return QDir(m_root.path()).filePath(QStringLiteral("pages/sample.html"));
}

int DemoSession::port() const
{
    return m_simulator ? m_simulator->port() : 0;
}
