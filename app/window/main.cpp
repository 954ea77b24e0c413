#include "clogthrottle.h"
#include "msplashscreen.h"
#include "mstatustipfilter.h"
#include "orvex.h"
#include "windowmetatypes.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLoggingCategory>
#include <QScrollArea>

int main(int argc, char **argv)
{
    // A flooding device or a failing transfer must not fill the log.
    CLogThrottle::Installation logThrottle;
    // Debug traces are for developers: a plain run prints warnings only.
    // QT_LOGGING_RULES takes precedence over this and turns them on.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    registerWindowMetaTypes();
    qputenv("QT_IM_MODULE", "qtvirtualkeyboard");

    QApplication app(argc, argv);
    QFontDatabase::addApplicationFont(QStringLiteral(":/Fonts/Digit.ttf"));
    qputenv("QSG_RENDER_LOOP", "basic");
    QCoreApplication::processEvents();

    auto *window = new Orvex;
    app.installEventFilter(new MStatusTipFilter(window));

    auto *splash = new MSplashScreen(window);
    splash->setBorderRadius(20);
    splash->setBackgroundColor(QColor(255, 0, 255, 0));
    splash->setBorderColor(QColor(2, 255, 255, 0));
    const bool edition = QCoreApplication::applicationFilePath().contains(QLatin1String("5KLV"));
    splash->addPixmap(edition ? QStringLiteral(":/Pictures/splash-5KLV") : QStringLiteral(":/Pictures/splash"), 0.0f,
                      1.0f);
    splash->show();
    QObject::connect(splash, &MSplashScreen::sendFinished, window, &Orvex::show);

    const int result = app.exec();
    delete splash;
    delete window;
    return result;
}
