#pragma once

// Enumerations that travel by name. One declaration gives the enumeration and its table of
// names, so the C++ values and the wire texts can never drift apart:
//
//     BREVANE_WIRE_ENUM(PrintStatus, Success, NotPrintedYet, Error, Null)
//
// toWire(PrintStatus::Error) is "Error" (the text on the wire and in JSON, spelled exactly, case
// included), enumText(PrintStatus::Error) is "PrintStatus.Error" (the text inside the
// application), and fromWire<PrintStatus>("Error") reads a wire text back (none for a text that is
// no value of the enumeration; the record that carries the value decides what that means).

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <concepts>
#include <optional>
#include <type_traits>

namespace brevane {

class WireEnumTable
{
public:
    WireEnumTable(const char *typeName, const char *names)
        : m_typeName(QString::fromLatin1(typeName))
    {
        for (const QString &name : QString::fromLatin1(names).split(QLatin1Char(',')))
            m_names.append(name.trimmed());
    }

    const QString &typeName() const { return m_typeName; }
    const QStringList &names() const { return m_names; }
    QString name(int index) const { return m_names.value(index); }
    int indexOf(QStringView name) const
    {
        for (int i = 0; i < m_names.size(); ++i) {
            if (m_names.at(i) == name)
                return i;
        }
        return -1;
    }

private:
    QString m_typeName;
    QStringList m_names;
};

template <class E>
concept WireEnum = std::is_enum_v<E> && requires(E e)
{
    {
        wireEnumTable(e)
        } -> std::same_as<const WireEnumTable &>;
};

template <WireEnum E> QString toWire(E value)
{
    return wireEnumTable(E{}).name(static_cast<int>(value));
}

template <WireEnum E> QString enumText(E value)
{
    const WireEnumTable &table = wireEnumTable(E{});
    return table.typeName() + QLatin1Char('.') + table.name(static_cast<int>(value));
}

template <WireEnum E> std::optional<E> fromWire(QStringView name)
{
    const int index = wireEnumTable(E{}).indexOf(name);
    if (index < 0)
        return std::nullopt;
    return static_cast<E>(index);
}

// Every value, in declaration order.
template <WireEnum E> QList<E> enumValues()
{
    QList<E> out;
    const int count = static_cast<int>(wireEnumTable(E{}).names().size());
    for (int i = 0; i < count; ++i)
        out.append(static_cast<E>(i));
    return out;
}

} // namespace brevane

#define BREVANE_WIRE_ENUM(Name, ...)                                                               \
    enum class Name { __VA_ARGS__ };                                                               \
    inline const ::brevane::WireEnumTable &wireEnumTable(Name)                                     \
    {                                                                                              \
        static const ::brevane::WireEnumTable table(#Name, #__VA_ARGS__);                          \
        return table;                                                                              \
    }
