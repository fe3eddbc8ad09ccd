#pragma once
// The program's only ways into its own code from Qt. Each runs our code inside the
// error guard (report.h), so an error ends that code, goes to the report, and never
// crosses a Qt frame:
// - connectGuarded: a signal connected to our code;
// - postGuarded: our code run once from the event loop;
// - calledByQt: the body of a virtual function of Qt's that we override (an event
//   handler, an event filter, a dialog's done or accept, an item model's data).
// This is the one file of the program that calls QObject::connect or
// QMetaObject::invokeMethod; tests/guard/check_entries.cmake fails on any other
// connection, and on an override whose body does not go through calledByQt.
#include "toolkit/report.h"

#include <QMetaObject>
#include <QObject>

#include <cstddef>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace toolkit {

namespace detail {

template <class... Args>
struct ArgList {
};

template <class Tuple, class Indices>
struct FirstArgs;
template <class Tuple, std::size_t... I>
struct FirstArgs<Tuple, std::index_sequence<I...>> {
    using type = ArgList<std::tuple_element_t<I, Tuple>...>;
};

template <class F, class List>
struct TakesArgs;
template <class F, class... Args>
struct TakesArgs<F, ArgList<Args...>> : std::is_invocable<F&, Args...> {
};

// The first N of the signal's arguments: the most that the callable takes, as
// Qt's own connect lets a slot take fewer arguments than its signal has.
template <class F, class Tuple, std::size_t N = std::tuple_size_v<Tuple>>
auto argsTaken()
{
    using First = typename FirstArgs<Tuple, std::make_index_sequence<N>>::type;
    if constexpr (TakesArgs<F, First>::value) {
        return First{};
    } else {
        static_assert(N > 0, "the callable takes none of the signal's arguments");
        if constexpr (N > 0)
            return argsTaken<F, Tuple, N - 1>();
    }
}

template <class F, class... Args>
auto guardedSlot(F callable, ArgList<Args...>)
{
    return [callable = std::move(callable)](Args... args) mutable {
        guard([&] { std::invoke(callable, std::forward<Args>(args)...); });
    };
}

} // namespace detail

// Connects the sender's signal to the callable, which runs inside the guard. The
// callable takes the first arguments of the signal, or none; the connection ends
// with the sender or the context, whichever goes first.
template <class Sender, class SignalClass, class... SignalArgs, class F>
QMetaObject::Connection connectGuarded(const Sender* sender, void (SignalClass::*signal)(SignalArgs...),
                                       const QObject* context, F callable)
{
    static_assert(std::is_base_of_v<SignalClass, Sender>, "the signal is not one of the sender's");
    using Taken = decltype(detail::argsTaken<F, std::tuple<SignalArgs...>>());
    return QObject::connect(sender, signal, context, detail::guardedSlot(std::move(callable), Taken{}));
}

// Runs the callable once, inside the guard, when the event loop next gets to it;
// never if the context is gone by then.
template <class F>
void postGuarded(QObject* context, F callable)
{
    QMetaObject::invokeMethod(
        context, [callable = std::move(callable)]() mutable { guard(callable); }, Qt::QueuedConnection);
}

// The body of an override that Qt calls, run inside the guard. Each such override
// is one statement: `calledByQt([&] { ... });`, or for a result that goes back to
// Qt, `return calledByQt(fallback, [&] { ... });`, where the fallback is returned
// after an error.
template <class F>
void calledByQt(F&& body) noexcept
{
    guard(std::forward<F>(body));
}

template <class R, class F>
R calledByQt(R fallback, F&& body) noexcept
{
    return guard(std::move(fallback), std::forward<F>(body));
}

} // namespace toolkit
