#pragma once
// Runs an action when a scope ends, also when it ends by an exception: a
// re-entry flag or a setting switched for one step is put back whatever an
// event handler inside the step did.

#include <utility>

template <class F>
class TScopeExit {
public:
    explicit TScopeExit(F Action) : FAction(std::move(Action)) {}
    ~TScopeExit() { FAction(); }
    TScopeExit(const TScopeExit&) = delete;
    TScopeExit& operator=(const TScopeExit&) = delete;

private:
    F FAction;
};

// Gives Var the value for the life of the returned guard, then its old
// value back.
template <class T>
[[nodiscard]] auto ScopedValue(T& Var, T Value)
{
    T old = std::exchange(Var, std::move(Value));
    return TScopeExit([&Var, old = std::move(old)] { Var = old; });
}
