#pragma once

#include <QByteArray>
#include <QDir>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <cstdlib>

// What each of our libFuzzer targets sets up once, in LLVMFuzzerInitialize:
// the application (never destroyed, so that Qt's caches stay reachable to
// the end instead of showing as leaks), quiet logging (refusals are logged
// for the operator, and here they are every other input), and a working
// folder of the process's own, apart from those of parallel fuzzing jobs.
template <class Application>
void setUpFuzzer(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static Application *application = new Application(*argc, *argv);
    Q_UNUSED(application);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.warning=false"));
    static QTemporaryDir folder;
    if (!folder.isValid() || !QDir::setCurrent(folder.path()))
        std::abort();
}
