#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace brevane {

class AnimationController;
class ExpansionTile;

// Lets an owner ask whether the tile it is bound to is open.
class ExpansionTileController
{
public:
    explicit ExpansionTileController(ExpansionTile *tile) : m_tile(tile) {}
    // Whether the tile is still there to be asked.
    bool isBound() const { return !m_tile.isNull(); }
    // The open flag of the bound tile. Asking an unbound controller is a programming error; it
    // answers false.
    bool isExpanded() const;

private:
    QPointer<ExpansionTile> m_tile;
};

// A list line with a title and a hidden block of sub-lines (the payment summary's total with its
// components): a tap on the line slides the block open beneath it and turns the arrow; a second
// tap closes it. A tile rebuilt at the same place of the same page starts as it was left.
class ExpansionTile : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kDurationMs = 200;

    ExpansionTile(QWidget *title, QList<QWidget *> children, QWidget *parent = nullptr);
    ~ExpansionTile() override;

    bool isExpanded() const { return m_isExpanded; }
    ExpansionTileController *controller() { return &m_controller; }

    // The current animated values.
    double heightFactor() const;
    double iconTurns() const;
    QColor borderColor() const;
    QColor iconColor() const;
    QColor headerColor() const;
    // Whether the sub-lines are in the tile (they leave it once it has closed).
    bool childrenPresent() const;
    QWidget *header() const { return m_header; }
    // The room the header leaves after its title: its right margin, the arrow and the gap
    // before it. Rows lined up with the title's right edge end this far from the right.
    int trailingInset() const;

    // Flips the open flag (a tap on the header).
    void toggleExpansion();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void restoreFromStorage();
    void applyTheme();
    void updateBody();

    bool m_isExpanded = false;
    bool m_restored = false;
    AnimationController *m_animation;
    ExpansionTileController m_controller{this};
    QWidget *m_header;
    QWidget *m_arrow;
    QWidget *m_body;
    QColor m_dividerColor;
    QColor m_iconBegin;
    QColor m_iconEnd;
    QColor m_headerColor;
};

} // namespace brevane
