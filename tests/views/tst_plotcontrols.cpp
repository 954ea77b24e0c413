/*
 * Checks the controls around the plot: its menu, the range dialog and the quick-launch bar. They
 * are tested by the signals they send or the data they write, and, where it matters, joined to a
 * live plot whose graphs and axes must follow. Signals arrive directly, so a result is read on the
 * line after the click; the dialog is the exception, as it blocks its caller and must be closed by
 * a timer set beforehand. The average amount travels through conf.ini in the work folder, which is
 * removed before each use.
 */
#include "ccustomplotmenu.h"
#include "mplotquicklaunch.h"
#include "mresizeplotaxis.h"
#include "plotfixture.h"
#include "testworkdir.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusTipEvent>
#include <QtTest>

namespace {

// Counts the status tips that reach a widget.
class TipCatcher : public QWidget
{
public:
    int tips = 0;

protected:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::StatusTip)
            ++tips;
        // The tip is only counted, not consumed, so the widget handles events as it would without
        // the counter.
        return QWidget::event(e);
    }
};

} // namespace

class TstPlotControls : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void scatterChoiceReachesTheGraphs();
    void lineChoiceAndGrid();
    void menuTextsAndIcons();
    void statusTipsGoToTheParent();
    void axisDialogKeepsMaxAboveMin();
    void quickLaunchToggles();
    void quickLaunchLoadsTheAmount_data();
    void quickLaunchLoadsTheAmount();
    void quickLaunchSavesBesideTheNumericAmount();

private:
    TestWorkDir m_work;
};

void TstPlotControls::initTestCase()
{
    QVERIFY(m_work.isValid());
}

void TstPlotControls::scatterChoiceReachesTheGraphs()
{
    PlotFixture f(3, 1);
    // Takes the menu the plot made for itself, so the plot's own connections are under test and
    // none are made here.
    auto *menu = f.live()->findChild<CCustomPlotMenu *>();
    QVERIFY(menu);
    QSignalSpy scatter(menu, &CCustomPlotMenu::sendSetScatterPlot);
    QVERIFY(menu->scatterAction(0)->isChecked());
    QAction *diamond = menu->scatterAction(6);
    QCOMPARE(diamond->text(), QStringLiteral("Diamond"));
    diamond->trigger();
    QCOMPARE(scatter.count(), 1);
    // The signal carries QCustomPlot's shape value, not the action's index: action 6 sends 7,
    // which is ssDiamond.
    QCOMPARE(scatter.last().first().toInt(), 7);
    QVERIFY(diamond->isChecked());
    QVERIFY(!menu->scatterAction(0)->isChecked());
    for (int g = 0; g < f.live()->graphCount(); ++g)
        QCOMPARE(f.graph(g)->scatterStyle().shape(), QCPScatterStyle::ssDiamond);
    // Choosing the checked entry again must not uncheck it. The choice is sent a second time and
    // the mark stays.
    diamond->trigger();
    QCOMPARE(scatter.count(), 2);
    QCOMPARE(scatter.last().first().toInt(), 7);
    QVERIFY(diamond->isChecked());
}

void TstPlotControls::lineChoiceAndGrid()
{
    PlotFixture f(3, 1);
    auto *menu = f.live()->findChild<CCustomPlotMenu *>();
    QSignalSpy lines(menu, &CCustomPlotMenu::sendSetLinePlot);
    QSignalSpy grid(menu, &CCustomPlotMenu::sendHideGrid);
    QSignalSpy subGrid(menu, &CCustomPlotMenu::sendHideSubGrid);
    QVERIFY(menu->lineAction(1)->isChecked());
    menu->lineAction(5)->trigger();
    // Unlike the scatter entries, line entries send their own index: 5 is lsImpulse.
    QCOMPARE(lines.last().first().toInt(), 5);
    QCOMPARE(f.graph(0)->lineStyle(), QCPGraph::lsImpulse);

    // A check mark here means hidden. At the start the grid is shown and the sub-grid hidden, so
    // one trigger each sends true for the grid and false for the sub-grid, and the two swap their
    // visibility.
    QVERIFY(!menu->gridAction()->isChecked());
    QVERIFY(menu->subGridAction()->isChecked());
    menu->gridAction()->trigger();
    QCOMPARE(grid.last().first().toBool(), true);
    QVERIFY(!f.live()->xAxis->grid()->visible());
    menu->subGridAction()->trigger();
    QCOMPARE(subGrid.last().first().toBool(), false);
    QVERIFY(f.live()->xAxis->grid()->subGridVisible());
    QVERIFY(f.live()->yAxis->grid()->subGridVisible());
}

void TstPlotControls::menuTextsAndIcons()
{
    QWidget parent;
    CCustomPlotMenu menu(QString(), &parent);
    menu.updateLanguage();
    QCOMPARE(menu.hideMenu()->title(), QStringLiteral("Hide.."));
    QCOMPARE(menu.scatterMenu()->title(), QStringLiteral("Scatter.."));
    QCOMPARE(menu.lineMenu()->title(), QStringLiteral("Line.."));
    QCOMPARE(menu.actions().size(), 3);
    QCOMPARE(menu.scatterMenu()->actions().size(), CCustomPlotMenu::kScatterActions);
    QCOMPARE(menu.lineMenu()->actions().size(), CCustomPlotMenu::kLineActions);
    QCOMPARE(menu.lineAction(4)->text(), QStringLiteral("Center"));
    QCOMPARE(menu.subGridAction()->text(), QStringLiteral("SubGrid"));
    // every icon the menu names is among the resources
    QVERIFY(menu.scatterAction(0)->icon().isNull());
    // Entry 0 has no icon in the scatter menu, hence the start at 1. The entry's text is printed
    // on failure to show which icon is missing.
    for (int i = 1; i < CCustomPlotMenu::kScatterActions; ++i)
        QVERIFY2(!menu.scatterAction(i)->icon().isNull(), qPrintable(menu.scatterAction(i)->text()));
    for (int i = 1; i < CCustomPlotMenu::kLineActions; ++i)
        QVERIFY2(!menu.lineAction(i)->icon().isNull(), qPrintable(menu.lineAction(i)->text()));
    for (QMenu *m : {static_cast<QMenu *>(menu.hideMenu()), static_cast<QMenu *>(menu.scatterMenu()),
                     static_cast<QMenu *>(menu.lineMenu())})
        QVERIFY(!m->icon().isNull());
    QVERIFY(!menu.gridAction()->icon().isNull());
}

void TstPlotControls::statusTipsGoToTheParent()
{
    TipCatcher plot;
    CCustomPlotMenu menu(QString(), &plot);
    QStatusTipEvent tip(QStringLiteral("tip"));
    QVERIFY(QCoreApplication::sendEvent(menu.scatterMenu(), &tip));
    QCOMPARE(plot.tips, 1);
    // The catcher counts status tips alone, so this shows that a key press on the submenu doesn't
    // reach the parent as one more tip.
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QCoreApplication::sendEvent(menu.scatterMenu(), &other);
    QCOMPARE(plot.tips, 1);
}

void TstPlotControls::axisDialogKeepsMaxAboveMin()
{
    QWidget parent;
    CData data;
    MResizePlotAxis dialog(&parent, &data);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Range"));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    dialog.maxField()->setValue(10);
    QCOMPARE(data.userScaleMax, 10.0);
    // Each field limits the other to stay 0.01 apart. A maximum of 10 caps the minimum at 9.99,
    // and a minimum of -3 lifts the lowest maximum to -2.99. The outer limits of 65000 either way
    // stay as they were.
    QCOMPARE(dialog.minField()->maximum(), 9.99);
    QCOMPARE(dialog.minField()->minimum(), -65000.0);
    dialog.minField()->setValue(-3);
    QCOMPARE(data.userScaleMin, -3.0);
    QCOMPARE(dialog.maxField()->minimum(), -2.99);
    QCOMPARE(dialog.maxField()->maximum(), 65000.0);
    // 50 lies above the cap that the maximum of 10 has set, so the field takes 9.99 instead.
    dialog.minField()->setValue(50);
    QCOMPARE(dialog.minField()->value(), 9.99);

    // the plot's user scale runs the dialog; accepting sets nothing visible
    PlotFixture f(3, 1);
    auto *plotDialog = f.parent.findChild<MResizePlotAxis *>();
    QVERIFY(plotDialog);
    // Queued before the call, since setFixedScaleUser doesn't return while the dialog is open. The
    // timer fires inside the dialog's event loop and closes it, first by accepting and then by
    // rejecting.
    QTimer::singleShot(0, plotDialog, [plotDialog] { plotDialog->accept(); });
    f.plot->setFixedScaleUser();
    QTimer::singleShot(0, plotDialog, [plotDialog] { plotDialog->reject(); });
    f.plot->setFixedScaleUser();
}

void TstPlotControls::quickLaunchToggles()
{
    QWidget parent;
    MPlotQuickLaunch bar(&parent);
    QSignalSpy x(&bar, &MPlotQuickLaunch::sendAutoScaleX);
    QSignalSpy y(&bar, &MPlotQuickLaunch::sendAutoScaleY);
    QSignalSpy fit(&bar, &MPlotQuickLaunch::sendFitToData);
    QVERIFY(bar.xToggle()->isChecked());
    bar.xToggle()->click();
    QCOMPARE(x.last().first().toBool(), false);
    bar.xToggle()->click();
    QCOMPARE(x.last().first().toBool(), true);
    bar.yToggle()->click();
    QCOMPARE(y.last().first().toBool(), false);
    bar.fitButton()->click();
    QCOMPARE(fit.count(), 1);
    QCOMPARE(bar.windowTitle(), QStringLiteral("Quick"));
    QCOMPARE(bar.averageBox()->suffix(), QStringLiteral(" value(s)"));
    QCOMPARE(bar.xToggle()->statusTip(), bar.xToggle()->toolTip());
    QVERIFY(!bar.fitButton()->icon().isNull());

    // wired to the plot as the main window does it
    PlotFixture f(3, 1);
    // The clicks above left the toggle off. It is switched on again before the connection is made,
    // so the plot hears only the next click, which sends false. With the automatic scale off, the
    // axis can be dragged vertically.
    bar.yToggle()->setChecked(true);
    connect(&bar, &MPlotQuickLaunch::sendAutoScaleY, f.plot.get(), &CCustomPlot::setAutoScaleY);
    QVERIFY(!f.live()->axisRect()->rangeDrag().testFlag(Qt::Vertical));
    bar.yToggle()->click();
    QVERIFY(f.live()->axisRect()->rangeDrag().testFlag(Qt::Vertical));
}

void TstPlotControls::quickLaunchLoadsTheAmount_data()
{
    QTest::addColumn<QByteArray>("conf");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QList<int>>("emitted");
    // The numeric amount in the same section must not be taken for the plot's.
    QTest::newRow("plot 5") << QByteArray("[Average]\nnumeric=10\nplot=5\n") << 5 << QList<int>{5};
    QTest::newRow("plot 1") << QByteArray("[Average]\nplot=1\n") << 1 << QList<int>{};
    QTest::newRow("no file") << QByteArray() << 1 << QList<int>{};
    // The box holds 1 to 1000, so 7000 is shown and sent as 1000. The 0 of the next row becomes 1,
    // which the box shows already, so nothing is sent.
    QTest::newRow("plot 7000") << QByteArray("[Average]\nplot=7000\n") << 1000 << QList<int>{1000};
    QTest::newRow("plot 0") << QByteArray("[Average]\nplot=0\n") << 1 << QList<int>{};
}

void TstPlotControls::quickLaunchLoadsTheAmount()
{
    QFETCH(QByteArray, conf);
    QFETCH(int, shown);
    QFETCH(QList<int>, emitted);
    // The rows share one file name, and "no file" would otherwise read the amount of the row
    // before it.
    QFile::remove(m_work.filePath("conf.ini"));
    if (!conf.isEmpty())
        QVERIFY(m_work.writeFile("conf.ini", conf));
    QWidget parent;
    MPlotQuickLaunch bar(&parent);
    QList<int> amounts;
    // Connected before loadConfig so that an amount sent while loading is caught.
    connect(&bar, &MPlotQuickLaunch::sendAverageChanged, this, [&amounts](int a) { amounts.append(a); });
    bar.loadConfig();
    QCOMPARE(bar.averageBox()->value(), shown);
    QCOMPARE(amounts, emitted);

    // the amount reaches the data store's plot averaging
    CData data;
    connect(&bar, &MPlotQuickLaunch::sendAverageChanged, this, [&data](int a) { data.plotAverage = a; });
    // No row loads 20, so this is a real change and the signal is sent every time.
    bar.averageBox()->setValue(20);
    QCOMPARE(data.plotAverage, 20);
}

void TstPlotControls::quickLaunchSavesBesideTheNumericAmount()
{
    QFile::remove(m_work.filePath("conf.ini"));
    QWidget parent;
    MPlotQuickLaunch bar(&parent);
    bar.averageBox()->setValue(20);
    MSaveConfigStruct record;
    // The file was removed above, so the 50 found in it later can only come from this record.
    // saveConfig fills in the plot amount and must leave the numeric one alone.
    record.numeric = 50;  // as the numeric view leaves it
    bar.saveConfig(&record);
    QCOMPARE(record.plot, 20);
    QSettings conf(m_work.filePath("conf.ini"), QSettings::IniFormat);
    QCOMPARE(conf.value("Average/numeric").toInt(), 50);
    QCOMPARE(conf.value("Average/plot").toInt(), 20);
}

QTEST_MAIN(TstPlotControls)
#include "tst_plotcontrols.moc"
