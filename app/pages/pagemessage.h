#pragma once

#include <QMessageBox>
#include <QString>

// A modal message box with one OK button whose text is shown as plain text,
// so that paths and device texts are never read as markup.
void showPageMessage(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text);
