/*
 * Puts a variant type through copying, moving, assignment, access, visiting and comparison, and
 * through constructors that throw. Two element types count their live instances in static
 * counters, so a value that was leaked or destroyed twice shows up as a count other than zero at
 * the end. Those counters outlive a test: each test must bring the first back to zero for the
 * fixture's check, and the throwing test sets the second itself.
 */
#include "app/bloc/one_of.h"

#include <QString>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <variant>

using namespace brevane;

namespace {

// Counts the live instances of each tracked type, so a test sees every value built once and
// destroyed once.
struct Tracked
{
    static inline int live = 0;
    QString text;
    explicit Tracked(QString t = {}) : text(std::move(t)) { ++live; }
    Tracked(const Tracked &o) : text(o.text) { ++live; }
    // A moved-from object is still destroyed later, so a move counts as a new instance as well.
    Tracked(Tracked &&o) noexcept : text(std::move(o.text)) { ++live; }
    // The move constructor above would delete the implicit copy assignment. No move assignment is
    // declared, so an rvalue is copied too; the count stays the same, as no object is made.
    Tracked &operator=(const Tracked &) = default;
    ~Tracked() { --live; }
    bool operator==(const Tracked &) const = default;
};

struct Small
{
    int n = 0;
    bool operator==(const Small &) const = default;
};

// Copying it throws once armed.
struct Fragile
{
    static inline bool failCopy = false;
    static inline int live = 0;
    Fragile() { ++live; }
    Fragile(const Fragile &)
    {
        // Throws before counting: no destructor runs for an object whose constructor threw, so
        // counting it first would leave live one too high.
        if (failCopy)
            throw std::runtime_error("copy failed");
        ++live;
    }
    Fragile(Fragile &&) { throw std::runtime_error("move failed"); }
    ~Fragile() { --live; }
};

using Value = OneOf<Small, Tracked, std::string>;

class OneOfTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        EXPECT_EQ(Tracked::live, 0) << "a value was leaked or destroyed twice";
    }
};

TEST_F(OneOfTest, CopiesMovesAndAssignmentsKeepEachValueOnceAcrossAlternatives)
{
    {
        Value a = Tracked(QStringLiteral("soup"));
        EXPECT_EQ(Tracked::live, 1);
        Value b = a;
        EXPECT_EQ(Tracked::live, 2);
        EXPECT_EQ(get<Tracked>(b).text, QStringLiteral("soup"));

        // b keeps its Tracked in the moved-from state, so three are alive from here until c
        // changes.
        Value c = std::move(b);
        EXPECT_EQ(get<Tracked>(c).text, QStringLiteral("soup"));

        // Between alternatives, both ways, and onto itself.
        c = Small{7};
        EXPECT_EQ(c.index(), 0u);
        EXPECT_EQ(get<Small>(c).n, 7);
        c = a;
        EXPECT_EQ(get<Tracked>(c).text, QStringLiteral("soup"));
        c = std::string("tea");
        EXPECT_EQ(get<std::string>(c), "tea");
        auto &self = c;
        c = self;
        // std::string promises only some valid value after a self-move, so keeping "tea" is asked
        // of OneOf itself.
        c = std::move(self);
        EXPECT_EQ(get<std::string>(c), "tea");

        Value d;
        EXPECT_TRUE(holds_alternative<Small>(d)) << "the first alternative by default";
        d = std::move(a);
        EXPECT_TRUE(holds_alternative<Tracked>(d));
    }
    // TearDown checks that every Tracked was destroyed exactly once.
}

TEST_F(OneOfTest, GetIfAndGetAnswerOnlyForTheHeldAlternative)
{
    Value v = Small{3};
    EXPECT_NE(get_if<Small>(&v), nullptr);
    EXPECT_EQ(get_if<Tracked>(&v), nullptr);
    const Value *none = nullptr;
    EXPECT_EQ(get_if<Small>(none), nullptr);
    EXPECT_THROW((void)get<std::string>(v), std::bad_variant_access);
    get<Small>(v).n = 4;
    EXPECT_EQ(get<Small>(std::as_const(v)).n, 4);
}

TEST_F(OneOfTest, VisitHandsOnTheHeldValueWithTheCallersConstness)
{
    Value v = std::string("fish");
    visit(
        [](auto &x) {
            // The choice is made at compile time, since Small has no += and a plain if would not
            // build.
            if constexpr (std::is_same_v<std::decay_t<decltype(x)>, std::string>)
                x += " soup";
        },
        v);
    EXPECT_EQ(get<std::string>(v), "fish soup");

    const auto kind = [](const auto &x) -> std::string {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, Small>)
            return "small";
        else if constexpr (std::is_same_v<T, Tracked>)
            return "tracked";
        else
            return "string";
    };
    const Value values[] = {Small{}, Tracked(), std::string()};
    const char *expected[] = {"small", "tracked", "string"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(visit(kind, values[i]), expected[i]);

    // A reference returned by the visitor is the held value itself.
    const std::string &held = visit(
        [](const auto &x) -> const std::string & {
            // Static, because a reference to a local string would dangle once the visitor
            // returned.
            static const std::string other;
            if constexpr (std::is_same_v<std::decay_t<decltype(x)>, std::string>)
                return x;
            else
                return other;
        },
        v);
    EXPECT_EQ(&held, get_if<std::string>(&v));

    // Moving out through visit leaves the value moved-from, not copied.
    Value moved = std::string(100, 'x');
    const std::string out = visit(
        [](auto &&x) -> std::string {
            if constexpr (std::is_same_v<std::decay_t<decltype(x)>, std::string>)
                return std::move(x);
            else
                return {};
        },
        std::move(moved));
    EXPECT_EQ(out.size(), 100u);
    // Had visit handed on a copy, moved would still hold its 100 characters.
    EXPECT_TRUE(get<std::string>(moved).empty());
}

TEST_F(OneOfTest, EqualWhenTheSameAlternativeHoldsAnEqualValue)
{
    struct Case
    {
        Value a, b;
        bool equal;
    };
    // Small{0} against Tracked() pairs two default values: a different alternative is enough to be
    // unequal.
    const Case cases[] = {
        {Small{1}, Small{1}, true},
        {Small{1}, Small{2}, false},
        {Small{0}, Tracked(), false},
        {std::string("a"), std::string("a"), true},
        {Tracked(QStringLiteral("x")), Tracked(QStringLiteral("y")), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.a == c.b, c.equal) << c.a.index() << " vs " << c.b.index();
}

TEST_F(OneOfTest, AFailedCopyLeavesTheTargetAsItWasAndAFailedMoveLeavesItEmpty)
{
    using Risky = OneOf<Small, Fragile>;
    Fragile::live = 0;
    Fragile::failCopy = false;
    {
        const Fragile original;
        const Risky source = original; // a copy, while copies still work
        Risky target = Small{5};

        Fragile::failCopy = true;
        // The copy fails while target still holds Small{5}, so the old value may be given up only
        // after the copy has succeeded.
        EXPECT_THROW(target = source, std::runtime_error);
        ASSERT_TRUE(holds_alternative<Small>(target)) << "a failed copy must not touch the target";
        EXPECT_EQ(get<Small>(target).n, 5);
        Fragile::failCopy = false;

        Risky moved = source;
        // Copies work again here, but moving a Fragile fails regardless of the flag. By then the
        // old Small is gone, so the target holds nothing: get_if gives null and visit throws until
        // a new value is assigned.
        EXPECT_THROW(target = std::move(moved), std::runtime_error);
        EXPECT_TRUE(target.valueless_by_exception());
        EXPECT_EQ(get_if<Small>(&target), nullptr);
        EXPECT_THROW(visit([](const auto &) {}, target), std::bad_variant_access);

        target = Small{2};
        EXPECT_EQ(get<Small>(target).n, 2);
    }
    EXPECT_EQ(Fragile::live, 0) << "a value was leaked or destroyed twice";
}

} // namespace
