#pragma once

#include <QColor>
#include <QPushButton>

class QColorDialog;

// The channel button of the channel list: filled with the channel colour
// while checked, toggled by a left click, recoloured through a dialog that a
// right click opens.
class MColorButton : public QPushButton
{
    Q_OBJECT
public:
    explicit MColorButton(QWidget *parent = nullptr);

signals:
    void sendColorChanged(QColor color, int id);
    void sendChannelState(int id, bool checked);

public slots:
    void setColor(QColor _color);
    QColor getColor();
    void setId(int _id);
    int getId();
    // Reports the state even when it does not change.
    void setChecked(bool state);
    void closeColor();

private slots:
    void getUserColor();
    void setNewColor();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QColor m_color;
    int m_id = 0;
    QColorDialog *m_colorDialog;
};
