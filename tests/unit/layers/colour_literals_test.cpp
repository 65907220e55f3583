// Colours live in one place: app/core/common_color.h names them, and the palette and the style
// sheet of app/widgets/app_style.cpp are built from those names. This check fails on a colour
// written as a number anywhere else under app/: "#rrggbb" (and "#rgb", "#aarrggbb") in a text,
// QColor(r, g, b), qRgb(...), or an 0xFFrrggbb constant.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

// The one file that may write colours as numbers, relative to app/.
const QString kColourFile = QStringLiteral("core/common_color.h");

// One entry per line under `appDir` that writes a colour as a number: the file, the line's number
// and its text.
QStringList colourLiteralViolations(const QString &appDir)
{
    static const QRegularExpression literal(
        QStringLiteral(R"((#(?:[0-9A-Fa-f]{8}|[0-9A-Fa-f]{6}|[0-9A-Fa-f]{3,4})(?!\w))|)"
                       R"((\bqRgba?\s*\()|)"
                       R"((\bQColor(?:\s*::\s*fromRgba?|\s+\w+)?\s*[({]\s*(?:0x|\d))|)"
                       R"((\b0x[Ff]{2}[0-9A-Fa-f]{6}\b))"));
    QStringList problems;
    const QDir root(appDir);
    QDirIterator files(appDir, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString relative = root.relativeFilePath(path);
        if (relative == kColourFile)
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            problems << QStringLiteral("app/%1: cannot be read").arg(relative);
            continue;
        }
        QTextStream in(&file);
        int number = 0;
        while (!in.atEnd()) {
            const QString line = in.readLine();
            ++number;
            if (line.contains(literal))
                problems << QStringLiteral("app/%1:%2 writes a colour as a number; name it in "
                                           "app/core/common_color.h: %3")
                                .arg(relative)
                                .arg(number)
                                .arg(line.trimmed());
        }
    }
    problems.sort();
    return problems;
}

TEST(ColourLiterals, NoFileUnderAppButTheColourFileWritesAColourAsANumber)
{
    const QStringList problems = colourLiteralViolations(QStringLiteral(BREVANE_SOURCE_DIR "/app"));
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

// The check itself, on a small tree: each way of writing a colour as a number is named with its
// line, while named colours, object-name selectors, preprocessor lines, other numbers and the
// colour file itself pass.
TEST(ColourLiterals, TheCheckNamesEachPlantedLiteral)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto write = [&](const QString &relative, const QByteArray &text) {
        const QString path = dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    write(QStringLiteral("core/common_color.h"), "inline constexpr QRgb white = 0xFFFFFFFF;\n");
    write(QStringLiteral("widgets/clean.cpp"),
          "#include \"app/core/common_color.h\"\n"
          "#define KEEP 1\n"
          "#ifdef KEEP\n"
          "#endif\n"
          "auto s = QStringLiteral(\"QFrame#cashBand{background:%1;}\").arg(css(white));\n"
          "auto t = QStringLiteral(\"#row_%1\");\n"
          "QColor c(CommonColor::textColor);\n"
          "QColor d = QColor::fromRgba(CommonColor::shade(40));\n"
          "const quint32 mask = 0xFFFF;\n"
          "const quint64 big = 0x1FFFFFFFF;\n");
    write(QStringLiteral("view_desktop/screen.cpp"),
          "setStyleSheet(\"QLabel { color: #212121; }\");\n"
          "auto a = QStringLiteral(\"#fff\"), b = QStringLiteral(\"#80FF0000\");\n"
          "p.setPen(QColor(0xBD, 0xBD, 0xBD));\n"
          "p.setBrush(QColor(0, 0, 0, 30));\n");
    write(QStringLiteral("widgets/keys.h"),
          "QColor border{0xFF9E9E9E};\n"
          "QColor grey(158, 158, 158);\n"
          "const QRgb hover = qRgb(128, 214, 255);\n"
          "const QColor blue = QColor::fromRgb(0x80, 0xD6, 0xFF);\n"
          "constexpr unsigned kSelected = 0xff80d6ff;\n");

    const QStringList problems = colourLiteralViolations(dir.path());

    const QStringList planted = {
        QStringLiteral("view_desktop/screen.cpp:1"), QStringLiteral("view_desktop/screen.cpp:2"),
        QStringLiteral("view_desktop/screen.cpp:3"), QStringLiteral("view_desktop/screen.cpp:4"),
        QStringLiteral("widgets/keys.h:1"),          QStringLiteral("widgets/keys.h:2"),
        QStringLiteral("widgets/keys.h:3"),          QStringLiteral("widgets/keys.h:4"),
        QStringLiteral("widgets/keys.h:5")};
    QStringList named;
    for (const QString &problem : problems)
        named << problem.section(QLatin1Char(' '), 0, 0).mid(4);
    EXPECT_EQ(named.join(QLatin1Char('\n')).toStdString(),
              planted.join(QLatin1Char('\n')).toStdString());
    ASSERT_FALSE(problems.isEmpty());
    EXPECT_EQ(problems.first().toStdString(),
              "app/view_desktop/screen.cpp:1 writes a colour as a number; name it in "
              "app/core/common_color.h: setStyleSheet(\"QLabel { color: #212121; }\");");
}

} // namespace
