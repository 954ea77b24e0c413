#pragma once

#include <QString>

class QWidget;

// Asks the operator for an alarm sound file; empty when the dialog was
// cancelled. Shared by the settings page and the alarm page.
QString chooseSoundFile(QWidget *parent);
