// The function that writes every file, called directly: a file replaced only by a
// complete one, the system's failures reported with the file's name, the target
// looked at again before it is replaced, a new file placed so that it cannot
// replace one, the folder synced after the placement, and what a replaced file
// keeps. The system calls it makes are steered from here where a real failure
// cannot be had.
#include "tests/support/child_process.h"
#include "tests/support/files.h"
#include "toolkit/atomicwrite.h"
#include "toolkit/errors.h"

#include <QMap>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// By call, the errors its next calls fail with, one each, in order; 0 lets a call
// through. The calls are those below, named for what they do for the writer:
// "open unnamed" (O_TMPFILE), "open named" (a ".qel-" name made), "open folder",
// "write", "fsync file", "fsync folder", "fchown", "linkat temporary" (to a
// ".qel-" name), "linkat" (to any other), "renameat2", "link", "rename".
using CallErrors = QMap<QByteArray, QList<int>>;

// What the test makes of the system calls of the writer. The toolkit is linked in
// statically, so its calls come to the functions below, and so do Qt's; only while
// the writer runs (watching) are they steered and logged.
struct Steering {
    bool watching = false;
    CallErrors errors;
    QByteArrayList log;                    // the calls in order, but the writes
    std::function<void()> duringSync;      // in the sync of the file, before it
    std::function<void()> beforePlacement; // before a link or renameat2 to a name not ".qel-"
    std::size_t shortWrite = 0;            // writes pass at most so many bytes, 0: all
    int firstWriteMode = -1;               // of the file the first write goes to
};
Steering steering;

bool isTemporaryName(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return std::strncmp(slash ? slash + 1 : path, ".qel-", 5) == 0;
}

// Logs the call and tells whether it is to fail, with errno set.
bool failsNow(const char* call, bool logged = true)
{
    if (!steering.watching)
        return false;
    if (logged)
        steering.log << call;
    QList<int>& errors = steering.errors[call];
    const int error = errors.isEmpty() ? 0 : errors.takeFirst();
    errno = error;
    return error != 0;
}

// A hook of the test, run while the writer runs, with the steering off.
void runHook(const std::function<void()>& hook)
{
    if (!steering.watching || !hook)
        return;
    steering.watching = false;
    hook();
    steering.watching = true;
}

} // namespace

extern "C" int open(const char* file, int flags, ...)
{
    mode_t mode = 0;
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list rest;
        va_start(rest, flags);
        mode = va_arg(rest, mode_t);
        va_end(rest);
    }
    const char* call = (flags & O_TMPFILE) == O_TMPFILE   ? "open unnamed"
        : (flags & O_DIRECTORY) != 0                      ? "open folder"
        : (flags & O_CREAT) != 0 && isTemporaryName(file) ? "open named"
                                                          : nullptr;
    if (call && failsNow(call))
        return -1;
    return static_cast<int>(::syscall(SYS_openat, AT_FDCWD, file, flags, mode));
}

extern "C" ssize_t write(int fd, const void* bytes, size_t count)
{
    if (steering.watching && fd > STDERR_FILENO) {
        struct stat st {};
        if (steering.firstWriteMode < 0 && ::fstat(fd, &st) == 0)
            steering.firstWriteMode = int(st.st_mode & 07777);
        if (failsNow("write", false))
            return -1;
        if (steering.shortWrite > 0)
            count = std::min(count, steering.shortWrite);
    }
    return ::syscall(SYS_write, fd, bytes, count);
}

extern "C" int fsync(int fd)
{
    struct stat st {};
    const bool folder = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
    if (!folder)
        runHook(steering.duringSync);
    if (failsNow(folder ? "fsync folder" : "fsync file"))
        return -1;
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

extern "C" int fchown(int fd, uid_t owner, gid_t group)
{
    if (failsNow("fchown"))
        return -1;
    return static_cast<int>(::syscall(SYS_fchown, fd, owner, group));
}

extern "C" int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags)
{
    const bool temporary = isTemporaryName(to);
    if (!temporary)
        runHook(steering.beforePlacement);
    if (failsNow(temporary ? "linkat temporary" : "linkat"))
        return -1;
    return static_cast<int>(::syscall(SYS_linkat, fromFolder, from, toFolder, to, flags));
}

extern "C" int link(const char* from, const char* to)
{
    runHook(steering.beforePlacement);
    if (failsNow("link"))
        return -1;
    return static_cast<int>(::syscall(SYS_linkat, AT_FDCWD, from, AT_FDCWD, to, 0));
}

extern "C" int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags)
{
    runHook(steering.beforePlacement);
    if (failsNow("renameat2"))
        return -1;
    return static_cast<int>(::syscall(SYS_renameat2, fromFolder, from, toFolder, to, flags));
}

extern "C" int rename(const char* from, const char* to)
{
    if (failsNow("rename"))
        return -1;
    return static_cast<int>(::syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, 0));
}

namespace {

// The bytes the tests write: a line per number, so a byte repeated or lost shows.
QByteArray newBytes()
{
    QByteArray bytes;
    for (int k = 0; k < 4000; ++k)
        bytes += QByteArray::number(k) + '\n';
    return bytes;
}

const QByteArray oldBytes = "the file as it was before\n";
const QByteArray otherBytes = "another program's file";

// Writes the bytes to path through the writer, steered; "done" or the message of
// its error.
QString writeTo(const QString& path, const QByteArray& bytes = newBytes())
{
    steering.watching = true;
    QString result = QStringLiteral("done");
    try {
        toolkit::writeFileAtomically(path, bytes);
    } catch (const toolkit::IOException& e) {
        result = QString::fromUtf8(e.what());
    } catch (const std::exception& e) {
        result = QStringLiteral("wrong error: ") + QString::fromUtf8(e.what());
    }
    steering.watching = false;
    return result;
}

QString failure(const char* what, const QString& path, const QString& cause)
{
    return QStringLiteral("Cannot %1 the file \"%2\": %3").arg(QLatin1String(what), path, cause);
}

QString failure(const char* what, const QString& path, int error)
{
    return failure(what, path, QString::fromLocal8Bit(std::strerror(error)));
}

const QString changedMeanwhile = QStringLiteral("it changed while it was being written; nothing was replaced");

struct stat statusOf(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        st.st_mode = 0;
    return st;
}

mode_t modeOf(const QString& path) { return statusOf(path).st_mode & 07777; }

// What identifies a node: its type and permissions, its device numbers, its inode.
struct Node {
    mode_t mode = 0;
    dev_t rdev = 0;
    ino_t ino = 0;
    bool operator==(const Node&) const = default;
};

Node nodeAt(const QString& path)
{
    const struct stat st = statusOf(path);
    return {st.st_mode, st.st_rdev, st.st_ino};
}

// A Unix socket bound at path; the node stays after the socket is closed.
bool makeSocket(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (name.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0)
        ::close(fd);
    return bound;
}

// In a child process: the bytes written to args[0].
const support::ChildJob writeJob("write", [](const QStringList& args) { return writeTo(args.at(0)); });

// In a child process: the write to args[0], which stops in the sync of the file,
// once it has said so, until the process is killed.
const support::ChildJob stopsInSyncJob("stops in sync", [](const QStringList& args) {
    steering.duringSync = [] {
        std::fputs("in sync\n", stdout);
        std::fflush(stdout);
        for (;;)
            ::pause();
    };
    return writeTo(args.at(0));
});

// A child that is root (user 0), or that user with the group of the same number,
// in group 4242 too when inGroup.
support::ChildSetup asUser(uint user, bool inGroup)
{
    if (user == 0)
        return {};
    return support::asUser(uid_t(user), inGroup ? std::vector<gid_t>{4242} : std::vector<gid_t>{});
}

} // namespace

class TestAtomicWrite : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }

private slots:
    void init()
    {
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
    }
    void cleanup() { steering = Steering(); }

    // A target that cannot be a file, or is no regular file after its links are
    // followed, is refused before anything is written and stays what it was.
    // Renaming over a special file would leave a plain file there for every other
    // program.
    void targetRefused_data()
    {
        QTest::addColumn<QString>("kind"); // what is at the target
        QTest::addColumn<QString>("says");
        const QString notRegular = QStringLiteral("Cannot write the file \"@\": it is %1, not a regular file; "
                                                  "nothing was written");
        QTest::newRow("folder missing") << "folder missing" << failure("create", "@", ENOENT);
        QTest::newRow("below a regular file") << "below a regular file" << failure("create", "@", ENOTDIR);
        QTest::newRow("folder") << "folder" << notRegular.arg("a directory");
        QTest::newRow("FIFO") << "FIFO" << notRegular.arg("a pipe (FIFO)");
        QTest::newRow("character device") << "character device" << notRegular.arg("a character device");
        QTest::newRow("block device") << "block device" << notRegular.arg("a block device");
        QTest::newRow("socket") << "socket" << notRegular.arg("a socket");
        QTest::newRow("link to a FIFO") << "link to a FIFO" << notRegular.arg("a pipe (FIFO)");
    }
    void targetRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, says);
        QString target = path(QStringLiteral("m.off"));
        const QByteArray name = QFile::encodeName(target);
        QString node = target; // what must stay as it is
        if (kind == "folder missing") {
            target = path(QStringLiteral("no/such/m.off"));
        } else if (kind == "below a regular file") {
            support::writeBytes(path(QStringLiteral("plain")), oldBytes);
            target = node = path(QStringLiteral("plain/m.off"));
        } else if (kind == "folder") {
            QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("m.off/inside")));
        } else if (kind == "FIFO") {
            QCOMPARE(::mkfifo(name.constData(), 0644), 0);
        } else if (kind == "character device") {
            // The numbers of /dev/null: harmless should anything write into it.
            if (::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                QSKIP("no device nodes can be made here");
        } else if (kind == "block device") {
            // A number for local use that no driver answers.
            if (::mknod(name.constData(), S_IFBLK | 0660, makedev(240, 7)) != 0)
                QSKIP("no device nodes can be made here");
        } else if (kind == "socket") {
            QVERIFY(makeSocket(target));
        } else {
            node = path(QStringLiteral("pipe"));
            QCOMPARE(::mkfifo(QFile::encodeName(node).constData(), 0644), 0);
            QVERIFY(QFile::link(QStringLiteral("pipe"), target));
        }
        const Node before = nodeAt(node);
        const Node linkBefore = nodeAt(target);
        const QStringList entries = support::entries(dir.path());

        QCOMPARE(writeTo(target), QString(says).replace('@', target));

        QCOMPARE(nodeAt(node), before);
        QCOMPARE(nodeAt(target), linkBefore);
        QCOMPARE(support::entries(dir.path()), entries);
        if (kind == "folder")
            QVERIFY(QFileInfo(path(QStringLiteral("m.off/inside"))).isDir());
        if (kind == "below a regular file")
            QCOMPARE(support::bytesOf(path(QStringLiteral("plain"))), oldBytes);
    }

    // The write goes to m.off, which is a link (or a chain of them); the file the
    // links lead to gets the bytes and keeps its mode, the links stay as they were.
    // A chain is followed as far as the kernel follows one, 40 links.
    void throughSymbolicLinks_data()
    {
        QTest::addColumn<QStringList>("links");   // "name>text" for each link
        QTest::addColumn<QString>("destination"); // the file that gets the bytes
        QTest::addColumn<bool>("existing");       // it is there before
        QTest::addColumn<QString>("error");       // else the error
        QTest::newRow("to a file in another folder")
            << QStringList{"m.off>real/target.off"} << "real/target.off" << true << "";
        QTest::newRow("a chain, relative and absolute")
            << QStringList{"m.off>sub/a", "sub/a>@/real/target.off"} << "real/target.off" << true << "";
        QTest::newRow("to a file still to be made")
            << QStringList{"m.off>real/new.off"} << "real/new.off" << false << "";
        QTest::newRow("a loop") << QStringList{"m.off>n.off", "n.off>m.off"} << "" << false
                                << failure("create", "@/m.off", ELOOP);
        for (const int length : {10, 40, 41}) {
            QStringList chain{QStringLiteral("m.off>sub/1")};
            for (int k = 1; k < length - 1; ++k)
                chain << QStringLiteral("sub/%1>%2").arg(k).arg(k + 1);
            chain << QStringLiteral("sub/%1>../real/target.off").arg(length - 1);
            QTest::addRow("a chain of %d links", length)
                << chain << (length > 40 ? "" : "real/target.off") << true
                << (length > 40 ? failure("create", "@/m.off", ELOOP) : QString());
        }
    }
    void throughSymbolicLinks()
    {
        QFETCH(QStringList, links);
        QFETCH(QString, destination);
        QFETCH(bool, existing);
        QFETCH(QString, error);
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("real")));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("sub")));
        if (existing) {
            support::writeBytes(path(QStringLiteral("real/target.off")), oldBytes);
            QCOMPARE(::chmod(QFile::encodeName(path(QStringLiteral("real/target.off"))).constData(), 0640), 0);
        }
        for (const QString& link : links) {
            const QString text = link.section(QLatin1Char('>'), 1).replace(QLatin1Char('@'), dir.path());
            QVERIFY(QFile::link(text, path(link.section(QLatin1Char('>'), 0, 0))));
        }
        const QStringList real = support::entries(path(QStringLiteral("real")));
        const QByteArray start = QFile::encodeName(path(QStringLiteral("m.off")));
        // The kernel follows the chain to the file exactly when the writer does.
        struct stat st {};
        if (existing)
            QCOMPARE(::stat(start.constData(), &st) == 0, error.isEmpty());

        QCOMPARE(writeTo(path(QStringLiteral("m.off"))),
                 error.isEmpty() ? QStringLiteral("done") : QString(error).replace('@', dir.path()));

        for (const QString& link : links) {
            const QString name = path(link.section(QLatin1Char('>'), 0, 0));
            QVERIFY2(QFileInfo(name).isSymLink(), qPrintable(name));
        }
        if (destination.isEmpty()) {
            QCOMPARE(support::entries(path(QStringLiteral("real"))), real);
            if (existing)
                QCOMPARE(support::bytesOf(path(QStringLiteral("real/target.off"))), oldBytes);
            return;
        }
        QCOMPARE(support::bytesOf(path(destination)), newBytes());
        QCOMPARE(support::entries(path(QStringLiteral("real"))), QStringList{QFileInfo(destination).fileName()});
        if (existing)
            QCOMPARE(modeOf(path(destination)), mode_t(0640));
    }

    // A new file gets 0666 less the umask, as an editor's would; a replaced one its
    // old mode. While the bytes are written, a file that is to replace another can
    // be read by its owner only, named or not.
    void modes_data()
    {
        QTest::addColumn<bool>("named");  // the file system has no unnamed files
        QTest::addColumn<int>("oldMode"); // of the file replaced, 0: none
        QTest::addColumn<int>("mask");    // the umask
        QTest::addColumn<int>("whileWritten");
        QTest::addColumn<int>("mode"); // afterwards
        for (const bool named : {false, true}) {
            const char* how = named ? ", named temporary" : "";
            QTest::addRow("new, umask 0%s", how) << named << 0 << 0 << 0666 << 0666;
            QTest::addRow("new, umask 027%s", how) << named << 0 << 027 << 0640 << 0640;
            QTest::addRow("replacing 0644, umask 0%s", how) << named << 0644 << 0 << 0600 << 0644;
            QTest::addRow("replacing 0604, umask 027%s", how) << named << 0604 << 027 << 0600 << 0604;
        }
    }
    void modes()
    {
        QFETCH(bool, named);
        QFETCH(int, oldMode);
        QFETCH(int, mask);
        QFETCH(int, whileWritten);
        QFETCH(int, mode);
        const QString target = path(QStringLiteral("m.off"));
        if (oldMode != 0) {
            support::writeBytes(target, oldBytes);
            QCOMPARE(::chmod(QFile::encodeName(target).constData(), mode_t(oldMode)), 0);
        }
        if (named)
            steering.errors["open unnamed"] = {EOPNOTSUPP};
        const mode_t maskBefore = ::umask(mode_t(mask));

        const QString result = writeTo(target);

        ::umask(maskBefore);
        QCOMPARE(result, QStringLiteral("done"));
        QCOMPARE(steering.log.contains("open named"), named);
        QCOMPARE(steering.firstWriteMode, whileWritten);
        QCOMPARE(int(modeOf(target)), mode);
        QCOMPARE(support::bytesOf(target), newBytes());
    }

    // Run as root, or as another user in a child process, the write replaces a file
    // of uid and gid 4242. The new file keeps the owner where the process may give
    // it away, and the group wherever the process belongs to it; the mode always,
    // except a set-user-ID bit on a file whose owner could not be given, and a
    // set-group-ID bit on one whose group could not.
    void keepsOwnerGroupAndMode_data()
    {
        QTest::addColumn<uint>("user");    // the process's uid and gid, 0: root
        QTest::addColumn<bool>("inGroup"); // it belongs to group 4242 too
        QTest::addColumn<uint>("mode");    // of the old file
        QTest::addColumn<uint>("owner");   // of the new file
        QTest::addColumn<uint>("group");   // of the new file
        QTest::addColumn<uint>("newMode"); // of the new file
        QTest::newRow("root") << 0u << false << 0640u << 4242u << 4242u << 0640u;
        QTest::newRow("root, set-user-ID") << 0u << false << 04755u << 4242u << 4242u << 04755u;
        QTest::newRow("root, set-group-ID") << 0u << false << 02755u << 4242u << 4242u << 02755u;
        QTest::newRow("a user in the file's group") << 4243u << true << 0664u << 4243u << 4242u << 0664u;
        QTest::newRow("a user in the file's group, set-group-ID")
            << 4243u << true << 02775u << 4243u << 4242u << 02775u;
        QTest::newRow("a user in the file's group, set-user-ID") << 4243u << true << 04775u << 4243u << 4242u << 0775u;
        QTest::newRow("a user outside it") << 4243u << false << 0666u << 4243u << 4243u << 0666u;
        QTest::newRow("a user outside it, set-user-ID") << 4243u << false << 04757u << 4243u << 4243u << 0757u;
        QTest::newRow("a user outside it, set-group-ID") << 4243u << false << 02757u << 4243u << 4243u << 0757u;
    }
    void keepsOwnerGroupAndMode()
    {
        QFETCH(uint, user);
        QFETCH(bool, inGroup);
        QFETCH(uint, mode);
        QFETCH(uint, owner);
        QFETCH(uint, group);
        QFETCH(uint, newMode);
        if (::geteuid() != 0)
            QSKIP("needs root, to give files away and to become other users");
        const QString target = path(QStringLiteral("m.off"));
        support::writeBytes(target, "another user's file");
        const QByteArray name = QFile::encodeName(target);
        QCOMPARE(::chown(name.constData(), 4242, 4242), 0);
        QCOMPARE(::chmod(name.constData(), mode), 0);
        // Another user must reach the folder and make files in it.
        QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);

        QCOMPARE(support::inChildProcess(writeJob, {target}, asUser(user, inGroup)), QStringLiteral("done"));

        const struct stat st = statusOf(target);
        QCOMPARE(uint(st.st_uid), owner);
        QCOMPARE(uint(st.st_gid), group);
        QCOMPARE(uint(st.st_mode), uint(S_IFREG) | newMode);
        QCOMPARE(support::bytesOf(target), newBytes());
        QCOMPARE(support::entries(dir.path()), QStringList{QStringLiteral("m.off")});
    }

    // A file its user may not write (after the links are followed) is refused before
    // anything is written and stays as it was; root, who may write it, replaces it.
    void writeProtected_data()
    {
        QTest::addColumn<uint>("user");        // owns the file and writes it, 0: root
        QTest::addColumn<uint>("mode");        // of the file
        QTest::addColumn<bool>("throughLink"); // the write goes to a link to it
        QTest::addColumn<bool>("refused");
        QTest::newRow("a user's own 0444 file") << 4243u << 0444u << false << true;
        QTest::newRow("a user's own 0444 file, through a link") << 4243u << 0444u << true << true;
        QTest::newRow("a user's own 0644 file") << 4243u << 0644u << false << false;
        QTest::newRow("a user's own 0644 file, through a link") << 4243u << 0644u << true << false;
        QTest::newRow("root's 0444 file") << 0u << 0444u << false << false;
    }
    void writeProtected()
    {
        QFETCH(uint, user);
        QFETCH(uint, mode);
        QFETCH(bool, throughLink);
        QFETCH(bool, refused);
        if (::geteuid() != 0)
            QSKIP("needs root, to become another user");
        const QString file = path(QStringLiteral("m.off"));
        support::writeBytes(file, oldBytes);
        const QByteArray name = QFile::encodeName(file);
        QCOMPARE(::chown(name.constData(), user, user), 0);
        QCOMPARE(::chmod(name.constData(), mode), 0);
        QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
        const QString target = throughLink ? path(QStringLiteral("link.off")) : file;
        if (throughLink)
            QVERIFY(QFile::link(QStringLiteral("m.off"), target));
        const QStringList before = support::entries(dir.path());

        const QString result = support::inChildProcess(writeJob, {target}, asUser(user, false));

        if (refused) {
            QCOMPARE(result, failure("write", target, "it is write-protected; nothing was written"));
            QCOMPARE(support::bytesOf(file), oldBytes);
        } else {
            QCOMPARE(result, QStringLiteral("done"));
            QCOMPARE(support::bytesOf(file), newBytes());
        }
        const struct stat st = statusOf(file);
        QCOMPARE(uint(st.st_mode), uint(S_IFREG) | mode);
        QCOMPARE(uint(st.st_uid), user);
        QCOMPARE(support::entries(dir.path()), before);
        if (throughLink)
            QVERIFY(QFileInfo(target).isSymLink());
    }

    // Every name the folder can hold, up to the longest, is written new and
    // replaced.
    void namesOfEveryLength_data()
    {
        QTest::addColumn<int>("length"); // in bytes
        QTest::addColumn<bool>("existing");
        for (const int length : {1, 248, 249, 255})
            for (const bool existing : {false, true})
                QTest::addRow("%d bytes, %s", length, existing ? "replaced" : "new") << length << existing;
    }
    void namesOfEveryLength()
    {
        QFETCH(int, length);
        QFETCH(bool, existing);
        const QString name(length, QLatin1Char('n'));
        if (existing)
            support::writeBytes(path(name), oldBytes);

        QCOMPARE(writeTo(path(name)), QStringLiteral("done"));

        QCOMPARE(support::bytesOf(path(name)), newBytes());
        QCOMPARE(support::entries(dir.path()), QStringList{name});
    }

    // A system call of the write that fails. The write fails with the file's name
    // and the system's cause, an existing file stays as it was and no temporary file
    // is left, unless the failure comes after the placement (the folder's sync). A
    // sync that fails is how a network or quota file system reports a late
    // failure. A call a signal interrupts is made again; an owner or group the
    // process may not give, or the system cannot map, is left; a file system
    // without unnamed files gets a named temporary file; a folder that cannot be
    // synced is left unsynced.
    void callFails_data()
    {
        QTest::addColumn<CallErrors>("errors");
        QTest::addColumn<bool>("existing"); // an older file is replaced
        QTest::addColumn<QString>("says");  // the error, "" for none
        QTest::addColumn<bool>("placed");   // the new bytes are in the file afterwards
        const auto cannotWrite = [](int error) { return failure("write", "@", error); };
        const auto cannotCreate = [](int error) { return failure("create", "@", error); };
        const QList<int> noUnnamed{EOPNOTSUPP};
        QTest::newRow("file's sync: I/O error, replacing")
            << CallErrors{{"fsync file", {EIO}}} << true << cannotWrite(EIO) << false;
        QTest::newRow("file's sync: disk full, new")
            << CallErrors{{"fsync file", {ENOSPC}}} << false << cannotWrite(ENOSPC) << false;
        QTest::newRow("file's sync: quota, new")
            << CallErrors{{"fsync file", {EDQUOT}}} << false << cannotWrite(EDQUOT) << false;
        QTest::newRow("file's sync interrupted") << CallErrors{{"fsync file", {EINTR}}} << true << "" << true;
        QTest::newRow("write: disk full") << CallErrors{{"write", {ENOSPC}}} << true << cannotWrite(ENOSPC) << false;
        QTest::newRow("write interrupted") << CallErrors{{"write", {EINTR, EINTR}}} << true << "" << true;
        QTest::newRow("open of the unnamed file interrupted")
            << CallErrors{{"open unnamed", {EINTR}}} << false << "" << true;
        QTest::newRow("unnamed file: disk full")
            << CallErrors{{"open unnamed", {ENOSPC}}} << true << cannotCreate(ENOSPC) << false;
        QTest::newRow("naming the unnamed file interrupted")
            << CallErrors{{"linkat temporary", {EINTR}}} << true << "" << true;
        QTest::newRow("placing a new file interrupted") << CallErrors{{"linkat", {EINTR}}} << false << "" << true;
        QTest::newRow("no unnamed files (EOPNOTSUPP)")
            << CallErrors{{"open unnamed", {EOPNOTSUPP}}} << true << "" << true;
        QTest::newRow("unnamed files unknown to the kernel (EISDIR)")
            << CallErrors{{"open unnamed", {EISDIR}}} << true << "" << true;
        QTest::newRow("unnamed files unknown (EINVAL)") << CallErrors{{"open unnamed", {EINVAL}}} << true << "" << true;
        QTest::newRow("no unnamed files, sync fails")
            << CallErrors{{"open unnamed", noUnnamed}, {"fsync file", {EIO}}} << true << cannotWrite(EIO) << false;
        QTest::newRow("no unnamed files, open of the named one interrupted")
            << CallErrors{{"open unnamed", noUnnamed}, {"open named", {EINTR}}} << false << "" << true;
        QTest::newRow("no unnamed files, no free name")
            << CallErrors{{"open unnamed", noUnnamed}, {"open named", QList<int>(100, EEXIST)}} << true
            << failure("create", "@", "no free temporary name in its folder") << false;
        QTest::newRow("owner not given (EPERM)") << CallErrors{{"fchown", {EPERM, EPERM}}} << true << "" << true;
        QTest::newRow("owner cannot be mapped (EINVAL)")
            << CallErrors{{"fchown", {EINVAL, EINVAL}}} << true << "" << true;
        QTest::newRow("owner: I/O error") << CallErrors{{"fchown", {EIO}}} << true << cannotWrite(EIO) << false;
        QTest::newRow("folder's sync: I/O error, new")
            << CallErrors{{"fsync folder", {EIO}}} << false << cannotWrite(EIO) << true;
        QTest::newRow("folder's sync: I/O error, replacing")
            << CallErrors{{"fsync folder", {EIO}}} << true << cannotWrite(EIO) << true;
        QTest::newRow("folder's sync interrupted") << CallErrors{{"fsync folder", {EINTR}}} << true << "" << true;
        QTest::newRow("folder cannot be synced (EINVAL)")
            << CallErrors{{"fsync folder", {EINVAL}}} << true << "" << true;
        QTest::newRow("folder may not be read") << CallErrors{{"open folder", {EACCES}}} << true << "" << true;
    }
    void callFails()
    {
        QFETCH(CallErrors, errors);
        QFETCH(bool, existing);
        QFETCH(QString, says);
        QFETCH(bool, placed);
        const QString target = path(QStringLiteral("m.off"));
        if (existing)
            support::writeBytes(target, oldBytes);
        steering.errors = errors;

        const QString result = writeTo(target);

        QCOMPARE(result, says.isEmpty() ? QStringLiteral("done") : QString(says).replace('@', target));
        for (auto call = steering.errors.cbegin(); call != steering.errors.cend(); ++call)
            QVERIFY2(call.value().isEmpty(), (call.key() + " was called less often than steered").constData());
        QCOMPARE(support::bytesOf(target), placed ? newBytes() : existing ? oldBytes : QByteArrayLiteral("<missing>"));
        QCOMPARE(support::entries(dir.path()), existing || placed ? QStringList{"m.off"} : QStringList{});
    }

    // A write that writes fewer bytes than asked goes on from where it stopped.
    void shortWrites()
    {
        const QString target = path(QStringLiteral("m.off"));
        steering.shortWrite = 1000;
        QCOMPARE(writeTo(target), QStringLiteral("done"));
        QCOMPARE(support::bytesOf(target), newBytes());
    }

    // The target is looked at again just before the file is placed. What has turned
    // into a special file, a link or another file while the bytes were written is
    // not replaced, nor is a file another program makes after that look, just before
    // the placement; a target that is gone is written as a new file.
    void targetChangesMeanwhile_data()
    {
        QTest::addColumn<bool>("existing");         // m.off is there when the write begins
        QTest::addColumn<CallErrors>("fileSystem"); // what it lacks
        QTest::addColumn<QString>("inSync");        // what happens to m.off in the file's sync
        QTest::addColumn<bool>("madeBeforePlacement");
        QTest::addColumn<QString>("says");     // the error, "" for none
        QTest::addColumn<QByteArray>("bytes"); // in m.off afterwards
        const CallErrors unnamed;
        const CallErrors named{{"open unnamed", {EOPNOTSUPP}}};
        const CallErrors noReplaceRefused{{"open unnamed", {EOPNOTSUPP}}, {"renameat2", {EINVAL}}};
        QTest::newRow("becomes a FIFO") << true << unnamed << "fifo" << false
                                        << "it is a pipe (FIFO), not a regular file; nothing was written"
                                        << QByteArray("<FIFO>");
        QTest::newRow("a link to the same file")
            << true << unnamed << "link" << false << "it is a symbolic link, not a regular file; nothing was written"
            << oldBytes;
        QTest::newRow("replaced by another file")
            << true << unnamed << "other" << false << changedMeanwhile << otherBytes;
        QTest::newRow("made where there was none")
            << false << unnamed << "other" << false << changedMeanwhile << otherBytes;
        QTest::newRow("removed") << true << unnamed << "remove" << false << "" << newBytes();
        QTest::newRow("made just before a new file is linked")
            << false << unnamed << "" << true << changedMeanwhile << otherBytes;
        QTest::newRow("made just before a new named file is renamed")
            << false << named << "" << true << changedMeanwhile << otherBytes;
        QTest::newRow("made just before a new named file is linked, without RENAME_NOREPLACE")
            << false << noReplaceRefused << "" << true << changedMeanwhile << otherBytes;
        QTest::newRow("removed, then made just before the placement")
            << true << unnamed << "remove" << true << changedMeanwhile << otherBytes;
    }
    void targetChangesMeanwhile()
    {
        QFETCH(bool, existing);
        QFETCH(CallErrors, fileSystem);
        QFETCH(QString, inSync);
        QFETCH(bool, madeBeforePlacement);
        QFETCH(QString, says);
        QFETCH(QByteArray, bytes);
        const QString target = path(QStringLiteral("m.off"));
        const QByteArray name = QFile::encodeName(target);
        if (existing) {
            support::writeBytes(target, oldBytes);
            QCOMPARE(::chmod(name.constData(), 0644), 0);
        }
        // Made before the old file goes, so it cannot get the old file's inode.
        const auto makeOther = [&] {
            if (QFileInfo::exists(target))
                return;
            support::writeBytes(path(QStringLiteral("other")), otherBytes);
            ::chmod(QFile::encodeName(path(QStringLiteral("other"))).constData(), 0600);
            ::rename(QFile::encodeName(path(QStringLiteral("other"))).constData(), name.constData());
        };
        steering.duringSync = [&] {
            if (inSync == "fifo") {
                QFile::remove(target);
                ::mkfifo(name.constData(), 0644);
            } else if (inSync == "link") {
                ::rename(name.constData(), QFile::encodeName(path(QStringLiteral("real.off"))).constData());
                ::symlink("real.off", name.constData());
            } else if (inSync == "other") {
                ::rename(name.constData(), QFile::encodeName(path(QStringLiteral("gone"))).constData());
                makeOther();
                QFile::remove(path(QStringLiteral("gone")));
            } else if (inSync == "remove") {
                QFile::remove(target);
            }
        };
        if (madeBeforePlacement)
            steering.beforePlacement = makeOther;
        steering.errors = fileSystem;

        QCOMPARE(writeTo(target), says.isEmpty() ? QStringLiteral("done") : failure("write", target, says));

        if (inSync == "fifo") {
            QVERIFY(S_ISFIFO(nodeAt(target).mode));
        } else if (inSync == "link") {
            QVERIFY(QFileInfo(target).isSymLink());
            QCOMPARE(support::bytesOf(path(QStringLiteral("real.off"))), bytes);
        } else {
            QCOMPARE(support::bytesOf(target), bytes);
        }
        if (bytes == otherBytes)
            QCOMPARE(modeOf(target), mode_t(0600));
        QCOMPARE(support::entries(dir.path()),
                 (inSync == "link" ? QStringList{"m.off", "real.off"} : QStringList{"m.off"}));
    }

    // Once the file is in place, and only then, the folder is synced, so that the
    // new name survives a power cut. A new file takes its name with a call that
    // fails if the name exists: linkat, renameat2 with RENAME_NOREPLACE, or link;
    // only a replacement is renamed over the target.
    void folderSyncedAfterPlacement_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::addColumn<CallErrors>("fileSystem"); // what it lacks
        QTest::addColumn<QByteArrayList>("calls");  // that place the file, and the folder's sync
        const QList<int> noUnnamed{EOPNOTSUPP};
        QTest::newRow("new") << false << CallErrors{} << QByteArrayList{"linkat", "fsync folder"};
        QTest::newRow("replacing") << true << CallErrors{}
                                   << QByteArrayList{"linkat temporary", "rename", "fsync folder"};
        QTest::newRow("new, named temporary")
            << false << CallErrors{{"open unnamed", noUnnamed}} << QByteArrayList{"renameat2", "fsync folder"};
        QTest::newRow("replacing, named temporary")
            << true << CallErrors{{"open unnamed", noUnnamed}} << QByteArrayList{"rename", "fsync folder"};
        QTest::newRow("new, named temporary, no RENAME_NOREPLACE")
            << false << CallErrors{{"open unnamed", noUnnamed}, {"renameat2", {EINVAL}}}
            << QByteArrayList{"renameat2", "link", "fsync folder"};
        QTest::newRow("new, named temporary, no RENAME_NOREPLACE, no hard links")
            << false << CallErrors{{"open unnamed", noUnnamed}, {"renameat2", {EINVAL}}, {"link", {EPERM}}}
            << QByteArrayList{"renameat2", "link", "rename", "fsync folder"};
    }
    void folderSyncedAfterPlacement()
    {
        QFETCH(bool, existing);
        QFETCH(CallErrors, fileSystem);
        QFETCH(QByteArrayList, calls);
        const QString target = path(QStringLiteral("m.off"));
        if (existing)
            support::writeBytes(target, oldBytes);
        steering.errors = fileSystem;

        QCOMPARE(writeTo(target), QStringLiteral("done"));

        const QByteArrayList placing{"linkat temporary", "linkat", "renameat2", "link", "rename", "fsync folder"};
        QByteArrayList seen;
        for (const QByteArray& call : std::as_const(steering.log))
            if (placing.contains(call))
                seen << call;
        QCOMPARE(seen, calls);
        QCOMPARE(support::bytesOf(target), newBytes());
        QCOMPARE(support::entries(dir.path()), QStringList{"m.off"});
    }

    // A writer killed before its file is complete leaves nothing beside the target:
    // the bytes go to a file that has no name until it is whole.
    void killedWriterLeavesNothing_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::newRow("replacing a file") << true;
        QTest::newRow("a new file") << false;
    }
    void killedWriterLeavesNothing()
    {
        QFETCH(bool, existing);
        const QString target = path(QStringLiteral("m.off"));
        if (existing)
            support::writeBytes(target, oldBytes);
        support::ChildProcess child(stopsInSyncJob, {target});
        QVERIFY(child.waitForOutput("in sync\n"));
        child.kill();
        QCOMPARE(support::entries(dir.path()), existing ? QStringList{QStringLiteral("m.off")} : QStringList{});
        if (existing)
            QCOMPARE(support::bytesOf(target), oldBytes);
    }
};

QEL_TEST_MAIN(TestAtomicWrite)
#include "test_atomicwrite.moc"
