#include "document_checks.h"

#include "app/printing/document_renderer.h"
#include "app/ui_kit/text_element.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace brevane::test {

namespace {

QString goldenPath(const QString &file)
{
    return QStringLiteral(BREVANE_SOURCE_DIR "/tests/integration/documents/golden/") + file;
}

bool updating()
{
    return qEnvironmentVariableIntValue("BREVANE_UPDATE_GOLDENS") == 1;
}

} // namespace

QStringList printedLines(std::unique_ptr<QWidget> document)
{
    QWidget *root = document.get();
    const DocumentRenderer renderer(std::move(document));
    EXPECT_FALSE(renderer.size().isEmpty());
    std::map<int, std::multimap<int, QString>> rows;
    for (TextElement *text : root->findChildren<TextElement *>()) {
        if (!text->isVisibleTo(root) || text->text().isEmpty())
            continue;
        const QPoint at = text->mapTo(root, QPoint(0, 0));
        const int middle = at.y() + text->height() / 2;
        auto row = rows.lower_bound(middle - 3);
        if (row == rows.end() || row->first > middle + 3)
            row = rows.emplace(middle, std::multimap<int, QString>()).first;
        row->second.emplace(at.x(), text->text());
    }
    QStringList lines;
    for (const auto &[middle, cells] : rows) {
        bool characters = cells.size() > 1;
        QStringList texts;
        for (const auto &[x, text] : cells) {
            characters = characters && text.size() <= 1;
            texts << text;
        }
        // A banner: its words stand in one cell between the one-character asterisks.
        const bool banner = texts.size() > 2 && texts.front() == QLatin1String("*") &&
                            texts.back() == QLatin1String("*");
        lines << texts.join(characters || banner ? QString() : QStringLiteral("|"));
    }
    return lines;
}

void expectMatchesGoldenImage(const QImage &image, const QString &name)
{
    const QString path = goldenPath(name + QStringLiteral(".png"));
    const QImage picture = image.convertToFormat(QImage::Format_Grayscale8);
    if (updating()) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        ASSERT_TRUE(picture.save(path)) << path.toStdString();
        return;
    }
    const QImage golden = QImage(path).convertToFormat(QImage::Format_Grayscale8);
    ASSERT_FALSE(golden.isNull()) << "no golden picture " << path.toStdString();
    ASSERT_EQ(picture.size(), golden.size()) << name.toStdString();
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
    EXPECT_EQ(values.dump(2), golden.dump(2)) << name.toStdString();
}

} // namespace brevane::test
