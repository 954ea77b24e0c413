/*
 * Blocks in a stack-held message box until the operator closes it.
 */
#include "pagemessage.h"

void showPageMessage(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
