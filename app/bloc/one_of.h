#pragma once

// OneOf<Ts...>: a value that is exactly one of a fixed list of types, the holders' states and
// events. It does what std::variant does for them, at a fraction of the compile cost:
// libstdc++ reaches the k-th alternative of a variant through nested helpers k levels deep, so
// every copy, move or visit of a variant of 30-40 alternatives instantiates hundreds of functions
// in each source that does it. Here every operation goes through a table with one small function
// per alternative.
//
// The free functions mirror std::variant's and are found by argument-dependent lookup; call them
// unqualified (`holds_alternative<T>(s)`, `get_if<T>(&s)`, `get<T>(s)`, `visit(f, s)`), which
// reaches std::variant's own functions for a std::variant as well.
//
// Differences from std::variant: the alternatives are distinct types and are built only from a
// value of exactly one of them (no converting overload set); assignment builds the new value aside,
// destroys the held one and moves the new one in (it does not assign alternative to alternative).
// A move that throws during an assignment leaves the value empty (`valueless_by_exception()`), as
// std::variant does; visiting or getting from it throws std::bad_variant_access.

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <functional>
#include <new>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>

namespace brevane {

namespace one_of_detail {

template <class T, class... Ts> consteval std::size_t indexOf()
{
    std::size_t i = 0;
    const bool found = ((std::is_same_v<T, Ts> ? true : (++i, false)) || ...);
    return found ? i : sizeof...(Ts);
}

template <class... Ts> consteval bool distinct()
{
    std::size_t i = 0;
    bool ok = true;
    ((ok = ok && indexOf<Ts, Ts...>() == i++), ...);
    return ok;
}

// T with the const and reference kind of Self (the way a visitor or get() hands it on).
template <class Self, class T>
using Like = std::conditional_t<
    std::is_lvalue_reference_v<Self>,
    std::conditional_t<std::is_const_v<std::remove_reference_t<Self>>, const T &, T &>,
    std::conditional_t<std::is_const_v<std::remove_reference_t<Self>>, const T &&, T &&>>;

template <class T> void destroyAt(void *p) noexcept
{
    static_cast<T *>(p)->~T();
}
template <class T> void copyAt(void *to, const void *from)
{
    ::new (to) T(*static_cast<const T *>(from));
}
template <class T> void moveAt(void *to, void *from)
{
    ::new (to) T(std::move(*static_cast<T *>(from)));
}
template <class T> bool equalAt(const void *a, const void *b)
{
    return *static_cast<const T *>(a) == *static_cast<const T *>(b);
}

} // namespace one_of_detail

template <class... Ts> class OneOf
{
    static_assert(sizeof...(Ts) > 0, "a OneOf needs at least one alternative");
    static_assert((std::is_object_v<Ts> && ...), "alternatives are object types");
    static_assert(one_of_detail::distinct<Ts...>(), "alternatives are distinct types");

    template <class T>
    static constexpr std::size_t kIndexOf = one_of_detail::indexOf<std::remove_cvref_t<T>, Ts...>();
    using First = std::tuple_element_t<0, std::tuple<Ts...>>;

public:
    static constexpr std::size_t npos = std::variant_npos;

    // Holds the first alternative, default-built.
    OneOf() noexcept(
        std::is_nothrow_default_constructible_v<First>) requires std::default_initializable<First>
    {
        ::new (static_cast<void *>(m_storage)) First();
        m_index = 0;
    }

    template <class T>
    requires(kIndexOf<T> < sizeof...(Ts)) OneOf(T &&value)
    noexcept(std::is_nothrow_constructible_v<std::remove_cvref_t<T>, T &&>)
    {
        ::new (static_cast<void *>(m_storage)) std::remove_cvref_t<T>(std::forward<T>(value));
        m_index = kIndexOf<T>;
    }

    OneOf(const OneOf &other) requires(std::is_copy_constructible_v<Ts> &&...)
    {
        if (other.m_index != npos)
            kCopy[other.m_index](m_storage, other.m_storage);
        m_index = other.m_index;
    }

    OneOf(OneOf &&other) noexcept((std::is_nothrow_move_constructible_v<Ts> &&
                                   ...)) requires(std::is_move_constructible_v<Ts> &&...)
    {
        if (other.m_index != npos)
            kMove[other.m_index](m_storage, other.m_storage);
        m_index = other.m_index;
    }

    ~OneOf() { reset(); }

    OneOf &operator=(const OneOf &other) requires(std::is_copy_constructible_v<Ts> &&...)
    {
        if (this != &other)
            *this = OneOf(other);
        return *this;
    }

    OneOf &operator=(OneOf &&other) noexcept((std::is_nothrow_move_constructible_v<Ts> &&
                                              ...)) requires(std::is_move_constructible_v<Ts> &&...)
    {
        if (this == &other)
            return *this;
        reset();
        if (other.m_index != npos) {
            kMove[other.m_index](m_storage, other.m_storage);
            m_index = other.m_index;
        }
        return *this;
    }

    template <class T>
    requires(kIndexOf<T> < sizeof...(Ts)) OneOf &operator=(T &&value)
    {
        return *this = OneOf(std::forward<T>(value));
    }

    std::size_t index() const noexcept { return m_index; }
    bool valueless_by_exception() const noexcept { return m_index == npos; }

    // Two values are equal when they hold the same alternative and those compare equal.
    friend bool operator==(const OneOf &a,
                           const OneOf &b) requires(std::equality_comparable<Ts> &&...)
    {
        if (a.m_index != b.m_index)
            return false;
        return a.m_index == npos || kEqual[a.m_index](a.m_storage, b.m_storage);
    }

    // The functions below are the free functions' implementation; use those.
    template <class T> static constexpr bool holds = kIndexOf<T> < sizeof...(Ts);

    template <class T> T *ifHolds() noexcept
    {
        return m_index == kIndexOf<T> ? std::launder(reinterpret_cast<T *>(m_storage)) : nullptr;
    }
    template <class T> const T *ifHolds() const noexcept
    {
        return m_index == kIndexOf<T> ? std::launder(reinterpret_cast<const T *>(m_storage))
                                      : nullptr;
    }

    template <class F, class Self> static decltype(auto) visitWith(F &&f, Self &&self)
    {
        using R = std::invoke_result_t<F, one_of_detail::Like<Self &&, First>>;
        using Entry = R (*)(F &&, Self &&);
        static constexpr Entry kTable[] = {&visitAs<R, F, Self, Ts>...};
        if (self.m_index == npos)
            throw std::bad_variant_access();
        return kTable[self.m_index](std::forward<F>(f), std::forward<Self>(self));
    }

private:
    template <class R, class F, class Self, class T> static R visitAs(F &&f, Self &&self)
    {
        auto *value =
            std::launder(reinterpret_cast<T *>(const_cast<unsigned char *>(self.m_storage)));
        return std::invoke(std::forward<F>(f),
                           static_cast<one_of_detail::Like<Self &&, T>>(*value));
    }

    void reset() noexcept
    {
        if (m_index != npos)
            kDestroy[m_index](m_storage);
        m_index = npos;
    }

    static constexpr void (*kDestroy[])(void *) noexcept = {&one_of_detail::destroyAt<Ts>...};
    static constexpr void (*kCopy[])(void *, const void *) = {&one_of_detail::copyAt<Ts>...};
    static constexpr void (*kMove[])(void *, void *) = {&one_of_detail::moveAt<Ts>...};
    static constexpr bool (*kEqual[])(const void *,
                                      const void *) = {&one_of_detail::equalAt<Ts>...};

    alignas(Ts...) unsigned char m_storage[std::max({sizeof(Ts)...})];
    std::size_t m_index = npos;
};

template <class T> struct IsOneOf : std::false_type
{
};
template <class... Ts> struct IsOneOf<OneOf<Ts...>> : std::true_type
{
};

template <class T, class... Ts> bool holds_alternative(const OneOf<Ts...> &v) noexcept
{
    static_assert(OneOf<Ts...>::template holds<T>, "T is not one of the alternatives");
    return v.template ifHolds<T>() != nullptr;
}

template <class T, class... Ts> T *get_if(OneOf<Ts...> *v) noexcept
{
    static_assert(OneOf<Ts...>::template holds<T>, "T is not one of the alternatives");
    return v ? v->template ifHolds<T>() : nullptr;
}

template <class T, class... Ts> const T *get_if(const OneOf<Ts...> *v) noexcept
{
    static_assert(OneOf<Ts...>::template holds<T>, "T is not one of the alternatives");
    return v ? v->template ifHolds<T>() : nullptr;
}

template <class T, class... Ts> T &get(OneOf<Ts...> &v)
{
    if (T *value = get_if<T>(&v))
        return *value;
    throw std::bad_variant_access();
}

template <class T, class... Ts> const T &get(const OneOf<Ts...> &v)
{
    if (const T *value = get_if<T>(&v))
        return *value;
    throw std::bad_variant_access();
}

template <class T, class... Ts> T &&get(OneOf<Ts...> &&v)
{
    return std::move(get<T>(v));
}

template <class F, class V>
requires IsOneOf<std::remove_cvref_t<V>>::value decltype(auto) visit(F &&f, V &&v)
{
    return std::remove_cvref_t<V>::visitWith(std::forward<F>(f), std::forward<V>(v));
}

} // namespace brevane

// So that std::variant_size_v and std::variant_alternative_t answer for a OneOf as well.
template <class... Ts>
struct std::variant_size<brevane::OneOf<Ts...>> : std::integral_constant<std::size_t, sizeof...(Ts)>
{
};
template <std::size_t I, class... Ts> struct std::variant_alternative<I, brevane::OneOf<Ts...>>
{
    using type = std::tuple_element_t<I, std::tuple<Ts...>>;
};
