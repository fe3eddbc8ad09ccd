// Preloaded into the program by the signal test (LD_PRELOAD): an fsync of a file in
// the folder $SLOW_SYNC_FOLDER leaves the mark "syncing" in the folder
// $SLOW_SYNC_MARKS, then waits until the test writes a byte into the FIFO "release"
// there (reading on after a signal's handler), then syncs for real and leaves the
// mark "synced". Once released, later syncs go straight through. Every other fsync
// is the system's.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

bool released = false;

void mark(const char* name)
{
    char path[4096];
    std::snprintf(path, sizeof path, "%s/%s", std::getenv("SLOW_SYNC_MARKS"), name);
    const int fd = open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0)
        close(fd);
}

bool inSlowFolder(int fd)
{
    const char* folder = std::getenv("SLOW_SYNC_FOLDER");
    char link[64], file[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, file, sizeof file - 1);
    if (!folder || !std::getenv("SLOW_SYNC_MARKS") || n < 0)
        return false;
    file[n] = 0;
    const size_t len = std::strlen(folder);
    return std::strncmp(file, folder, len) == 0 && file[len] == '/';
}

// Opened for reading and writing, the FIFO opens at once and never reads as ended:
// the read waits for the test's byte, however late it comes.
void waitForRelease()
{
    char path[4096];
    std::snprintf(path, sizeof path, "%s/release", std::getenv("SLOW_SYNC_MARKS"));
    const int fd = open(path, O_RDWR | O_CLOEXEC);
    mark("syncing");
    if (fd < 0)
        return;
    char byte;
    while (read(fd, &byte, 1) < 0 && errno == EINTR) {}
    close(fd);
    released = true;
}

} // namespace

extern "C" int fsync(int fd)
{
    if (released || !inSlowFolder(fd))
        return static_cast<int>(syscall(SYS_fsync, fd));
    waitForRelease();
    const int result = static_cast<int>(syscall(SYS_fsync, fd));
    const int saved = errno;
    mark("synced");
    errno = saved;
    return result;
}
