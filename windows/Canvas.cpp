#include "windows/Canvas.h"

#include "toolkit/guarded.h"
#include "toolkit/numeric.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

namespace qel {

namespace {
constexpr int eighthsPerStep = 120; // one notch of an ordinary wheel

std::int64_t coord(double v) { return toolkit::truncToInt64(v); }
} // namespace

Canvas::Canvas(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // The paint handler covers the whole canvas; nothing to erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Canvas::paintEvent(QPaintEvent* event)
{
    toolkit::calledByQt([&] {
        if (!Paint)
            return;
        QPainter g(this);
        Paint(g, event->region());
    });
}

bool Canvas::event(QEvent* event)
{
    return toolkit::calledByQt(false, [&] {
        switch (event->type()) {
        case QEvent::Leave:            // the mouse went elsewhere (Qt sends none during a drag of ours)
        case QEvent::WindowBlocked:    // a modal window opened
        case QEvent::WindowDeactivate: // another window takes the input
        case QEvent::Hide:
            dragging_ = false;
            break;
        default:
            break;
        }
        return QWidget::event(event);
    });
}

void Canvas::mousePressEvent(QMouseEvent* event)
{
    toolkit::calledByQt([&] {
        event->accept();
        if (event->button() != Qt::LeftButton)
            return;
        dragging_ = false; // stays so when the handler fails
        const QPointF p = event->position();
        dragging_ = MouseDown && MouseDown(coord(p.x()), coord(p.y()));
    });
}

void Canvas::mouseMoveEvent(QMouseEvent* event)
{
    toolkit::calledByQt([&] {
        event->accept();
        // The buttons held now: a release that reached another window ends the drag here.
        if (!(event->buttons() & Qt::LeftButton))
            dragging_ = false;
        if (!dragging_ || !MouseDrag)
            return;
        const QPointF p = event->position();
        MouseDrag(coord(p.x()), coord(p.y()));
    });
}

void Canvas::mouseReleaseEvent(QMouseEvent* event)
{
    toolkit::calledByQt([&] {
        if (event->button() == Qt::LeftButton)
            dragging_ = false;
        event->accept();
    });
}

void Canvas::wheelEvent(QWheelEvent* event)
{
    toolkit::calledByQt([&] {
        event->ignore(); // also after an error in the handler
        // Qt counts away from the user as positive; the handler counts toward the user.
        wheelRestY_ -= event->angleDelta().y();
        wheelRestX_ += event->angleDelta().x();
        const int dy = wheelRestY_ / eighthsPerStep;
        const int dx = wheelRestX_ / eighthsPerStep;
        wheelRestY_ -= dy * eighthsPerStep;
        wheelRestX_ -= dx * eighthsPerStep;
        if ((dx == 0 && dy == 0) || !MouseWheel)
            return;
        const QPointF p = event->position();
        event->setAccepted(MouseWheel(coord(p.x()), coord(p.y()), dx, dy));
    });
}

} // namespace qel
