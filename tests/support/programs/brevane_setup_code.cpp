// Writes a handheld set-up code: a QR code whose text is the JSON object of the set-up screen's
// scanner, saved as a PNG picture (a frame for the scanner folder).
//
//   brevane-setup-code --url URL --pos POS --store STORE [--currency CODE] OUT.png

#include "app/core/json_support.h"
#include "tests/support/code_frames.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    brevane::Json code = brevane::Json::object();
    QString out;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        const auto value = [&]() -> std::string {
            return i + 1 < args.size() ? args[++i].toStdString() : std::string();
        };
        if (arg == QLatin1String("--url"))
            code["url"] = value();
        else if (arg == QLatin1String("--pos"))
            code["posCode"] = value();
        else if (arg == QLatin1String("--store"))
            code["storeCode"] = value();
        else if (arg == QLatin1String("--currency"))
            code["lang"] = value();
        else
            out = arg;
    }
    if (out.isEmpty() || !code.contains("url")) {
        std::fprintf(stderr, "usage: brevane-setup-code --url URL --pos POS --store STORE "
                             "[--currency CODE] OUT.png\n");
        return 2;
    }
    const QImage image = brevane::test::codeFrame({QString::fromStdString(code.dump())});
    if (image.isNull() || !image.save(out)) {
        std::fprintf(stderr, "brevane-setup-code: could not write %s\n", qPrintable(out));
        return 1;
    }
    std::printf("set-up code %s written to %s\n", code.dump().c_str(), qPrintable(out));
    return 0;
}
