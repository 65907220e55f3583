#pragma once

#include <QWidget>

namespace brevane {

// The handheld's place for a search field: an empty box that takes no taps.
class SearchButton : public QWidget
{
    Q_OBJECT
public:
    explicit SearchButton(QWidget *parent = nullptr) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
};

} // namespace brevane
