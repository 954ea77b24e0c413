/*
 * Drives a shown MSplitter with synthetic mouse events and checks two kinds of result: the pane
 * widths it reports and the pixels its handle paints. Apart from the check of an empty splitter,
 * each test builds a Splitter, waits until its window is exposed, and only then reads sizes, grabs
 * images or sends events to the handle. The pixel checks sample fixed points of a 40 x 700 handle,
 * so the sizes and symbol settings in the Splitter constructor and the coordinates in the tests
 * have to change together.
 */
#include "msplitter.h"

#include <QLabel>
#include <QMouseEvent>
#include <QTest>

namespace {
// A shown horizontal splitter of two panes with the main window's handle settings.
struct Splitter
{
    explicit Splitter(bool configure = true)
        : splitter(Qt::Horizontal)
    {
        splitter.addWidget(new QLabel("channels"));
        splitter.addWidget(new QLabel("plot"));
        splitter.setStretchFactor(1, 1);
        splitter.setChildrenCollapsible(true);
        splitter.setHandleWidth(40);
        if (configure) {
            splitter.setSymbol(MSplitterHandle::SymbolDots);
            splitter.setSymbolCount(4);
            splitter.setSymbolSizePercent(30);
            splitter.setSymbolSpacing(10);
        }
        splitter.resize(1000, 700);
        // 300 + 660 plus the 40 of the handle make up the full 1000, so the panes need no
        // rescaling.
        splitter.setSizes({300, 660});
        splitter.show();
    }
    // Handle 0 belongs to the first pane and stays hidden; handle 1 is the one between the two
    // panes.
    QSplitterHandle *handle() { return splitter.handle(1); }
    // A grab paints the handle afresh, so no pending repaint has to be awaited. Widget and image
    // coordinates agree only at a device pixel ratio of 1.
    QImage handleImage() { return handle()->grab().toImage(); }
    void send(QEvent::Type type, Qt::MouseButton button, QPoint local)
    {
        // The held buttons describe the state after the event, so a release reports none of them,
        // while a press includes its own button.
        QMouseEvent e(type, local, handle()->mapToGlobal(local), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button),
                      Qt::NoModifier);
        QCoreApplication::sendEvent(handle(), &e);
    }
    MSplitter splitter;
};

// Within a few steps of the colour (the bands are gradients).
bool isNear(QRgb pixel, QRgb background)
{
    // Each channel is judged alone: a difference of 7 still counts as near, 8 does not.
    return qAbs(qRed(pixel) - qRed(background)) < 8 && qAbs(qGreen(pixel) - qGreen(background)) < 8
        && qAbs(qBlue(pixel) - qBlue(background)) < 8;
}
} // namespace

class TestSplitter : public QObject
{
    Q_OBJECT
private slots:
    void settersBeforeAnyPaneDoNothing();
    void collapseAndRestoreTheFirstPane_data();
    void collapseAndRestoreTheFirstPane();
    void leftClickOnlyChangesTheColour();
    void firstDragDoesNotJump();
    void gripIsDrawnWhereItBelongs();
    void collapsedPaneShowsArrows();
};

void TestSplitter::settersBeforeAnyPaneDoNothing()
{
    // With no pane there is no handle yet, so these setters have nothing to act on and must simply
    // return.
    MSplitter splitter(Qt::Vertical);
    splitter.setSymbolCount(4);
    splitter.setSymbolSpacing(10);
    splitter.setSymbol(1);
    splitter.setSymbol(MSplitterHandle::SymbolRectangles);
    splitter.setSymbolSizePercent(30);
    splitter.setPen(QPen(Qt::red));
    splitter.setBrush(QBrush(Qt::blue));
    splitter.setDirectionArrowsAtCollapse(false);
    QCOMPARE(splitter.count(), 0);
    // A single pane paints its handle the standard way.
    splitter.addWidget(new QLabel("only"));
    splitter.setSymbolCount(2);
    splitter.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splitter));
    QVERIFY(!splitter.handle(0)->grab().isNull());
}

void TestSplitter::collapseAndRestoreTheFirstPane_data()
{
    QTest::addColumn<bool>("doubleClick");
    QTest::newRow("double click") << true;
    QTest::newRow("right-button release") << false;
}

void TestSplitter::collapseAndRestoreTheFirstPane()
{
    QFETCH(bool, doubleClick);
    Splitter s;
    QVERIFY(QTest::qWaitForWindowExposed(&s.splitter));
    const QList<int> open = s.splitter.sizes();
    QVERIFY(open.first() > 0);
    // Local to the handle, so the same point still hits it after the collapse has moved it to the
    // left edge.
    const QPoint middle(20, 350);
    auto toggle = [&] {
        if (doubleClick)
            QTest::mouseDClick(s.handle(), Qt::LeftButton, Qt::NoModifier, middle);
        else
            s.send(QEvent::MouseButtonRelease, Qt::RightButton, middle);
    };
    toggle();
    QCOMPARE(s.splitter.sizes().first(), 0);
    // The second pane takes over the whole width: 300 and 660 become 0 and 960.
    QCOMPARE(s.splitter.sizes().at(1), open.first() + open.at(1));
    toggle();
    const QList<int> restored = s.splitter.sizes();
    QVERIFY2(restored.first() > 0, "the first pane did not come back");
    // Only the sum and a non-zero first pane are required; the exact old split is not checked.
    QCOMPARE(restored.first() + restored.at(1), open.first() + open.at(1));
}

void TestSplitter::leftClickOnlyChangesTheColour()
{
    Splitter s;
    QVERIFY(QTest::qWaitForWindowExposed(&s.splitter));
    const QList<int> open = s.splitter.sizes();
    const QImage idle = s.handleImage();
    s.send(QEvent::MouseButtonPress, Qt::LeftButton, QPoint(20, 350));
    const QImage pressed = s.handleImage();
    QVERIFY2(pressed != idle, "a press does not show the pressed band");
    // y 10 lies far above the symbols, which begin at y 308, so this pixel shows the band alone.
    QVERIFY(isNear(pressed.pixel(20, 10), QColor(14, 108, 129).rgb()));
    // Hovering while pressed keeps the pressed band.
    QHoverEvent move(QEvent::HoverMove, QPointF(21, 350), QPointF(20, 350));
    QCoreApplication::sendEvent(s.handle(), &move);
    QVERIFY(isNear(s.handleImage().pixel(20, 10), QColor(14, 108, 129).rgb()));
    s.send(QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(20, 350));
    QCOMPARE(s.splitter.sizes(), open);
    QVERIFY(isNear(s.handleImage().pixel(20, 10), idle.pixel(20, 10)));
}

void TestSplitter::firstDragDoesNotJump()
{
    Splitter s;
    QVERIFY(QTest::qWaitForWindowExposed(&s.splitter));
    const int before = s.splitter.sizes().first();
    // Gripped at x 30, not at the edge: a handle that ignored the grip offset would land 30 pixels
    // too far. With the handle at 300, the cursor goes from 330 to 380 and the handle to 350.
    s.send(QEvent::MouseButtonPress, Qt::LeftButton, QPoint(30, 350));
    // Built by hand because a move has no causing button, only a held one; send() would put the
    // button in both places.
    QMouseEvent move(QEvent::MouseMove, QPoint(80, 350), s.handle()->mapToGlobal(QPoint(80, 350)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(s.handle(), &move);
    s.send(QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(80, 350));
    QCOMPARE(s.splitter.sizes().first(), before + 50);
}

void TestSplitter::gripIsDrawnWhereItBelongs()
{
    Splitter s;
    QVERIFY(QTest::qWaitForWindowExposed(&s.splitter));
    QCOMPARE(s.handle()->size(), QSize(40, 700));
    const QImage image = s.handleImage();
    const QRgb background = image.pixel(2, 2);
    // Four 11 x 11 dots at x 14, y 308, 330, 352 and 374.
    for (int y : {308, 330, 352, 374}) {
        QVERIFY2(!isNear(image.pixel(14, y + 5), background), qPrintable(QString("no dot at y %1").arg(y)));
        QVERIFY2(isNear(image.pixel(19, y + 5), background), "dots are filled with no brush set");
        // The first dot ends near y 319 and the next starts at 330, so y 324 falls into the gap.
        QVERIFY2(isNear(image.pixel(19, y + 16), background), "no gap after a dot");
    }
    QVERIFY(isNear(image.pixel(19, 300), background));
    QVERIFY(isNear(image.pixel(19, 392), background));
}

void TestSplitter::collapsedPaneShowsArrows()
{
    Splitter s;
    QVERIFY(QTest::qWaitForWindowExposed(&s.splitter));
    const QImage dots = s.handleImage();
    QTest::mouseDClick(s.handle(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 350));
    QCOMPARE(s.splitter.sizes().first(), 0);
    const QImage arrows = s.handleImage();
    QVERIFY2(arrows != dots, "a collapsed pane still shows the grip");
    // A right-pointing triangle: its base at x 14, its apex at x 25.
    const QRgb background = arrows.pixel(2, 2);
    QVERIFY(!isNear(arrows.pixel(14, 310), background));
    QVERIFY(!isNear(arrows.pixel(25, 313), background));

    // QSplitter::handle() returns the base type; the cast relies on MSplitter creating
    // MSplitterHandle objects.
    auto *handle = static_cast<MSplitterHandle *>(s.handle());
    handle->setDirectionArrowsAtCollapse(false);
    // The pane is still collapsed here, so only the arrow setting decides between arrows and dots.
    QCOMPARE(s.handleImage(), dots);
    handle->setSymbolCount(0);
    const QImage empty = s.handleImage();
    // Steps of 7 include y 308 (44 x 7), the row where the first dot would begin.
    for (int y = 0; y < empty.height(); y += 7)
        QVERIFY2(isNear(empty.pixel(19, y), background), "a symbol count of 0 still draws");
}

QTEST_MAIN(TestSplitter)
#include "tst_splitter.moc"
