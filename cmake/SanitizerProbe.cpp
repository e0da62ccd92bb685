// A program whose child has a fault after it told its parent it was done,
// for the sanitized build's test of its own test runner (cmake/NoxFuzz.cmake):
// started without argument it starts itself again as a child, which signals
// through a pipe and then reads memory it freed; the parent, like the
// stand-in parent once a child signalled its end, waits for the child and
// ends well whatever the child's status. The runner must fail the test all
// the same.
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc > 2) {
        const char done = 1;
        if (write(std::atoi(argv[2]), &done, 1) != 1)
            return 2;
        int *volatile block = new int[4]{1, 2, 3, 4};
        delete[] block;
        return block[1];
    }
    int fds[2];
    if (pipe(fds) != 0)
        return 2;
    const pid_t pid = fork();
    if (pid == 0) {
        char fd[16];
        std::snprintf(fd, sizeof fd, "%d", fds[1]);
        execl(argv[0], argv[0], "child", fd, static_cast<char *>(nullptr));
        _exit(127);
    }
    char done = 0;
    const bool signalled = read(fds[0], &done, 1) == 1;
    int status = 0;
    waitpid(pid, &status, 0);
    std::printf("child %s, then ended with status %d\n", signalled ? "signalled" : "did not signal", status);
    return signalled ? 0 : 2;
}
