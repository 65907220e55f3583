#pragma once

#include <QPointer>
#include <QWidget>

class QPlainTextEdit;

namespace brevane {

class CommentBloc;

// The key-in tab: one free text for the line, of at most 1000 characters. Every change goes to
// the holder as its key-in comment; the field shows the holder's key-in comment when the tab is
// shown.
class KeyinCommentScreen : public QWidget
{
    Q_OBJECT
public:
    explicit KeyinCommentScreen(CommentBloc *commentBloc, QWidget *parent = nullptr);

    QPlainTextEdit *field() const { return m_field; }
    // Puts the holder's key-in comment into the field.
    void loadFromHolder();

    static constexpr int kMaxLength = 1000;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onTextChanged();

    QPointer<CommentBloc> m_bloc;
    QPlainTextEdit *m_field;
};

} // namespace brevane
