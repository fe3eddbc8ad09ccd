// Exports that fail for real: an error that names the file and its cause, nothing
// half-written, no existing file destroyed, and the OFF file whole when what comes
// after it fails. How the writer itself fails is tested in tests/toolkit.
#include "export/export.h"
#include "model/module1.h"
#include "tests/support/child_process.h"
#include "tests/support/files.h"
#include "tests/support/model.h"
#include "tests/support/seams.h"
#include "toolkit/errors.h"
#include "toolkit/resources.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <functional>

#include <sys/stat.h>

namespace {

struct stat statusOf(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        st.st_mode = 0;
    return st;
}

// Runs body and returns the message of the error it must raise (of type E).
template <class E>
QString errorOf(const std::function<void()>& body)
{
    try {
        body();
    } catch (const E& e) {
        return QString::fromUtf8(e.what());
    } catch (const std::exception& e) {
        return QStringLiteral("wrong error: ") + QString::fromUtf8(e.what());
    }
    return QStringLiteral("no error");
}

// The message of the IOException that the picture's save or the OFF export raises.
QString saveFails(bool picture)
{
    if (!picture)
        return errorOf<toolkit::IOException>(Module1::saveoff);
    Module1::init();
    return errorOf<toolkit::IOException>(Module1::savepic);
}

// In a child process: the export args[0] ("off", "page", "classes" or "picture")
// into the file the dialog answers, args[1], of the square or, when args[2] is
// "big", of a model of 3000 points.
const support::ChildJob exportJob("export", [](const QStringList& args) {
    const QString what = args.at(0);
    if (args.at(2) == "big") {
        std::vector<support::Point> points;
        for (int k = 1; k <= Module1::maxPoints; ++k)
            points.push_back({k * 0.25, -k * 1.5, k * 1e-3});
        support::loadModel(QStringLiteral("big.qel"), points, {});
    } else {
        support::loadSquare();
    }
    Module1::htmlsave = what == "page" || what == "classes";
    Module1::javasave = what == "classes";
    support::SaveDialog dialog(args.at(1));
    if (what == "picture") {
        Module1::init();
        Module1::savepic();
    } else {
        Module1::saveoff();
    }
    return QStringLiteral("no error");
});

} // namespace

class TestWriteFailures : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }

    // Makes the place named by `kind` unwritable and returns the path to write to.
    QString blockedPath(const QString& kind, const QString& name)
    {
        if (kind == "folder missing")
            return path(QStringLiteral("no/such/") + name);
        if (kind == "below a regular file") {
            support::writeBytes(path(QStringLiteral("plain")), "plain file");
            return path(QStringLiteral("plain/") + name);
        }
        // "name is a folder", with something inside that must survive
        QDir(dir.path()).mkpath(name + QStringLiteral("/inside"));
        return path(name);
    }

    static void addKinds()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder missing") << "folder missing";
        QTest::newRow("name is a folder") << "name is a folder";
        QTest::newRow("below a regular file") << "below a regular file";
    }

    static void verifyNames(const QString& message, const QString& file)
    {
        QVERIFY2(message.contains(QLatin1Char('"') + file + QLatin1Char('"')), qPrintable(message));
        // ... and the cause after the name.
        QVERIFY2(message.section(file + QStringLiteral("\": "), 1).size() > 3, qPrintable(message));
    }

private slots:
    void init()
    {
        support::loadSquare();
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
    }
    void cleanup() { support::resetSeams(); }

    void offFileCannotBeCreated_data() { addKinds(); }
    void offFileCannotBeCreated()
    {
        QFETCH(QString, kind);
        const QString target = blockedPath(kind, QStringLiteral("m.off"));
        const QStringList before = support::entries(dir.path());
        support::SaveDialog dialog(target);
        Module1::htmlsave = true;
        verifyNames(errorOf<toolkit::IOException>(Module1::saveoff), target);
        QCOMPARE(support::entries(dir.path()), before);
        if (kind == "name is a folder")
            QVERIFY(QFileInfo(target + QStringLiteral("/inside")).isDir());
        if (kind == "below a regular file")
            QCOMPARE(support::bytesOf(path(QStringLiteral("plain"))), QByteArray("plain file"));
    }

    // An export that fails half way (here: more points than the table holds) leaves
    // the existing file as it was and no temporary file behind.
    void failureHalfWayKeepsTheExistingFile()
    {
        support::writeBytes(path(QStringLiteral("m.off")), "the previous export");
        Module1::anzpkt = Module1::maxPoints + 1;
        support::SaveDialog dialog(path(QStringLiteral("m.off")));
        const QString message = errorOf<toolkit::OutOfBoundsException>(Module1::saveoff);
        QVERIFY2(message.startsWith(QStringLiteral("Out of bounds")), qPrintable(message));
        QCOMPARE(support::bytesOf(path(QStringLiteral("m.off"))), QByteArray("the previous export"));
        QCOMPARE(support::entries(dir.path()), QStringList{QStringLiteral("m.off")});
    }

    void pageFailsOffFileStaysWhole()
    {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("m.htm")));
        support::SaveDialog dialog(path(QStringLiteral("m.off")));
        Module1::htmlsave = true;
        Module1::javasave = true;
        verifyNames(errorOf<toolkit::IOException>(Module1::saveoff), path(QStringLiteral("m.htm")));
        QCOMPARE(support::bytesOf(path(QStringLiteral("m.off"))), support::squareOff);
        // The class files come after the page and are not begun.
        QCOMPARE(support::entries(dir.path()), (QStringList{"m.htm", "m.off"}));
    }

    void classFileCannotBeCreated_data() { addKinds(); }
    void classFileCannotBeCreated()
    {
        QFETCH(QString, kind);
        const QString target = blockedPath(kind, QStringLiteral("Viewer41.class"));
        const QString folder = target.left(target.size() - int(qstrlen("Viewer41.class")));
        verifyNames(errorOf<toolkit::IOException>([&] { Module1::savejava(folder); }), target);
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("Face.class"))));
    }

    // A class file missing from the resources is an error, not an empty file; the
    // existing file stays, and the next export looks the resource up again.
    void missingResource()
    {
        support::writeBytes(path(QStringLiteral("Face.class")), "old Face");
        bool faceMissing = true;
        toolkit::setResourceLookup([&](const QString& name) -> std::optional<QByteArray> {
            if (faceMissing && name == QStringLiteral("Face.class"))
                return std::nullopt;
            return support::builtInResource(name);
        });
        const QString folder = dir.path() + QLatin1Char('/');
        const QString message = errorOf<toolkit::NilObjectException>([&] { Module1::savejava(folder); });
        QVERIFY2(message.contains(QStringLiteral("Face.class")), qPrintable(message));
        QCOMPARE(support::bytesOf(path(QStringLiteral("Face.class"))), QByteArray("old Face"));
        QCOMPARE(support::entries(dir.path()), (QStringList{"Face.class", "Viewer41.class"}));

        faceMissing = false;
        Module1::savejava(folder);
        QCOMPARE(support::bytesOf(path(QStringLiteral("Face.class"))),
                 support::builtInResource(QStringLiteral("Face.class")));
        QCOMPARE(support::entries(dir.path()).size(), 4);
    }

    void pictureCannotBeWritten_data() { addKinds(); }
    void pictureCannotBeWritten()
    {
        QFETCH(QString, kind);
        Module1::init();
        const QString target = blockedPath(kind, QStringLiteral("bild.png"));
        const QStringList before = support::entries(dir.path());
        support::SaveDialog dialog(target);
        verifyNames(errorOf<toolkit::IOException>(Module1::savepic), target);
        QCOMPARE(support::entries(dir.path()), before);
    }

    // A write that fails late, past a file size limit, also below the 16 KB that Qt
    // would hold back until the commit: the old file stays byte for byte, nothing
    // half-written is left beside it, what was finished before stays whole, and the
    // error names the file and the system's cause.
    void lateWriteFailure_data()
    {
        QTest::addColumn<QString>("what");        // the export that runs
        QTest::addColumn<QString>("target");      // the file that cannot be written whole
        QTest::addColumn<int>("limit");           // the size a file may grow to
        QTest::addColumn<bool>("bigModel");       // 3000 points instead of the square
        QTest::addColumn<QStringList>("entries"); // the folder afterwards
        QTest::newRow("OFF file of 105 bytes") << "off"
                                               << "m.off" << 50 << false << QStringList{"m.off"};
        QTest::newRow("OFF file above 16 KB") << "off"
                                              << "m.off" << 20000 << true << QStringList{"m.off"};
        QTest::newRow("page") << "page"
                              << "m.htm" << 150 << false << QStringList{"m.htm", "m.off"};
        QTest::newRow("class file") << "classes"
                                    << "Viewer41.class" << 4096 << false
                                    << QStringList{"Viewer41.class", "m.htm", "m.off"};
        QTest::newRow("picture below 16 KB") << "picture"
                                             << "bild.png" << 100 << false << QStringList{"bild.png"};
        QTest::newRow("picture above 16 KB") << "picture"
                                             << "bild.bmp" << 20000 << false << QStringList{"bild.bmp"};
    }
    void lateWriteFailure()
    {
        QFETCH(QString, what);
        QFETCH(QString, target);
        QFETCH(int, limit);
        QFETCH(bool, bigModel);
        QFETCH(QStringList, entries);
        const QByteArray old = "the file as it was before, " + target.toUtf8() + "\n";
        support::writeBytes(path(target), old);
        const QString answer = path(what == "picture" ? target : QStringLiteral("m.off"));

        const QString result = support::inChildProcess(exportJob, {what, answer, bigModel ? "big" : "square"},
                                                       support::fileSizeLimit(rlim_t(limit)));

        const QString expected = QStringLiteral("error: Cannot write the file \"%1\": %2")
                                     .arg(path(target), QString::fromLocal8Bit(std::strerror(EFBIG)));
        QCOMPARE(result, expected);
        QCOMPARE(support::bytesOf(path(target)), old);
        QCOMPARE(support::entries(dir.path()), entries);
        if (what == "page" || what == "classes")
            QCOMPARE(support::bytesOf(path(QStringLiteral("m.off"))), support::squareOff);
        if (what == "classes")
            QVERIFY(support::bytesOf(path(QStringLiteral("m.htm"))).endsWith("</HTML>\r\n"));
    }

    // A pipe at the name the dialog answers, or a link to one there, is refused
    // with the writer's words, before anything is encoded into it, and stays.
    void specialTargetRefused_data()
    {
        QTest::addColumn<bool>("throughLink");
        QTest::addColumn<QString>("what"); // the export: "off" or "picture"
        for (const bool throughLink : {false, true})
            for (const char* what : {"off", "picture"})
                QTest::addRow("%s, %s", throughLink ? "link to a FIFO" : "FIFO", what) << throughLink << what;
    }
    void specialTargetRefused()
    {
        QFETCH(bool, throughLink);
        QFETCH(QString, what);
        const QString target = path(what == "off" ? QStringLiteral("m.off") : QStringLiteral("bild.png"));
        const QString pipe = throughLink ? path(QStringLiteral("pipe")) : target;
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
        if (throughLink)
            QVERIFY(QFile::link(QStringLiteral("pipe"), target));
        const QStringList entries = support::entries(dir.path());
        support::SaveDialog dialog(target);

        QCOMPARE(saveFails(what == "picture"),
                 QStringLiteral("Cannot write the file \"%1\": it is a pipe (FIFO), not a regular file; nothing was "
                                "written")
                     .arg(target));
        QVERIFY(S_ISFIFO(statusOf(pipe).st_mode));
        QCOMPARE(QFileInfo(target).isSymLink(), throughLink);
        QCOMPARE(support::entries(dir.path()), entries);
    }

    void pictureBeforeTheOffScreenPictureExists()
    {
        support::SaveDialog dialog(path(QStringLiteral("bild.png")));
        const QString message = errorOf<toolkit::NilObjectException>(Module1::savepic);
        QVERIFY2(!message.startsWith(QStringLiteral("no error")) && !message.startsWith(QStringLiteral("wrong")),
                 qPrintable(message));
        QCOMPARE(support::entries(dir.path()), QStringList{});
    }
};

QEL_TEST_MAIN(TestWriteFailures)
#include "test_write_failures.moc"
