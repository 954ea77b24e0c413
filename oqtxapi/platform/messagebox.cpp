/*
 * Writes the message to stderr before trying a box, so the text is out even while the box waits
 * for the user.
 */
#include "messagebox.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

#include <cstdio>

namespace oqtx::platform {

int MessageBox::showError(const std::string &caption, const std::string &text)
{
    std::fprintf(stderr, "%s\n%s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
    auto *application = qobject_cast<QApplication *>(QCoreApplication::instance());
    // Qt widgets may be used only on the application's thread; the cast also gives null for an
    // application without a GUI.
    if (!application || application->thread() != QThread::currentThread())
        return kOk;
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(caption), QString::fromStdString(text),
                    QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
    return kOk;
}

} // namespace oqtx::platform
