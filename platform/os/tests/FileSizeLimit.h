// A full disk for tests, without mount rights: a limit on the size of the
// files a process writes (RLIMIT_FSIZE) with SIGXFSZ ignored, so that a
// write past the limit falls short and the next one fails with EFBIG, as a
// write on a full file system falls short and then fails with ENOSPC.
//
// FileSizeLimit holds the limit on the test process itself for its scope;
// limitFileSize is for a child process (QProcess::setChildProcessModifier),
// whose own children inherit both the limit and the ignored signal.
#pragma once

#include <csignal>
#include <sys/resource.h>

inline void limitFileSize(rlim_t bytes)
{
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit;
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        limitFileSize(bytes);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    struct rlimit saved_;
    void (*previous_)(int) = SIG_DFL;
};
