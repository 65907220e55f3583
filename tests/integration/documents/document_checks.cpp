/*
 * Checks a printed picture or a set of JSON values against a golden file kept in the source tree.
 * Both checks build the path the same way, then either write the file and return without
 * comparing, or load it and compare. A missing golden fails the check. A fatal failure ends only
 * the check itself, and the calling test runs on.
 */
#include "document_checks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstdlib>

namespace brevane::test {

namespace {

QString goldenPath(const QString &file)
{
    return QStringLiteral(BREVANE_SOURCE_DIR "/tests/integration/documents/golden/") + file;
}

bool updating()
{
    // Only the number 1 counts: an unset variable or one that isn't a number reads as 0, and the
    // goldens are compared.
    return qEnvironmentVariableIntValue("BREVANE_UPDATE_GOLDENS") == 1;
}

} // namespace

void expectMatchesGoldenImage(const QImage &image, const QString &name)
{
    const QString path = goldenPath(name + QStringLiteral(".png"));
    // One grey byte per pixel lets the loop below index a scan line by x; colours that turn into
    // the same grey compare equal.
    const QImage picture = image.convertToFormat(QImage::Format_Grayscale8);
    if (updating()) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        ASSERT_TRUE(picture.save(path)) << path.toStdString();
        return;
    }
    const QImage golden = QImage(path).convertToFormat(QImage::Format_Grayscale8);
    ASSERT_FALSE(golden.isNull()) << "no golden picture " << path.toStdString();
    // The loop walks both pictures by the golden's size, so unequal sizes must stop here.
    ASSERT_EQ(picture.size(), golden.size()) << name.toStdString();
    // A pixel counts when its greys are more than 64 apart: 100 against 164 does not, 100 against
    // 165 does.
    qint64 differing = 0;
    for (int y = 0; y < golden.height(); ++y) {
        const uchar *a = picture.constScanLine(y);
        const uchar *b = golden.constScanLine(y);
        for (int x = 0; x < golden.width(); ++x)
            differing += std::abs(int(a[x]) - int(b[x])) > 64;
    }
    // Anti-aliasing may move a little; a changed digit alone changes far more than this.
    const qint64 allowed = 24;
    EXPECT_LE(differing, allowed) << name.toStdString() << ": " << differing
                                  << " pixels differ from the golden picture";
}

void expectMatchesGoldenJson(const Json &values, const QString &name)
{
    const QString path = goldenPath(name + QStringLiteral(".json"));
    if (updating()) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray::fromStdString(values.dump(2)) + '\n');
        return;
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "no golden values " << path.toStdString();
    const Json golden = Json::parse(file.readAll().toStdString());
    // The golden is parsed and dumped again, so the file's own spacing and its closing newline
    // don't matter.
    EXPECT_EQ(values.dump(2), golden.dump(2)) << name.toStdString();
}

} // namespace brevane::test
