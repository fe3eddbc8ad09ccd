/*
 * Overrides accept and done; both run their base call through toolkit::calledByQt.
 */
#include "app/dialog.h"

#include <QTimer>

void Dialog::accept()
{
    QTimer::singleShot(0, this, [] {});
    toolkit::calledByQt([&] { QDialog::accept(); });
}

void Dialog::done(int result)
{
    toolkit::calledByQt([&] {
        // An accepted result skips the base done.
        if (result == QDialog::Accepted)
            return;
        QDialog::done(result);
    });
}
