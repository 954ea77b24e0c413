#pragma once

#include <QMessageBox>
#include <QString>

// A modal message box with one OK button whose text is shown as plain text,
// so that paths and device texts are never read as markup; details, when
// given, sit behind the box's "Show Details..." button.
void showPageMessage(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
                     const QString &details = QString());
