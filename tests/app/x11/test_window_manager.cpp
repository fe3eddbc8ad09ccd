// On a real X server, with no window manager and under one: the program knows
// which, and with none it gives the focus back itself when one of its windows
// closes. (Where a window manager runs, the program asks for nothing: the tests of
// start-up check that decision.) Under a window manager it runs through
// tests/e2e/with_openbox.sh, which says so in E2E_WM.
#include "app/App.h"
#include "app/startup.h"
#include "app/window_focus.h"
#include "tests/support/app.h"
#include "toolkit/report.h"
#include "windows/MenuBar1.h"
#include "windows/WIInfo.h"
#include "windows/WINdebug.h"
#include "windows/WINexport.h"
#include "windows/WINhaupt.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QWindow>

class TestWindowManager : public QObject {
    Q_OBJECT

private:
    QStringList errors_;
    const bool managed_ = !qgetenv("E2E_WM").isEmpty();

    void startUp() { support::startUp(errors_); }

    // Activates the window as its program does, and waits until it has the focus.
    static bool activate(QWindow* window)
    {
        window->requestActivate();
        return QTest::qWaitFor([window] { return QGuiApplication::focusWindow() == window; });
    }

private slots:
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb")); }

    void init() { errors_.clear(); }

    void cleanup()
    {
        support::resetProgram();
        QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join('\n')));
    }

    void knowsWhetherAWindowManagerRuns() { QCOMPARE(qel::windowManagerRuns(), managed_); }

    // The program's window is used, then a window of another program, then the
    // program's window again, which closes: the focus goes back to the main
    // window, the program's window used before.
    void focusAfterAClose_data()
    {
        QTest::addColumn<QString>("closed");
        QTest::newRow("debug window") << "debug";
        QTest::newRow("about window") << "about";
        QTest::newRow("export window") << "export";
    }
    void focusAfterAClose()
    {
        if (managed_)
            QSKIP("the window manager chooses the window");
        QFETCH(QString, closed);
        startUp();
        qel::WINhaupt* main = ::WINhaupt();
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        QVERIFY(activate(main->windowHandle()));
        QWidget* window = nullptr;
        if (closed == "debug") {
            main->PushButton3()->click();
            window = qel::WINdebug::liveWindow();
        } else if (closed == "about") {
            ::MenuBar1()->item("About")->trigger();
            window = qel::WIInfo::liveWindow();
        } else {
            ::MenuBar1()->item("FIoffhtml")->trigger();
            window = qel::WINexport::liveWindow();
        }
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(activate(window->windowHandle()));
        QWindow other; // stands for a window of another program
        other.resize(200, 100);
        other.show();
        QVERIFY(activate(&other));
        QVERIFY(activate(window->windowHandle()));

        window->close();
        QTRY_COMPARE(QGuiApplication::focusWindow(), main->windowHandle());
    }
};

QTEST_MAIN(TestWindowManager)
#include "test_window_manager.moc"
