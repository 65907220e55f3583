#pragma once

#include "app/application/comment/comment_bloc.h"
#include "app/bloc/bloc.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QPainter;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QToolButton;

namespace brevane {
struct OrderItem;
}

namespace brevane::mobile {

class AppBar;
class GradientButtonMb;

// A horizontally scrolling strip of comment buttons that follows its holder: each state change
// replaces the buttons by those rebuild() makes of the state.
class CommentButtonStrip : public QWidget
{
    Q_OBJECT
public:
    const QList<GradientButtonMb *> &buttons() const { return m_buttons; }

protected:
    CommentButtonStrip(CommentBloc &bloc, const QString &name, QWidget *parent);
    virtual void rebuild() = 0;
    void clearButtons();
    void addButton(GradientButtonMb *button);

    QPointer<CommentBloc> m_bloc;

private:
    QWidget *m_strip;
    QList<GradientButtonMb *> m_buttons;
};

// The strip of comment categories, one button per category of the catalogue; the selected one
// is marked. A tap opens that category.
class CommentCategoryGroup : public CommentButtonStrip
{
    Q_OBJECT
public:
    CommentCategoryGroup(CommentBloc &bloc, QWidget *parent = nullptr);

private:
    void rebuild() override;
};

// The strip of the selected category's sub-categories, shown only when no category is selected
// or the selected one is expanded. Display only: its buttons take no taps.
class SubCommentCategoryGroup : public CommentButtonStrip
{
    Q_OBJECT
public:
    SubCommentCategoryGroup(CommentBloc &bloc, QWidget *parent = nullptr);

private:
    void rebuild() override;
};

// The grid of the shown comments, two wide tiles a row; blank and hidden cells are left out.
// A tap chooses the comment, or un-chooses a chosen one.
class CommentGroup : public QWidget
{
    Q_OBJECT
public:
    CommentGroup(CommentBloc &bloc, QWidget *parent = nullptr);
    const QList<GradientButtonMb *> &buttons() const { return m_buttons; }
    // The comments of the tiles, in tile order.
    const QList<Comment> &shown() const { return m_shown; }
    QLabel *message() const { return m_message; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void layoutTiles();

    QPointer<CommentBloc> m_bloc;
    QWidget *m_grid;
    QLabel *m_message;
    QList<GradientButtonMb *> m_buttons;
    QList<Comment> m_shown;
};

// The fixed-comment tab: the category strip, the sub-category strip and the grid while the
// catalogue is shown, a progress text while it loads, "noData.noItem" without a catalogue; and
// on every state the OK button.
class FixComment : public QWidget
{
    Q_OBJECT
public:
    FixComment(CommentBloc &bloc, std::function<void()> onOk, QWidget *parent = nullptr);

    CommentCategoryGroup *categories() const { return m_categories; }
    SubCommentCategoryGroup *subCategories() const { return m_subCategories; }
    CommentGroup *grid() const { return m_grid; }
    QLabel *noItem() const { return m_noItem; }
    QWidget *progress() const { return m_progress; }
    QPushButton *okButton() const { return m_ok; }

private:
    void refresh();

    QPointer<CommentBloc> m_bloc;
    CommentCategoryGroup *m_categories;
    SubCommentCategoryGroup *m_subCategories;
    CommentGroup *m_grid;
    QWidget *m_content;
    QLabel *m_noItem;
    QWidget *m_progress;
    QPushButton *m_ok;
};

// The key-in tab: a multi-line field (at most 1000 characters) that starts from the first
// chosen comment without a code; every change goes to the holder. Then the OK button.
class KeyinComment : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxLength = 1000;

    KeyinComment(CommentBloc &bloc, std::function<void()> onOk, QWidget *parent = nullptr);

    QPlainTextEdit *field() const { return m_field; }
    QPushButton *okButton() const { return m_ok; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QPointer<CommentBloc> m_bloc;
    bool m_started = false;
    QPlainTextEdit *m_field;
    QPushButton *m_ok;
};

// The page of a comment picker: the bar titled "title.comment" with a back control, the two
// tabs ("comment.fixComment", "comment.keyinComment") and their pages. Switching to the first
// tab takes the focus away from the key-in field. Both OK buttons call `onOk`; the back control
// (or Escape) pops the page without a result.
class CommentPage : public QWidget
{
    Q_OBJECT
public:
    CommentPage(CommentBloc &bloc, std::function<void()> onOk, QWidget *parent = nullptr);

    QTabBar *tabs() const { return m_tabs; }
    FixComment *fixComment() const { return m_fix; }
    KeyinComment *keyinComment() const { return m_keyin; }
    QToolButton *backButton() const { return m_back; }
    void back();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void hideKeyboard();

    QTabBar *m_tabs;
    QStackedWidget *m_pages;
    FixComment *m_fix;
    KeyinComment *m_keyin;
    QToolButton *m_back;
};

// The comments of one basket line. OK on either tab writes the chosen fixed comments and the
// key-in text into the line (the holder does it) and the page closes on ApplyCommentsSuccess,
// popped with the result true; back writes nothing.
class CommentScreen : public CommentPage
{
    Q_OBJECT
public:
    explicit CommentScreen(std::shared_ptr<OrderItem> line, QWidget *parent = nullptr);
    ~CommentScreen() override;

    CommentBloc &commentBloc() const { return *m_commentBloc; }
    const std::shared_ptr<OrderItem> &line() const { return m_line; }

private:
    CommentScreen(BlocPtr<CommentBloc> bloc, std::shared_ptr<OrderItem> line, QWidget *parent);

    BlocPtr<CommentBloc> m_commentBloc;
    std::shared_ptr<OrderItem> m_line;
};

// Fills, in its colour, the triangle from the top-left and bottom-left corners of the area to
// the middle of its right edge: a marker pointing right.
class DrawTriangleShape
{
public:
    explicit DrawTriangleShape(QColor color) : m_color(std::move(color)) {}
    void paint(QPainter &painter, const QSizeF &size) const;
    QColor color() const { return m_color; }

private:
    QColor m_color;
};

} // namespace brevane::mobile
