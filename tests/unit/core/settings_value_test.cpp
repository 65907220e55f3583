/*
 * Checks how process-wide settings are changed, read and restored. A reader takes a shared pointer
 * to a constant value and keeps it, while a writer puts a changed value in its place. The tests
 * cover the undoing of changes by nested ScopedSettings objects, the stability of a value already
 * taken, and one SettingsValue under two writing and three reading threads.
 */
#include "app/core/file_reader.h"
#include "app/core/settings_value.h"
#include "app/printing/receipt_config.h"
#include "app/repositories/base_repository/base_pos_repository.h"
#include "tests/support/scoped_settings.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace brevane;

namespace {

TEST(ScopedSettings, ChangesMadeInAScopeAreUndoneWhenItEnds)
{
    test::ScopedSettings outer;
    // These values differ from the defaults on purpose: an inner scope that merely cleared the
    // settings would not bring them back.
    outer.config([](FileReader::Settings &s) {
        s.posNo = QStringLiteral("01");
        s.idleTime = 60;
    });
    outer.receipt([](ReceiptConfig::Settings &s) { s.printerInfo = QStringLiteral("10.0.0.5"); });
    outer.repository(
        [](BasePosRepository::Settings &s) { s.currentBrandId = QStringLiteral("B01"); });
    {
        test::ScopedSettings inner;
        inner.config([](FileReader::Settings &s) {
            s.posNo = QStringLiteral("02");
            s.secondDisplay = true;
        });
        inner.receipt([](ReceiptConfig::Settings &s) {
            // Undoing has to work in both directions: printerInfo goes from set to unset here, and
            // secondDisplay above from unset to set.
            s.printerInfo.reset();
            s.isCheckBillMode = true;
        });
        inner.repository([](BasePosRepository::Settings &s) {
            s.currentBrandId.reset();
            s.replyTimeout = std::chrono::milliseconds(300);
        });
        FileReader::reset(); // also undone: the scope puts back what it found
        // The reset acts at once, but only on the FileReader settings; the other two still hold
        // the inner values.
        EXPECT_FALSE(FileReader::settings()->posNo.has_value());
        EXPECT_TRUE(ReceiptConfig::settings()->isCheckBillMode);
        EXPECT_EQ(BasePosRepository::settings()->replyTimeout, std::chrono::milliseconds(300));
    }
    // The inner scope is gone and the outer one still alive, so posNo is "01" again after having
    // been "02" and then unset. The outer scope never set replyTimeout, which therefore returns to
    // its default.
    EXPECT_EQ(FileReader::settings()->posNo, QStringLiteral("01"));
    EXPECT_EQ(FileReader::settings()->idleTime, 60);
    EXPECT_FALSE(FileReader::settings()->secondDisplay.has_value());
    EXPECT_EQ(ReceiptConfig::settings()->printerInfo, QStringLiteral("10.0.0.5"));
    EXPECT_FALSE(ReceiptConfig::settings()->isCheckBillMode);
    EXPECT_EQ(BasePosRepository::settings()->currentBrandId, QStringLiteral("B01"));
    EXPECT_EQ(BasePosRepository::settings()->replyTimeout, ApiClient::kDefaultReplyTimeout);
}

TEST(SettingsValue, AReaderKeepsTheWholeValueItTookAndTheNextReaderGetsTheWholeNewOne)
{
    test::ScopedSettings scope;
    scope.config([](FileReader::Settings &s) {
        s.storeId = QStringLiteral("ST01");
        s.posNo = QStringLiteral("01");
    });
    // Holding the pointer keeps this value alive after another has taken its place. To see later
    // changes, settings() must be called again.
    const std::shared_ptr<const FileReader::Settings> before = FileReader::settings();

    FileReader::changeSettings([](FileReader::Settings &s) {
        s.storeId = QStringLiteral("ST02");
        s.posNo = QStringLiteral("02");
    });
    EXPECT_EQ(before->storeId, QStringLiteral("ST01"));
    EXPECT_EQ(before->posNo, QStringLiteral("01"));
    const std::shared_ptr<const FileReader::Settings> after = FileReader::settings();
    EXPECT_EQ(after->storeId, QStringLiteral("ST02"));
    EXPECT_EQ(after->posNo, QStringLiteral("02"));

    // A whole new value replaces every field, those it leaves unset included.
    FileReader::Settings next;
    next.posNo = QStringLiteral("03");
    FileReader::setSettings(next);
    EXPECT_FALSE(FileReader::settings()->storeId.has_value());
    EXPECT_EQ(FileReader::settings()->posNo, QStringLiteral("03"));
    EXPECT_EQ(after->storeId, QStringLiteral("ST02"));
}

// Readers on other threads while one thread keeps changing two fields that belong together:
// every value read has both fields of the same change, and no change is lost.
TEST(SettingsValue, ReadersOnOtherThreadsNeverSeeHalfAChange)
{
    struct Pair
    {
        // Both texts are set to the same string in each change, so a value in which they differ
        // mixes two changes.
        QString left;
        QString right;
        int changes = 0;
    };
    SettingsValue<Pair> value;
    constexpr int kChanges = 2000;
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r) {
        readers.emplace_back([&] {
            while (!done.load()) {
                // Both fields must be read from one get(). Two calls could return two different
                // changes and count a tear that never happened.
                const std::shared_ptr<const Pair> seen = value.get();
                if (seen->left != seen->right)
                    ++torn;
            }
        });
    }
    // Competes with the loop below. If both writers could start from the same old value, one
    // increment would overwrite the other and the final count would be too low.
    std::thread otherWriter([&] {
        for (int i = 0; i < kChanges; ++i)
            value.update([](Pair &p) { ++p.changes; });
    });
    for (int i = 0; i < kChanges; ++i) {
        const QString text = QString::number(i);
        value.update([&](Pair &p) {
            p.left = text;
            p.right = text;
            ++p.changes;
        });
    }
    // The readers loop until done is set, so it is set once both writers have finished and before
    // the readers are joined; joining them first would wait forever.
    otherWriter.join();
    done = true;
    for (std::thread &reader : readers)
        reader.join();
    EXPECT_EQ(torn.load(), 0);
    // Two writers with 2000 updates each give 4000.
    EXPECT_EQ(value.get()->changes, 2 * kChanges);
    // The other writer changes only the counter, so the text is "1999" whichever of the two
    // updates last.
    EXPECT_EQ(value.get()->left, QString::number(kChanges - 1));
}

} // namespace
