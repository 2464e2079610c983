#pragma once
// Measuring start-up (bench/bench_startup): with TOV_STARTUP_PROBE set in the
// environment a program marks its phases on the monotonic clock, which all processes
// share, and at the end of its main window's first paint prints them to stdout
// ("phase NAME NANOSECONDS", the last one "painted") and quits. Header only, so that the
// bare baseline program measures itself the same way without the host's libraries.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

class StartupProbe : public QObject {
public:
    StartupProbe() : m_on(qEnvironmentVariableIsSet("TOV_STARTUP_PROBE")) {}

    bool isOn() const { return m_on; }

    void mark(const char* phase)
    {
        if (m_on)
            m_marks.emplace_back(phase, now());
    }

    // Quits once the window's first paint has been drawn (the paint event's handling
    // is over when the posted call runs).
    void watch(QWidget* window)
    {
        if (m_on)
            window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                mark("painted");
                for (const auto& [name, at] : m_marks)
                    std::printf("phase %s %lld\n", name.c_str(), at);
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    static long long now()
    {
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
    }

    bool m_on;
    bool m_painted = false;
    std::vector<std::pair<std::string, long long>> m_marks;
};
