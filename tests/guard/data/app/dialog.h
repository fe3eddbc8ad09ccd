/*
 * Declares a QDialog subclass that overrides accept and done.
 */
#pragma once
#include <QDialog>

class Dialog : public QDialog {
public:
    void accept() override;
    void done(int result) override;
};
