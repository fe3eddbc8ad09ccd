#include "atomicwrite.h"

#include "fileerrors.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace toolkit {

namespace {

const QString cannotCreate = QStringLiteral("Cannot create the file");
const QString cannotWrite = QStringLiteral("Cannot write the file");
const QString changedMeanwhile = QStringLiteral("it changed while it was being written; nothing was replaced");

// Links followed before a path counts as a loop, as the kernel's own bound.
constexpr int maxLinks = 40;

QByteArray folderOf(const QByteArray& file)
{
    const qsizetype slash = file.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return file.left(std::max<qsizetype>(slash, 1));
}

QByteArray inFolder(const QByteArray& folder, const QByteArray& name)
{
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

// Makes the call again while a signal interrupts it; its result once it was not.
template <class Call>
auto untilNotInterrupted(Call call)
{
    decltype(call()) result;
    while ((result = call()) == -1 && errno == EINTR) {}
    return result;
}

QString refusal(mode_t mode) { return kindOtherThanRegular(mode) + QStringLiteral("; nothing was written"); }

// A short name of our own in the folder: ".qel-" and eight letters, so that any
// name the folder can hold can be replaced.
QByteArray shortName(const QByteArray& folder)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray suffix(8, Qt::Uninitialized);
    for (char& c : suffix)
        c = letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
    return inFolder(folder, ".qel-" + suffix);
}

// One write of a file: the path as the caller named it, which every message names;
// the file its links lead to, which gets the bytes; and the temporary file that
// holds them until it takes that file's place. A step that fails throws through
// fail(). What is not placed is removed when the object goes: the unnamed
// temporary with its descriptor, a named one by unlink.
class AtomicWrite {
public:
    explicit AtomicWrite(const QString& path) : path_(path) {}
    ~AtomicWrite()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (!name_.isEmpty())
            ::unlink(name_.constData());
    }
    AtomicWrite(const AtomicWrite&) = delete;
    AtomicWrite& operator=(const AtomicWrite&) = delete;

    // The owner, group and mode come from the file the links lead to, the same
    // file that is replaced. Renaming over a device, a pipe or a socket would put a
    // plain file in its place for every other program.
    void lookAtTarget()
    {
        target_ = finalTarget(QFile::encodeName(path_));
        folder_ = folderOf(target_);
        replacing_ = ::lstat(target_.constData(), &old_) == 0;
        if (!replacing_ && errno != ENOENT)
            fail(cannotCreate, errno);
        if (replacing_ && !S_ISREG(old_.st_mode))
            fail(cannotWrite, refusal(old_.st_mode));
        // The effective ids decide, as they decide an open for writing.
        if (replacing_ && ::faccessat(AT_FDCWD, target_.constData(), W_OK, AT_EACCESS) != 0 && errno == EACCES)
            fail(cannotWrite, QStringLiteral("it is write-protected; nothing was written"));
    }

    // The temporary file, unnamed (O_TMPFILE) wherever the file system allows, since
    // a named file is left behind when the program is killed before it can remove
    // it. Only where the open is refused for the flag itself (EOPNOTSUPP from a file
    // system without unnamed files, EISDIR or EINVAL from kernels and file systems
    // that do not know it) is the file named from the start. Made 0600 to replace a
    // file (its owner and mode follow), else with the mode a plain new file gets.
    void createTemporary()
    {
        const mode_t mode = replacing_ ? 0600 : 0666;
        fd_ = untilNotInterrupted([&] { return ::open(folder_.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode); });
        if (fd_ >= 0)
            return;
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            fail(cannotCreate, errno);
        name_ = freeName(cannotCreate, [&](const QByteArray& name) {
            fd_ = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
            return fd_ >= 0 ? 0 : errno;
        });
    }

    // The bytes, and for a replacement the old file's owner, group and mode; then
    // the sync. The mode comes after the bytes: a write by a process that is not
    // root clears the set-user-ID and set-group-ID bits.
    void fill(const QByteArray& bytes)
    {
        const mode_t mode = replacing_ ? takeOwnership() : 0;
        writeAll(bytes);
        if (replacing_ && ::fchmod(fd_, mode) != 0 && errno != EPERM)
            fail(cannotWrite, errno);
        if (untilNotInterrupted([&] { return ::fsync(fd_); }) != 0)
            fail(cannotWrite, errno);
    }

    // The placement: a replacement is renamed over the target once it has a name of
    // its own; a new file, or one whose target went meanwhile, takes the name only
    // if it is still free. Then the folder is synced.
    void place()
    {
        if (replacing_) {
            nameTemporary();
            closeTemporary();
        }
        if (targetIsThere()) {
            if (::rename(name_.constData(), target_.constData()) != 0)
                fail(cannotWrite, errno);
            name_.clear();
        } else {
            placeNew();
        }
        closeTemporary();
        syncFolder();
    }

private:
    [[noreturn]] void fail(const QString& what, const QString& cause) const { failFile(what, path_, cause); }
    [[noreturn]] void fail(const QString& what, int error) const { fail(what, systemCause(error)); }

    // The replaced file's owner and group, as far as the process may give them (EPERM,
    // or EINVAL for an id the system cannot map, leave the file its own). Returns the
    // mode the file is to get: the old one, without a set-id bit whose owner or group
    // the file did not get.
    mode_t takeOwnership()
    {
        if (::fchown(fd_, old_.st_uid, old_.st_gid) != 0) {
            if (errno != EPERM && errno != EINVAL)
                fail(cannotWrite, errno);
            if (::fchown(fd_, uid_t(-1), old_.st_gid) != 0 && errno != EPERM && errno != EINVAL)
                fail(cannotWrite, errno);
        }
        struct stat now {};
        if (::fstat(fd_, &now) != 0)
            fail(cannotWrite, errno);
        mode_t mode = old_.st_mode & 07777;
        if (now.st_uid != old_.st_uid)
            mode &= ~mode_t(S_ISUID);
        if (now.st_gid != old_.st_gid)
            mode &= ~mode_t(S_ISGID);
        return mode;
    }

    void writeAll(const QByteArray& bytes)
    {
        const char* p = bytes.constData();
        qint64 left = bytes.size();
        while (left > 0) {
            const ssize_t n = ::write(fd_, p, static_cast<std::size_t>(std::min<qint64>(left, qint64(1) << 30)));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                fail(cannotWrite, errno);
            if (n == 0)
                fail(cannotWrite, QStringLiteral("the system accepted no more bytes"));
            p += n;
            left -= n;
        }
    }

    // The file a path names in the end: the path itself, or where its chain of
    // symbolic links leads, which need not exist yet (a link to a file still to be
    // made).
    QByteArray finalTarget(QByteArray file) const
    {
        for (int links = 0;; ++links) {
            struct stat st {};
            if (::lstat(file.constData(), &st) != 0) {
                if (errno != ENOENT)
                    fail(cannotCreate, errno);
                return file;
            }
            if (!S_ISLNK(st.st_mode))
                return file;
            if (links == maxLinks)
                fail(cannotCreate, ELOOP);
            QByteArray to(st.st_size > 0 ? st.st_size + 1 : 256, Qt::Uninitialized);
            ssize_t n = 0;
            // The link may have grown since lstat; read until the whole text fits.
            while ((n = ::readlink(file.constData(), to.data(), std::size_t(to.size()))) == to.size())
                to.resize(to.size() * 2);
            if (n < 0)
                fail(cannotCreate, errno);
            to.truncate(n);
            file = to.startsWith('/') ? to : inFolder(folderOf(file), to);
        }
    }

    // Tries makeName with new short names in the folder until one is free and
    // returns it. makeName returns 0 once it has made the name, else the errno; a
    // name that exists, or a call a signal interrupted, is tried again with another.
    template <class MakeName>
    QByteArray freeName(const QString& what, MakeName makeName) const
    {
        for (int tries = 0; tries < 100; ++tries) {
            const QByteArray name = shortName(folder_);
            const int error = makeName(name);
            if (error == 0)
                return name;
            if (error != EEXIST && error != EINTR)
                fail(what, error);
        }
        fail(what, QStringLiteral("no free temporary name in its folder"));
    }

    // Links the unnamed temporary to a name, which must be free. Linking through
    // /proc works for every user; linkat(AT_EMPTY_PATH) would need
    // CAP_DAC_READ_SEARCH.
    int linkUnnamed(const QByteArray& name) const
    {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd_);
        return ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW);
    }

    // The complete unnamed file gets a short name of its own in the folder, to be
    // renamed over the target.
    void nameTemporary()
    {
        if (name_.isEmpty())
            name_ = freeName(cannotWrite, [&](const QByteArray& name) { return linkUnnamed(name) == 0 ? 0 : errno; });
    }

    // Closes the file; on Linux the descriptor is gone even when close fails.
    void closeTemporary()
    {
        if (fd_ < 0)
            return;
        const int closed = ::close(fd_);
        fd_ = -1;
        if (closed != 0 && errno != EINTR)
            fail(cannotWrite, errno);
    }

    // The target may have changed while the bytes were written: only the file that
    // was looked at is replaced. True when it is still there.
    bool targetIsThere() const
    {
        struct stat now {};
        if (::lstat(target_.constData(), &now) != 0) {
            if (errno != ENOENT)
                fail(cannotWrite, errno);
            return false;
        }
        if (!S_ISREG(now.st_mode))
            fail(cannotWrite, refusal(now.st_mode));
        if (!replacing_ || now.st_dev != old_.st_dev || now.st_ino != old_.st_ino)
            fail(cannotWrite, changedMeanwhile);
        return true;
    }

    // Gives the temporary the target's name only while no file has it: a file that
    // appears after the check stays as it is.
    void placeNew()
    {
        int placed = 0;
        if (name_.isEmpty()) {
            placed = untilNotInterrupted([&] { return linkUnnamed(target_); });
        } else {
            placed = ::renameat2(AT_FDCWD, name_.constData(), AT_FDCWD, target_.constData(), RENAME_NOREPLACE);
            if (placed != 0 && errno == EINVAL)
                placed = linkNamed();
        }
        if (placed != 0)
            fail(cannotWrite, errno == EEXIST ? changedMeanwhile : systemCause(errno));
        name_.clear();
    }

    // For a file system that refuses RENAME_NOREPLACE: a hard link, which does not
    // replace either, then the temporary name goes. Where there are no hard links
    // the rename is all there is.
    int linkNamed()
    {
        if (::link(name_.constData(), target_.constData()) == 0) {
            ::unlink(name_.constData());
            return 0;
        }
        if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS)
            return -1;
        return ::rename(name_.constData(), target_.constData());
    }

    void syncFolder() const
    {
        const int folder = untilNotInterrupted(
            [&] { return ::open(folder_.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
        if (folder < 0 && errno == EACCES)
            return;
        if (folder < 0)
            fail(cannotWrite, errno);
        const int synced = untilNotInterrupted([&] { return ::fsync(folder); });
        const int error = errno;
        ::close(folder);
        if (synced != 0 && error != EINVAL)
            fail(cannotWrite, error);
    }

    const QString path_;
    QByteArray target_;
    QByteArray folder_;
    bool replacing_ = false;
    struct stat old_ {};
    int fd_ = -1;
    QByteArray name_; // of the temporary, while it has one
};

} // namespace

// What it promises is written at its declaration in atomicwrite.h.
void writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    AtomicWrite write(path);
    write.lookAtTarget();
    write.createTemporary();
    write.fill(bytes);
    write.place();
}

} // namespace toolkit
