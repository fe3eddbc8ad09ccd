/*
 * A widget of two stacked arrow buttons that passes their clicks on as its own Up and Down
 * signals. The buttons take no focus and repeat their click while held down. Each resize splits
 * the height between them, and the upper button gets the odd pixel.
 */
#include "windows/UpDownArrows.h"

#include "toolkit/guarded.h"

#include <QToolButton>

namespace qel {

namespace {
QToolButton* makeArrow(QWidget* parent, Qt::ArrowType arrow)
{
    auto* b = new QToolButton(parent);
    b->setArrowType(arrow);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRepeat(true);
    b->setAutoRaise(false);
    b->setIconSize(QSize(7, 5));
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return b;
}
} // namespace

UpDownArrows::UpDownArrows(QWidget* parent)
    : QWidget(parent), up_(makeArrow(this, Qt::UpArrow)), down_(makeArrow(this, Qt::DownArrow))
{
    setFocusPolicy(Qt::NoFocus);
    toolkit::connectGuarded(up_, &QToolButton::clicked, this, [this] { emit Up(); });
    toolkit::connectGuarded(down_, &QToolButton::clicked, this, [this] { emit Down(); });
}

void UpDownArrows::resizeEvent(QResizeEvent* event)
{
    toolkit::calledByQt([&] {
        QWidget::resizeEvent(event);
        const int h = height();
        // Rounds up, so with h = 23 the upper button is 12 rows tall and the lower one 11.
        const int upper = (h + 1) / 2;
        up_->setGeometry(0, 0, width(), upper);
        down_->setGeometry(0, upper, width(), h - upper);
    });
}

} // namespace qel
