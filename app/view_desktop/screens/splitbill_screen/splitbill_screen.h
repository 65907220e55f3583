#pragma once

#include "app/domain/table/table.h"

#include <QString>
#include <QVariant>
#include <QWidget>

#include <optional>

namespace brevane {

class SplitbillContent;

// The split-bill page ("/splitbill-route"): one order cut into a main receipt and sub-receipts
// that are then paid together. Its only content is SplitbillContent.
class SplitbillScreen : public QWidget
{
    Q_OBJECT
public:
    SplitbillScreen(QString orderSequence, QString openDate, Table table,
                    QWidget *parent = nullptr);

    SplitbillContent *content() const { return m_content; }

    // The route's argument: a map with "orderSequence", "openDate" and "table" (the table's JSON
    // text, or its code).
    static QVariantMap argument(const QString &orderSequence, const QString &openDate,
                                const Table &table);
    // The three values of an argument; none unless all three are there.
    struct Arguments
    {
        QString orderSequence;
        QString openDate;
        Table table;
    };
    static std::optional<Arguments> readArgument(const QVariant &argument);

private:
    SplitbillContent *m_content;
};

} // namespace brevane
