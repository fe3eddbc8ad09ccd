/*
 * Posts an empty lambda to context as a queued call.
 */
#include <QMetaObject>

void later(QObject* context)
{
    QMetaObject::invokeMethod(
        context, [] {}, Qt::QueuedConnection);
}
