#pragma once

#include <utility>

// Gives a setting back its earlier value on every exit from a scope, however
// the scope ends. `set` writes the setting; the value in force before the
// scope is the one given back.
template <class Value, class Setter>
class ScopedValue
{
public:
    ScopedValue(Value previous, Setter set) : m_previous(std::move(previous)), m_set(std::move(set)) {}
    // Sets `value` now; `previous` is set again at the end.
    ScopedValue(Value previous, Value value, Setter set) : m_previous(std::move(previous)), m_set(std::move(set))
    {
        m_set(std::move(value));
    }
    ~ScopedValue() { m_set(m_previous); }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;
    // The value in force before the scope, the one given back at its end.
    const Value& Previous() const { return m_previous; }

private:
    Value m_previous;
    Setter m_set;
};

// Sets `value` through `set` until the end of the scope that keeps the result;
// `previous` is what was in force before and what is set again at the end.
//     const auto keep = SetForScope(parser->IsWhiteSpaceIgnored(), true, [&](bool v) { ... });
template <class Value, class Setter>
[[nodiscard]] ScopedValue<Value, Setter> SetForScope(Value previous, Value value, Setter set)
{
    return ScopedValue<Value, Setter>(std::move(previous), std::move(value), std::move(set));
}
