#pragma once

#include <QMenu>

// A menu that hands status tips on to its parent, so that the tip of an
// entry of a sub-menu reaches the widget that shows status tips.
class QMyMenu : public QMenu
{
    Q_OBJECT
public:
    QMyMenu(const QString &title, QWidget *parent);

protected:
    bool event(QEvent *e) override;
};
