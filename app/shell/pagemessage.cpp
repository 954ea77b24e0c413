/*
 * Builds and runs a blocking one-button message box and returns only once the user has closed it.
 */
#include "pagemessage.h"

void showPageMessage(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
                     const QString &details)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    if (!details.isEmpty())
        box.setDetailedText(details);
    box.exec();
}
