#pragma once
// The helper's own file: the one place that may connect.
#include <QObject>

namespace toolkit {

template <class S, class Signal, class F>
QMetaObject::Connection connectGuarded(const S* sender, Signal signal, const QObject* context, F callable)
{
    return QObject::connect(sender, signal, context, [callable] { guard(callable); });
}

} // namespace toolkit
