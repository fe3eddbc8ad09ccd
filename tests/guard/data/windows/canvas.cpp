/*
 * Implements a widget's destructor and event handlers; each handler runs its base handler inside
 * toolkit::calledByQt, giving a fallback value where the handler returns one.
 */
#include "windows/canvas.h"

// Cuts every connection this object sends, before the widget is torn down.
Canvas::~Canvas() { disconnect(this, nullptr, nullptr, nullptr); }

void Canvas::paintEvent(QPaintEvent* event)
{
    toolkit::calledByQt([&] {
        if (event->region().isEmpty())
            return;
        QPainter(this).drawText(0, 0, QStringLiteral("};"));
    });
}

bool Canvas::event(QEvent* event)
{
    return toolkit::calledByQt(false, [&] {
        toolkit::connectGuarded(this, &QObject::destroyed, this, [] {});
        return QWidget::event(event);
    });
}

void Canvas::wheelEvent(QWheelEvent* event)
{
    toolkit::calledByQt([&] { QWidget::wheelEvent(event); });
    // The event is accepted after the wrapped base call, whatever that call did.
    event->accept();
}

QVariant Canvas::inputMethodQuery(Qt::InputMethodQuery query, const QVariant& argument) const
{
    return toolkit::calledByQt(QVariant(), [&] { return QWidget::inputMethodQuery(query, argument); });
}

void watch(Canvas* canvas)
{
    QObject::connect(canvas, &QObject::destroyed, [] {});
}
