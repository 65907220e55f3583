#pragma once

#include "app/application/comment/comment_bloc.h"
#include "app/bloc/bloc.h"
#include "app/domain/order/order.h"

#include <QString>
#include <QWidget>

#include <memory>

class QAbstractButton;
class QStackedWidget;

namespace brevane {

class FixCommentScreen;
class KeyinCommentScreen;

// The kitchen comments of one order line: fixed comments picked from the comment grid and one
// typed text. Nothing reaches the line until "action.ok"; then the chosen comments (the typed
// one last) become the line's comments, the order goes to the second display when there is one,
// and the screen asks to close with "unPressNoteButton", as "action.cancel" does without any
// change. It owns its comment holder.
class CommentScreenProduct : public QWidget
{
    Q_OBJECT
public:
    // `lineIndex` names the line within `order`.
    CommentScreenProduct(Order order, qsizetype lineIndex, QWidget *parent = nullptr);
    ~CommentScreenProduct() override;

    CommentBloc *commentBloc() const { return m_bloc.get(); }
    // The line as this screen edits it; its comments change only on "action.ok".
    const OrderItem &line() const { return *m_line; }
    bool isApplied() const { return m_applied; }
    FixCommentScreen *fixScreen() const { return m_fix; }
    KeyinCommentScreen *keyinScreen() const { return m_keyin; }
    QAbstractButton *tabButton(int index) const;
    int currentTab() const;
    void showTab(int index);
    QString headerText() const;

    // The text the dialog closes with.
    static QString closeResult() { return QStringLiteral("unPressNoteButton"); }
    // The port of the second display (tests use a simulator of their own).
    static constexpr int kWidth = 1000;

Q_SIGNALS:
    void closeRequested(const QString &result);

private:
    void onHolderState();
    void sendToSecondDisplay();

    BlocPtr<CommentBloc> m_bloc;
    Order m_order;
    qsizetype m_lineIndex;
    std::shared_ptr<OrderItem> m_line;
    bool m_applied = false;
    QString m_header;
    QAbstractButton *m_tabs[2] = {nullptr, nullptr};
    QStackedWidget *m_pages = nullptr;
    FixCommentScreen *m_fix = nullptr;
    KeyinCommentScreen *m_keyin = nullptr;
};

} // namespace brevane
