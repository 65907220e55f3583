// Every layer is linked into one library, so two headers that define a class of the same name in
// one namespace break the one-definition rule: the linker keeps one of the two destructors (or
// comparisons) for both layouts and the program corrupts memory without a word from the compiler.
// Holders name their states after what they report, and several report "Loading": this check keeps
// every class and struct defined at namespace level in app/ unique by name.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

// Definitions at namespace level start in the first column; nested ones and forward declarations
// (ending in ';') do not count. A name is kept with the namespace opened last in its file.
QMap<QString, QStringList> definitionsByName(const QString &appDir)
{
    static const QRegularExpression definition(
        QStringLiteral("^(?:struct|class)\\s+(?:\\[\\[[^\\]]*\\]\\]\\s*)?([A-Za-z_][A-Za-z0-9_]*)"
                       "(?:\\s+final)?\\s*(?::[^;]*)?$"));
    static const QRegularExpression opened(QStringLiteral("^namespace\\s+([A-Za-z0-9_:]+)\\s*\\{"));
    QMap<QString, QStringList> found;
    QDirIterator files(appDir, {QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        QTextStream in(&file);
        int lineNumber = 0;
        QString space;
        while (!in.atEnd()) {
            const QString line = in.readLine();
            ++lineNumber;
            if (const QRegularExpressionMatch ns = opened.match(line); ns.hasMatch())
                space = ns.captured(1);
            const QRegularExpressionMatch match =
                definition.match(line.trimmed() == line ? line : QString());
            if (match.hasMatch() && !line.contains(QLatin1Char('<')))
                found[space + QStringLiteral("::") + match.captured(1)].append(
                    QDir(appDir).relativeFilePath(path) + QLatin1Char(':') +
                    QString::number(lineNumber));
        }
    }
    return found;
}

TEST(UniqueTypeNames, NoTwoHeadersDefineAClassOfTheSameName)
{
    const QMap<QString, QStringList> found =
        definitionsByName(QStringLiteral(BREVANE_SOURCE_DIR "/app"));
    ASSERT_GT(found.size(), 100); // the scan read the sources
    QStringList clashes;
    for (auto it = found.begin(); it != found.end(); ++it) {
        if (it.value().size() > 1)
            clashes << it.key() + QStringLiteral(": ") + it.value().join(QStringLiteral(", "));
    }
    EXPECT_TRUE(clashes.isEmpty()) << clashes.join(QLatin1Char('\n')).toStdString();
}

} // namespace
