/*
 * Builds a fixed-height dashed card with a centred italic prompt and hands the tap action to that
 * card.
 */
#include "app/view_desktop/screens/payment/empty_summary_item_disc_widget.h"

#include "app/view_desktop/screens/payment/dashed_card.h"
#include "app/widgets/noto_sans_text.h"
#include "app/widgets/window_helper.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace brevane {

EmptySummaryItemDiscWidget::EmptySummaryItemDiscWidget(std::function<void()> onTap, QString text,
                                                       QWidget *parent)
    : QWidget(parent), m_text(std::move(text))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_body = new DashedCard(std::move(onTap), Qt::transparent, false, this);
    m_body->setObjectName(QStringLiteral("emptySummaryItemBody"));
    m_body->setFixedHeight(WindowHelper::adaptiveSize(55));
    auto *inner = new QVBoxLayout(m_body);
    // Reads m_text because the text parameter was already moved from in the initialiser list.
    TextElement *prompt = NotoSansText::createItalicText(m_text, WindowHelper::adaptiveSizePro(16));
    prompt->setTextAlignment(Qt::AlignHCenter);
    // Lets mouse events pass through the words to the card below, so a tap on the prompt counts
    // like one beside it.
    prompt->setAttribute(Qt::WA_TransparentForMouseEvents);
    inner->addWidget(prompt, 0, Qt::AlignVCenter);
    row->addWidget(m_body);
}

} // namespace brevane
