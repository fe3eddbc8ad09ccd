#pragma once
// The program as start-up and its report leave it, undone when an app test ends.
#include "app/App.h"
#include "app/report_gui.h"
#include "app/startup.h"
#include "app/window_focus.h"
#include "tests/support/modal.h"
#include "tests/support/windows.h"
#include "toolkit/report.h"
#include "windows/hooks.h"

#include <QMessageBox>
#include <QStringList>
#include <QTest>

namespace support {

// Start-up as the driver runs it up to its event loop: the focus, the window hooks,
// the application object with its menu commands, the main window. Errors go to the
// list (the program's message box would wait for a click), and the file dialogs
// stay the tests' own.
inline void startUp(QStringList& errors)
{
    toolkit::setReport([&errors](const QString& m) { errors << m; });
    qel::installWindowFocus();
    qel::installWindowHooks();
    qel::_EarlyStartup();
    qel::_LateStartup();
}

// What an app test calls when it ends: a report box still waiting or open is
// answered (it would open in the next test and wait there for ever), an application
// object that start-up made is deleted, every window is closed and every seam reset.
inline void resetProgram()
{
    if (qel::reportBoxPending()) {
        ModalAnswerer ok([](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                box->accept();
        });
        if (!QTest::qWaitFor([] { return !qel::reportBoxPending(); }, 5000))
            QTest::qFail("the report box did not close", __FILE__, __LINE__);
    }
    delete dynamic_cast<qel::App*>(toolkit::_GetAppObject());
    toolkit::_RuntimeRegisterAppObject(nullptr);
    qel::setWindowManagerRunsForTests(std::nullopt);
    resetSeamsAndWindows();
}

} // namespace support
