// Memory measures for tests that pin a bound on what one input may cost:
// the peak resident set since a reset (pages actually touched), and a ceiling
// on the address space for code that might reserve without touching.
// Sanitizer builds reserve huge shadow mappings, so the ceiling is then off.
#pragma once

#include <QFile>
#include <sys/resource.h>

#if defined(__SANITIZE_ADDRESS__)
#define NOX_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NOX_TEST_ASAN 1
#endif
#endif

namespace memoryprobe {

// How much slower and bigger instrumented code is (shadow memory, freed
// blocks held in quarantine): bounds in time and memory are multiplied by it.
#ifdef NOX_TEST_ASAN
constexpr int SanitizerFactor = 10;
#else
constexpr int SanitizerFactor = 1;
#endif

// One "Vm...:" line of /proc/self/status, in bytes; -1 when unreadable.
inline qint64 statusBytes(const char *key)
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

// Resets the peak resident set to the current one (Linux 4.0 and later).
inline bool resetPeakResident()
{
    QFile file(QStringLiteral("/proc/self/clear_refs"));
    return file.open(QIODevice::WriteOnly) && file.write("5") == 1;
}

inline qint64 peakResident()
{
    return statusBytes("VmHWM:");
}

// Lowers the soft address-space limit to what the process maps now plus
// `headroom` bytes while it lives; allocations beyond fail instead of
// succeeding untouched.
class AddressSpaceCeiling
{
public:
    explicit AddressSpaceCeiling(qint64 headroom)
    {
#ifndef NOX_TEST_ASAN
        if (getrlimit(RLIMIT_AS, &saved_) != 0)
            return;
        rlimit lowered = saved_;
        lowered.rlim_cur = rlim_t(statusBytes("VmSize:") + headroom);
        active_ = statusBytes("VmSize:") > 0 && setrlimit(RLIMIT_AS, &lowered) == 0;
#else
        (void)headroom;
#endif
    }
    ~AddressSpaceCeiling()
    {
        if (active_)
            setrlimit(RLIMIT_AS, &saved_);
    }
    AddressSpaceCeiling(const AddressSpaceCeiling &) = delete;
    AddressSpaceCeiling &operator=(const AddressSpaceCeiling &) = delete;

private:
    rlimit saved_{};
    bool active_ = false;
};

} // namespace memoryprobe
