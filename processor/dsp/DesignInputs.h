#pragma once

#include <cstring>
#include <tuple>
#include <type_traits>

/** The inputs a design (coefficients from a sample rate, a setting, a parameter) was last
    made from. The designs are pure functions of their inputs, so when the inputs are the
    same bits as last time the design in place is the one a new design would make, and the
    block can skip the transcendental functions. The values are compared bit for bit: a
    NaN never equals itself as a number, and -0 equals 0 as a number but may design
    differently. Starts empty (every input differs from none); a record reset to {} or
    forgotten starts empty again. No allocation, safe on the audio thread. */
template <typename... Inputs>
class DesignInputs
{
    static_assert ((std::is_arithmetic_v<Inputs> && ...), "plain numbers and flags only");

public:
    /** True when the inputs differ from the remembered ones (or none are remembered);
        remembers the new ones. */
    bool changed (Inputs... inputs) noexcept
    {
        const std::tuple<Inputs...> next { inputs... };
        if (known && sameBits (next, std::index_sequence_for<Inputs...> {}))
            return false;
        last = next;
        known = true;
        return true;
    }

    /** Makes the next call of changed return true, e.g. when the designed records were
        cleared. */
    void forget() noexcept { known = false; }

private:
    template <std::size_t... i>
    bool sameBits (const std::tuple<Inputs...>& next, std::index_sequence<i...>) const noexcept
    {
        return (same (std::get<i> (last), std::get<i> (next)) && ...);
    }

    template <typename T>
    static bool same (const T& a, const T& b) noexcept
    {
        if constexpr (std::is_floating_point_v<T>)
            return std::memcmp (&a, &b, sizeof (T)) == 0;
        else
            return a == b;
    }

    std::tuple<Inputs...> last {};
    bool known = false;
};

/** A value made from inputs by a pure function (a gain from decibels, a coefficient from a
    time and a rate), made again only when the inputs change bit for bit. */
template <typename Value, typename... Inputs>
class DesignedValue
{
public:
    /** make (inputs...) when the inputs changed since the last call, else the value kept. */
    template <typename Make>
    const Value& get (Make&& make, Inputs... inputs) noexcept
    {
        if (designedFor.changed (inputs...))
            value = make (inputs...);
        return value;
    }

    void forget() noexcept { designedFor.forget(); }

private:
    DesignInputs<Inputs...> designedFor;
    Value value {};
};
