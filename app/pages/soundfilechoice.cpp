/*
 * Opens a file dialog limited to WAV files; the pattern is inserted after translation, so a
 * translated text cannot change it.
 */
#include "soundfilechoice.h"

#include <QCoreApplication>
#include <QFileDialog>

QString chooseSoundFile(QWidget *parent)
{
    const QString filter = QCoreApplication::translate("MSoundFileChoice", "Sounds %1").arg(QStringLiteral("(*.wav)"));
    return QFileDialog::getOpenFileName(parent, QCoreApplication::translate("MSoundFileChoice", "Search sound file"),
                                        QString(), filter);
}
