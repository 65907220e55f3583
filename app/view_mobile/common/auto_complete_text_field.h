#pragma once

#include <QFrame>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <functional>

class QLineEdit;
class QVBoxLayout;

namespace brevane::mobile {

// The suggestions of `suggestions` that match `text`: none for an empty text, otherwise every
// item the filter accepts, ordered by the sorter (negative: first before second) and cut to the
// first `amount`.
template <class T>
QList<T> getSuggestions(const QList<T> &suggestions,
                        const std::function<int(const T &, const T &)> &sorter,
                        const std::function<bool(const T &, const QString &)> &filter, int amount,
                        const QString &text)
{
    if (text.isEmpty())
        return {};
    QList<T> shown;
    for (const T &item : suggestions) {
        if (filter(item, text))
            shown.append(item);
    }
    if (sorter) {
        std::stable_sort(shown.begin(), shown.end(),
                         [&sorter](const T &a, const T &b) { return sorter(a, b) < 0; });
    }
    if (amount >= 0 && shown.size() > amount)
        shown.resize(amount);
    return shown;
}

// The untyped part of the type-ahead field: the inner text field, the floating card of
// suggestions under it and the order of typing, tapping and focus. AutoCompleteTextField<T> adds
// the items.
class AutoCompleteFieldBase : public QWidget
{
    Q_OBJECT
public:
    ~AutoCompleteFieldBase() override;

    // Empties the text field and the current text; the card then shows nothing.
    void clear();

    // The current text (what was typed since the last clear).
    QString currentText() const { return m_currentText; }
    QLineEdit *lineEdit() const { return m_edit; }
    // The floating card; null until first needed.
    QWidget *card() const { return m_card; }
    // The rows of the card, one per suggestion on show, in order.
    QList<QWidget *> suggestionRows() const;

protected:
    struct Decoration
    {
        QString hint;
        QIcon trailingIcon; // none when null
    };
    AutoCompleteFieldBase(const Decoration &decoration, QWidget *parent);

    // Recomputes the suggestions on show for `text` (empty: none).
    virtual void refilter(const QString &text) = 0;
    virtual int shownCount() const = 0;
    virtual QWidget *buildShown(int index, QWidget *parent) = 0;
    // What hands the suggestion on show at `index` to the owner, the item taken at once.
    virtual std::function<void()> submitterFor(int index) = 0;
    virtual bool shownEnabled(int index) const = 0;
    virtual void submitText(const QString &text) = 0;
    virtual void focusChanged(bool focused) = 0;
    virtual void textChangedTo(const QString &text) = 0;

    // Creates the card on first use, recomputes the suggestions for `text` and rebuilds it.
    void updateOverlay(const QString &text = QString());

    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void onTextEdited(const QString &text);
    void triggerSubmitted();
    void pickRow(int index);
    void placeCard();
    void watchAncestors();

    QLineEdit *m_edit = nullptr;
    QString m_currentText;
    QPointer<QFrame> m_card;
    QVBoxLayout *m_cardLayout = nullptr;
    QList<QPointer<QWidget>> m_rows;
    QList<QPointer<QObject>> m_watched;
    bool m_hadFocus = false;
    bool m_clearing = false;
};

// The handheld's type-ahead text field for items of kind T: as staff type, the first items of
// the suggestion list that match the text show in a floating card right under the field; a tap on
// one hands it to the owner and leaves the field empty and unfocused.
template <class T> class AutoCompleteTextField : public AutoCompleteFieldBase
{
public:
    struct Options
    {
        QString hint;
        QIcon trailingIcon;
        std::function<QWidget *(const T &, QWidget *parent)> itemBuilder;
        std::function<bool(const T &, const QString &)> itemFilter;
        std::function<int(const T &, const T &)> itemSorter;
        std::function<void(const T &)> itemSubmitted;
        // Whether a suggestion can be picked; a tap on one that cannot does nothing at all.
        // Every suggestion can when not given.
        std::function<bool(const T &)> itemEnabled;
        QList<T> suggestions;
        std::function<void(const QString &)> textSubmitted;
        std::function<void(bool)> onFocusChanged;
        int suggestionsAmount = 5;
        std::function<void(const QString &)> textChanged;
    };

    explicit AutoCompleteTextField(Options options, QWidget *parent = nullptr)
        : AutoCompleteFieldBase(Decoration{options.hint, options.trailingIcon}, parent),
          m_options(std::move(options))
    {
    }

    // The suggestion list becomes `list`; the card follows the current text at once.
    void updateSuggestions(const QList<T> &list)
    {
        m_options.suggestions = list;
        updateOverlay(currentText());
    }

    const QList<T> &suggestions() const { return m_options.suggestions; }
    // The suggestions on show, in order.
    const QList<T> &filteredSuggestions() const { return m_shown; }
    int suggestionsAmount() const { return m_options.suggestionsAmount; }

protected:
    void refilter(const QString &text) override
    {
        m_shown = getSuggestions<T>(m_options.suggestions, m_options.itemSorter,
                                    m_options.itemFilter, m_options.suggestionsAmount, text);
    }
    int shownCount() const override { return int(m_shown.size()); }
    QWidget *buildShown(int index, QWidget *parent) override
    {
        return m_options.itemBuilder(m_shown.at(index), parent);
    }
    std::function<void()> submitterFor(int index) override
    {
        return [submitted = m_options.itemSubmitted, item = m_shown.at(index)] {
            if (submitted)
                submitted(item);
        };
    }
    bool shownEnabled(int index) const override
    {
        return !m_options.itemEnabled || m_options.itemEnabled(m_shown.at(index));
    }
    void submitText(const QString &text) override
    {
        if (m_options.textSubmitted)
            m_options.textSubmitted(text);
    }
    void focusChanged(bool focused) override
    {
        if (m_options.onFocusChanged)
            m_options.onFocusChanged(focused);
        if (!focused)
            m_shown.clear();
    }
    void textChangedTo(const QString &text) override
    {
        if (m_options.textChanged)
            m_options.textChanged(text);
    }

private:
    Options m_options;
    QList<T> m_shown;
};

} // namespace brevane::mobile
