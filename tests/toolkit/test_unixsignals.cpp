// The signal watch, with real signals sent to a child process: the first signal
// runs the quit in the event loop, after the handler in progress and inside the
// error guard; a second one ends the process at once, killed by it, as its parent
// sees it; a signal ignored at the start stays ignored; the watch is installed once.
#include "tests/support/child_process.h"
#include "toolkit/errors.h"
#include "toolkit/report.h"
#include "toolkit/unixsignals.h"

#include <QFile>
#include <QTimer>
#include <QtTest>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int watched[] = {SIGTERM, SIGINT, SIGHUP};

sigset_t watchedSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int s : watched)
        sigaddset(&set, s);
    return set;
}

void say(const QByteArray& line)
{
    std::fwrite(line.constData(), 1, std::size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// In the child: watches the signals with a quit that says its number and ends the
// event loop, then throws when `throws`; the report says what reaches it. The
// child started with the signals blocked (see Child): from here on its main thread
// takes them, and only it.
void watch(bool throws)
{
    toolkit::setReport([](const QString& message) { say("report: " + message.toUtf8()); });
    toolkit::quitOnSignals({SIGTERM, SIGINT, SIGHUP}, [throws](int signalNumber) {
        say("quit " + QByteArray::number(signalNumber));
        QCoreApplication::exit(0);
        if (throws)
            throw toolkit::RuntimeException("the quit failed");
    });
    const sigset_t set = watchedSet();
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

// Watches with a quit that returns, or throws when args[0] is "throws", and runs
// the event loop.
const support::ChildJob idleJob("idle", [](const QStringList& args) {
    watch(args.value(0) == QStringLiteral("throws"));
    say("ready");
    QCoreApplication::exec();
    return QStringLiteral("done");
});

// Watches and runs the event loop, whose first handler works until its standard
// input ends, in a blocking read (as an export waits in its sync).
const support::ChildJob busyJob("busy", [](const QStringList&) {
    watch(false);
    QTimer::singleShot(0, [] {
        say("working");
        char buffer[64];
        for (;;) {
            const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                say("read interrupted");
            else if (n <= 0)
                break;
        }
        say("worked");
    });
    QCoreApplication::exec();
    return QStringLiteral("done");
});

const support::ChildJob installTwiceJob("install twice", [](const QStringList&) {
    toolkit::quitOnSignals({SIGTERM}, [](int) {});
    try {
        toolkit::quitOnSignals({SIGINT}, [](int) {});
    } catch (const toolkit::RuntimeException& e) {
        return QStringLiteral("refused: ") + QString::fromUtf8(e.what());
    }
    return QStringLiteral("installed twice");
});

// True while the signal is pending for the process, not yet taken by a thread.
bool pending(pid_t pid, int signalNumber)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("State:") && (line.contains("zombie") || line.contains("dead")))
            return false;
        if (line.startsWith("ShdPnd:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signalNumber - 1)) & 1;
    }
    return false;
}

QString ended(int status)
{
    if (WIFSIGNALED(status))
        return QStringLiteral("killed by signal %1").arg(WTERMSIG(status));
    if (WIFEXITED(status))
        return QStringLiteral("exited with %1").arg(WEXITSTATUS(status));
    return QStringLiteral("status %1").arg(status);
}

// The test program started anew to run a job (child_process.h), as a child of this
// process whose end the test sees as a parent sees it, through waitpid. Its
// standard input stays open until release(); its standard output is the test's to
// read. It starts with the default action of each watched signal, or with one of
// them ignored, as nohup leaves it, and with all of them blocked: the threads that
// Qt starts keep them blocked, and the job's main thread takes them once it
// watches, so a signal that is no longer pending has been handled there.
class Child {
public:
    Child(const support::ChildJob& job, const QStringList& args, int ignored = 0)
    {
        const QByteArray program = QFile::encodeName(QCoreApplication::applicationFilePath());
        std::vector<QByteArray> argStrings{program};
        for (const QString& a : args)
            argStrings.push_back(a.toLocal8Bit());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(support::detail::jobVariable), job.name());
        std::vector<QByteArray> envStrings;
        for (const QString& e : environment.toStringList())
            envStrings.push_back(e.toLocal8Bit());
        std::vector<char*> argv, envp;
        for (QByteArray& a : argStrings)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        for (QByteArray& e : envStrings)
            envp.push_back(e.data());
        envp.push_back(nullptr);

        int in[2], out[2];
        QVERIFY(::pipe2(in, O_CLOEXEC) == 0 && ::pipe2(out, O_CLOEXEC) == 0);
        const sigset_t blocked = watchedSet();
        pid_ = ::fork();
        if (pid_ == 0) {
            // Async-signal-safe calls only, until the program starts anew.
            moveTo(in[0], STDIN_FILENO);
            moveTo(out[1], STDOUT_FILENO);
            struct sigaction action {};
            sigemptyset(&action.sa_mask);
            for (const int s : watched) {
                action.sa_handler = s == ignored ? SIG_IGN : SIG_DFL;
                ::sigaction(s, &action, nullptr);
            }
            ::sigprocmask(SIG_SETMASK, &blocked, nullptr);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        input_ = in[1];
        output_ = out[0];
        QVERIFY(pid_ > 0);
    }
    ~Child()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            end();
        }
        release();
        ::close(output_);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // Waits until the child has printed the text; false when it ends without.
    bool waitForOutput(const QByteArray& text)
    {
        while (!text_.contains(text)) {
            if (!readSome())
                return false;
        }
        return true;
    }
    // Sends the signal and waits until a thread of the child has taken it (at
    // once when the child ignores it).
    void send(int signalNumber)
    {
        ::kill(pid_, signalNumber);
        while (pending(pid_, signalNumber))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Ends the child's standard input.
    void release()
    {
        if (input_ >= 0)
            ::close(input_);
        input_ = -1;
    }
    // Waits for the child to end; its status as waitpid gives it.
    int end()
    {
        while (readSome()) {}
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {}
        pid_ = -1;
        return status;
    }
    const QByteArray& output() const { return text_; }

private:
    static void moveTo(int fd, int target)
    {
        if (fd == target)
            ::fcntl(fd, F_SETFD, 0);
        else
            ::dup2(fd, target);
    }
    bool readSome()
    {
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(output_, buffer, sizeof buffer)) < 0 && errno == EINTR) {}
        if (n <= 0)
            return false;
        text_.append(buffer, n);
        return true;
    }

    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    QByteArray text_;
};

} // namespace

class TestUnixSignals : public QObject {
    Q_OBJECT

private slots:
    void firstSignalQuitsInTheEventLoop_data()
    {
        QTest::addColumn<int>("ignored");
        QTest::addColumn<QList<int>>("sent");
        QTest::addColumn<bool>("quitThrows");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("SIGTERM") << 0 << QList<int>{SIGTERM} << false << QByteArray("ready\nquit 15\ndone");
        QTest::newRow("SIGINT") << 0 << QList<int>{SIGINT} << false << QByteArray("ready\nquit 2\ndone");
        QTest::newRow("SIGHUP") << 0 << QList<int>{SIGHUP} << false << QByteArray("ready\nquit 1\ndone");
        // The guard hands the error to the report, and the program goes on.
        QTest::newRow("the quit throws") << 0 << QList<int>{SIGINT} << true
                                         << QByteArray("ready\nquit 2\nreport: the quit failed\ndone");
        // Else the SIGHUP would quit, and the SIGTERM after it kill the process.
        QTest::newRow("SIGHUP ignored at the start, then SIGTERM")
            << SIGHUP << QList<int>{SIGHUP, SIGTERM} << false << QByteArray("ready\nquit 15\ndone");
    }
    void firstSignalQuitsInTheEventLoop()
    {
        QFETCH(int, ignored);
        QFETCH(QList<int>, sent);
        QFETCH(bool, quitThrows);
        QFETCH(QByteArray, expected);
        Child child(idleJob, {quitThrows ? QStringLiteral("throws") : QStringLiteral("returns")}, ignored);
        QVERIFY(child.waitForOutput("ready\n"));
        for (const int s : sent)
            child.send(s);
        const int status = child.end();
        QCOMPARE(child.output(), expected);
        QCOMPARE(ended(status), QStringLiteral("exited with 0"));
    }

    // The signal comes while a handler waits in a system call: the call resumes,
    // the handler finishes, and only then the quit runs.
    void handlerInProgressFinishesFirst()
    {
        Child child(busyJob, {});
        QVERIFY(child.waitForOutput("working\n"));
        child.send(SIGTERM);
        child.release();
        const int status = child.end();
        QCOMPARE(child.output(), QByteArray("working\nworked\nquit 15\ndone"));
        QCOMPARE(ended(status), QStringLiteral("exited with 0"));
    }

    // The second signal, while the handler in progress still waits, ends the process
    // at once: its parent sees it killed by that signal, not an exit code.
    void secondSignalKillsAtOnce_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::newRow("SIGTERM twice") << SIGTERM << SIGTERM;
        QTest::newRow("SIGINT twice") << SIGINT << SIGINT;
        QTest::newRow("SIGHUP twice") << SIGHUP << SIGHUP;
        QTest::newRow("SIGTERM, then SIGHUP") << SIGTERM << SIGHUP;
    }
    void secondSignalKillsAtOnce()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        Child child(busyJob, {});
        QVERIFY(child.waitForOutput("working\n"));
        child.send(first);
        child.send(second);
        // A child the second signal did not end finishes its work and ends.
        child.release();
        const int status = child.end();
        QCOMPARE(ended(status), QStringLiteral("killed by signal %1").arg(second));
        QCOMPARE(child.output(), QByteArray("working\n"));
    }

    void installingTwiceThrows()
    {
        QCOMPARE(support::inChildProcess(installTwiceJob, {}),
                 QStringLiteral("refused: The signals are already watched"));
    }
};

QEL_TEST_MAIN(TestUnixSignals)
#include "test_unixsignals.moc"
