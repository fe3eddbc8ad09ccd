/*
 * Declares a widget that is also a model::Model, overriding the widget's paint, event, wheel,
 * resize, show, hide and input-method handlers.
 */
#pragma once
#include "model/model.h"
#include "toolkit/guarded.h"

#include <QWidget>

class Canvas : public QWidget, public model::Model {
    Q_OBJECT

public:
    ~Canvas() override;
    /* Open is model::Model's pure virtual; this empty body makes Canvas concrete. */
    void Open() override {}
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query, const QVariant& argument = {}) const override;

protected:
    void showEvent(QShowEvent* event) override
    {
        toolkit::calledByQt([&] { QWidget::showEvent(event); });
    }
    /* hideEvent calls its base directly, unlike showEvent. */
    void hideEvent(QHideEvent* event) override { QWidget::hideEvent(event); }
};
