// Every header sits under one include root, so the compiler lets any file include any other. This
// check holds app/ to its layers: a file may include headers of its own layer and of the layers
// its layer uses (directly or through another), as app/CMakeLists.txt declares them.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

using LayerTable = QMap<QString, QStringList>;

// "folder:used used" per line, as app/CMakeLists.txt writes it.
LayerTable readLayerTable(const QString &path)
{
    // A file that cannot be opened gives an empty table, the same result as a file without usable
    // lines. EveryIncludeUnderAppGoesToItsOwnLayerOrOneBelow therefore asserts that the table
    // holds something before it relies on it.
    LayerTable table;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return table;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        // This drops lines without a colon (-1) and lines with nothing before it (0). No layer can
        // then have the empty name, which layerViolations relies on for files lying directly in
        // app/.
        if (colon <= 0)
            continue;
        // "widgets:application core" becomes the key "widgets" with the list "application",
        // "core". Skipping empty parts makes "core:" a layer with an empty list instead of one
        // that uses a layer without a name. If a layer stands on two lines, the later line
        // replaces the earlier one.
        table.insert(line.left(colon),
                     line.mid(colon + 1).split(QLatin1Char(' '), Qt::SkipEmptyParts));
    }
    return table;
}

// The layers each layer may include: itself and every layer below it.
QMap<QString, QSet<QString>> reachableLayers(const LayerTable &table)
{
    QMap<QString, QSet<QString>> reach;
    for (auto it = table.begin(); it != table.end(); ++it) {
        // The layer itself goes in first, so includes within one layer pass without being listed
        // in the table.
        QSet<QString> seen{it.key()};
        QStringList open = it.value();
        // The list holds names still to be followed. With widgets using application, application
        // using repositories, repositories using network and network using core, the walk for
        // widgets ends with those five names.
        while (!open.isEmpty()) {
            const QString next = open.takeLast();
            // A layer used along two paths is followed once. This also ends the walk when layers
            // use each other in a circle.
            if (seen.contains(next))
                continue;
            seen.insert(next);
            // A name without a line of its own in the table yields an empty list here: it counts
            // as reachable but leads no further.
            open += table.value(next);
        }
        reach.insert(it.key(), seen);
    }
    return reach;
}

// Layers that the screens and their controls reach only through the holders of app/application,
// though those holders use them: a screen never talks to the store server or a device itself.
const QMap<QString, QStringList> &onlyThroughHolders()
{
    static const QStringList serverSide{QStringLiteral("repositories"), QStringLiteral("network")};
    // A layer that is not a key here has nothing barred, because looking it up gives an empty
    // list. That is how application itself may include repositories and network.
    static const QMap<QString, QStringList> rule{{QStringLiteral("widgets"), serverSide},
                                                 {QStringLiteral("view_desktop"), serverSide},
                                                 {QStringLiteral("view_mobile"), serverSide}};
    return rule;
}

// One line per wrong include under `appDir`: the file, its line, the include, and why.
QStringList layerViolations(const QString &appDir, const LayerTable &table)
{
    // For "app/core/clock.h" the first capture is "core/clock.h", used in the message, and the
    // second is "core", the layer included. The line has to begin with the #, apart from blanks,
    // so an include behind // is not matched. Both quotes and angle brackets are accepted.
    static const QRegularExpression includeLine(
        QStringLiteral(R"(^\s*#\s*include\s*[<"]app/(([^/">]+)/[^">]*)[">])"));
    const QMap<QString, QSet<QString>> reach = reachableLayers(table);
    QStringList problems;
    const QDir root(appDir);
    QDirIterator files(appDir, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString relative = root.relativeFilePath(path);
        const QString shown = QStringLiteral("app/") + relative;
        const qsizetype slash = relative.indexOf(QLatin1Char('/'));
        // A file directly in app/ has no slash in its relative path and gets the empty name, which
        // is in no table, so the next test reports it.
        const QString layer = slash < 0 ? QString() : relative.left(slash);
        if (!table.contains(layer)) {
            problems << shown + QStringLiteral(": is in no layer; put it in a layer's folder");
            // Without a layer there is no set of allowed targets to compare with, so the file is
            // reported once and its includes are not read.
            continue;
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            // An unreadable file counts as a problem. Skipping it would let its includes pass
            // unchecked.
            problems << shown + QStringLiteral(": cannot be read");
            continue;
        }
        QTextStream in(&file);
        int number = 0;
        while (!in.atEnd()) {
            const QString line = in.readLine();
            ++number;
            const QRegularExpressionMatch match = includeLine.match(line);
            if (!match.hasMatch())
                continue;
            const QString target = match.captured(2);
            // The reach alone would let these includes through: widgets uses application, which
            // uses repositories, so repositories is in the reach of widgets. The bar has to be
            // asked separately and wins over the reach.
            const bool barred = onlyThroughHolders().value(layer).contains(target);
            if (reach.value(layer).contains(target) && !barred)
                continue;
            // The barred case is asked first because such a target is usually a known layer too,
            // and "does not use" would be the wrong reason for it. The last case is a folder under
            // app/ that the table does not list.
            const QString why =
                barred ? QStringLiteral("layer %1 reaches layer %2 only through app/application")
                             .arg(layer, target)
                : table.contains(target)
                    ? QStringLiteral("layer %1 does not use layer %2").arg(layer, target)
                    : QStringLiteral("app/%1 is no layer").arg(target);
            problems << QStringLiteral("%1:%2 includes \"app/%3\": %4")
                            .arg(shown)
                            .arg(number)
                            .arg(match.captured(1), why);
        }
    }
    problems.sort();
    return problems;
}

// The category a layer logs with: lc followed by the folder name in camel case ("view_desktop"
// logs with lcViewDesktop).
QString categoryOf(const QString &layer)
{
    // Each part between underscores gets a capital first letter and keeps the rest as it is, so
    // "core" gives lcCore and "ui_kit" gives lcUiKit.
    QString name = QStringLiteral("lc");
    for (const QString &part : layer.split(QLatin1Char('_')))
        name += part.left(1).toUpper() + part.mid(1);
    return name;
}

// One line per log call under `appDir` that does not go through its own layer's category.
QStringList loggingViolations(const QString &appDir)
{
    // The level has to follow the q directly, so qWarning( matches while qCWarning( does not: the
    // C stands between them. The two expressions thus never report the same call.
    static const QRegularExpression bare(
        QStringLiteral(R"(\bq(Debug|Info|Warning|Critical)\s*\()"));
    // The second capture is the first word in the parentheses: "lcCore" in qCWarning(lcCore).
    static const QRegularExpression categorised(
        QStringLiteral(R"(\bqC(Debug|Info|Warning|Critical)\s*\(\s*(\w+))"));
    QStringList problems;
    const QDir root(appDir);
    QDirIterator files(appDir, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString relative = root.relativeFilePath(path);
        // The first folder of the path names the layer, however deep the file lies below it.
        const QString expected = categoryOf(relative.section(QLatin1Char('/'), 0, 0));
        QFile file(path);
        // Nothing is reported here for a file that cannot be opened, since layerViolations already
        // names such a file of a layer.
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        QTextStream in(&file);
        int number = 0;
        while (!in.atEnd()) {
            const QString line = in.readLine();
            ++number;
            const QString at = QStringLiteral("app/%1:%2 ").arg(relative).arg(number);
            if (line.contains(bare))
                problems << at + QStringLiteral("logs without a category; use %1").arg(expected);
            // One line may hold several calls, and each one with a foreign category adds its own
            // problem. Calls without a category are reported once per line.
            QRegularExpressionMatchIterator calls = categorised.globalMatch(line);
            while (calls.hasNext()) {
                const QString used = calls.next().captured(2);
                if (used != expected)
                    problems << at + QStringLiteral("logs with %1; use %2").arg(used, expected);
            }
        }
    }
    problems.sort();
    return problems;
}

// The macro has to expand to a string literal, because the compiler joins it with "/app" before
// QStringLiteral sees it.
QString sourceAppDir()
{
    return QStringLiteral(BREVANE_SOURCE_DIR "/app");
}

// The table is read anew on each call, so the tests share no state and can run alone or in any
// order.
LayerTable builtLayerTable()
{
    return readLayerTable(QStringLiteral(BREVANE_LAYER_TABLE));
}

TEST(Layers, EveryIncludeUnderAppGoesToItsOwnLayerOrOneBelow)
{
    const LayerTable table = builtLayerTable();
    // With an empty table every file would be reported as lying in no layer, and the real cause
    // would be buried under that list. The assertion stops the test first and names the path.
    ASSERT_FALSE(table.isEmpty()) << "no layer table at " << BREVANE_LAYER_TABLE;
    const QStringList problems = layerViolations(sourceAppDir(), table);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

// This has two halves: the calls in the sources use the category expected from their folder, and
// each layer of the table has a header declaring that category. The second half also covers layers
// that log nothing yet.
TEST(Layers, EveryLayerLogsWithItsOwnCategory)
{
    const QStringList problems = loggingViolations(sourceAppDir());
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    for (const QString &layer : builtLayerTable().keys()) {
        // Both places are filled with the layer, giving for example app/core/core_log.h. The arg
        // call belongs to the literal alone, so the source path in front of it is left untouched.
        const QString header = sourceAppDir() + QStringLiteral("/%1/%1_log.h").arg(layer);
        QFile file(header);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << header.toStdString();
        EXPECT_TRUE(
            QString::fromUtf8(file.readAll())
                .contains(QStringLiteral("Q_DECLARE_LOGGING_CATEGORY(%1)").arg(categoryOf(layer))))
            << header.toStdString();
    }
}

// The include check sees only folders that hold a .h or .cpp file. This one looks at the folders
// themselves, so an empty one or one with other files needs a line in the table as well.
TEST(Layers, EveryFolderOfAppIsALayer)
{
    const LayerTable table = builtLayerTable();
    const QStringList folders = QDir(sourceAppDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &folder : folders)
        EXPECT_TRUE(table.contains(folder)) << "app/" << folder.toStdString() << " is no layer";
}

// This checks the table, not the sources: if the table let a layer use a view, the include check
// would accept those includes.
TEST(Layers, TheViewsNeverUseEachOtherAndNothingUsesAView)
{
    const QMap<QString, QSet<QString>> reach = reachableLayers(builtLayerTable());
    for (auto it = reach.begin(); it != reach.end(); ++it) {
        if (it.key() == QLatin1String("startup"))
            continue; // the start-up chooses between the two frames
        for (const char *view : {"view_desktop", "view_mobile"}) {
            // reachableLayers puts every layer in its own set, so a view always reaches itself and
            // has to be left out.
            if (it.key() == QLatin1String(view))
                continue;
            EXPECT_FALSE(it.value().contains(QLatin1String(view)))
                << it.key().toStdString() << " reaches " << view;
        }
    }
}

// The check itself, on a small tree: a wrong-way include, a control that reaches a repository or
// the network without a holder, and a file outside every layer are all named with the offending
// line; includes downward, sideways within a layer and of system headers pass.
TEST(Layers, TheCheckNamesTheFileAndTheWrongInclude)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // An assertion that fails in here ends only the lambda, not the test, and needs the lambda to
    // return nothing. The file is closed when the lambda returns, so its text is on disk before
    // the check reads it.
    const auto write = [&](const QString &relative, const QByteArray &text) {
        const QString path = dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    write(QStringLiteral("core/clock.h"), "#pragma once\n#include <QString>\n");
    // Only the third line is wrong. The second names the same layer but stands in a comment, and
    // it still counts as a line, so the expected message says 3.
    write(QStringLiteral("core/pipe.cpp"), "#include \"app/core/clock.h\"\n"
                                           "// #include \"app/widgets/x.h\" in a comment\n"
                                           "#include \"app/widgets/text.h\"\n");
    write(QStringLiteral("widgets/text.h"), "#include \"app/core/clock.h\"\n");
    write(QStringLiteral("widgets/button.cpp"), "#include \"app/application/tap.h\"\n"
                                                "#include \"app/repositories/menu.h\"\n");
    write(QStringLiteral("view_mobile/drawer.cpp"), "#include \"app/network/api_client.h\"\n");
    // These are the same two includes that are refused to a control and a screen. The holder may
    // have them, and the expected list has no line for this file.
    write(QStringLiteral("application/tap.h"), "#include \"app/repositories/menu.h\"\n"
                                               "#include \"app/network/api_client.h\"\n");
    // Blanks around the # and angle brackets must not hide an include from the check.
    write(QStringLiteral("view_desktop/screen.cpp"), "  #  include <app/view_mobile/drawer.h>\n");
    write(QStringLiteral("loose.cpp"), "\n");
    // The layers form a chain with the two views side by side on top, so both views reach network
    // and repositories by the table. Only the rule of onlyThroughHolders refuses them.
    const LayerTable table{{QStringLiteral("core"), {}},
                           {QStringLiteral("network"), {QStringLiteral("core")}},
                           {QStringLiteral("repositories"), {QStringLiteral("network")}},
                           {QStringLiteral("application"), {QStringLiteral("repositories")}},
                           {QStringLiteral("widgets"), {QStringLiteral("application")}},
                           {QStringLiteral("view_desktop"), {QStringLiteral("widgets")}},
                           {QStringLiteral("view_mobile"), {QStringLiteral("widgets")}}};

    const QStringList problems = layerViolations(dir.path(), table);

    // The whole list is compared, so an include wrongly reported fails the test just like one that
    // is missed. The lines stand in the sorted order that layerViolations returns.
    EXPECT_EQ(problems,
              QStringList({QStringLiteral("app/core/pipe.cpp:3 includes \"app/widgets/text.h\": "
                                          "layer core does not use layer widgets"),
                           QStringLiteral("app/loose.cpp: is in no layer; put it in a layer's "
                                          "folder"),
                           QStringLiteral("app/view_desktop/screen.cpp:1 includes "
                                          "\"app/view_mobile/drawer.h\": layer view_desktop does "
                                          "not use layer view_mobile"),
                           QStringLiteral("app/view_mobile/drawer.cpp:1 includes "
                                          "\"app/network/api_client.h\": layer view_mobile reaches "
                                          "layer network only through app/application"),
                           QStringLiteral("app/widgets/button.cpp:2 includes "
                                          "\"app/repositories/menu.h\": layer widgets reaches "
                                          "layer repositories only through app/application")}));
}

} // namespace
