#pragma once

#include "app/core/json_support.h"
#include "app/domain/pos.h"
#include "app/printing/printer_util.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace brevane {

// Rows and values that the receipts, checks and deletion slips share beyond the layout kit.
class DocumentRows
{
public:
    // Moves the rows of `more` to the end of `rows`.
    static void append(PrintRows &rows, PrintRows more);
    // The text across the whole paper, left-aligned, normal style.
    static std::unique_ptr<QWidget> fullWidthText(const QString &text);
    // The text in the left half, left-aligned; the right half empty.
    static std::unique_ptr<QWidget> leftHalfText(const QString &text);
    // A document title: bold, 30 dots, left-aligned across the paper.
    static std::unique_ptr<QWidget> title(const QString &text);
    // Left half and right half (right-aligned), normal style, each wrapping in its half.
    static std::unique_ptr<QWidget> halves(const QString &left, const QString &right);
    // One centred line per footer line.
    static PrintRows footer(const QStringList &lines);
    // The QR code of the text, 200 dots square with 20 dots of blank paper around it, centred.
    static std::unique_ptr<QWidget> qrCode(const QString &text);

    // The time of printing, from the application's clock.
    static QDateTime now();
    // A time in the printer setting DATE_TIME_FORMAT.
    static QString dateTimeText(const QDateTime &time);
    // The translation of "printTemplate.settleReport." followed by `name`.
    static QString label(const char *name);
    // "Guests: 4 Table: A1", the guest and table row's left half.
    static QString guestAndTable(const QString &guest, const QString &tableName);
    // Adds the store block of a template's params (name, phone, two address lines, website),
    // in the order every template lists them.
    static void putStoreParams(Json &params, const Pos &pos);
};

} // namespace brevane
