#pragma once

#include <QHash>
#include <QObject>

class QWidget;

// What the program's code gave each widget (its font and its minimum and
// maximum size), taken before the first style sheet reaches the widget. Qt
// keeps what an earlier application style sheet set once a new sheet says
// nothing of it (a font) or drops the code's value with it (a size), so a
// change of sheet starts from these instead: each sheet then looks as if the
// program had started with it.
class MCodeLook : public QObject
{
    Q_OBJECT
public:
    // Watches the application for widgets polished from now on.
    explicit MCodeLook(QObject *parent = nullptr);

    // Around QApplication::setStyleSheet.
    void beforeSheetChange();
    void afterSheetChange();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The sizes the sheet in force sets, per widget, while the sheet changes.
    QHash<QWidget *, int> m_sheetSizes;
};
