/*
 * Builds a context menu of three submenus and turns each pick into one signal carrying a bool or
 * an int. The two hide entries pass on their checked state directly, while a scatter or line pick
 * goes through a QSignalMapper that swaps the action for its number. The constructor leaves
 * submenu titles and entry texts empty; updateLanguage fills them, so it has to run before the
 * menu is shown and again after a change of language.
 */
#include "ccustomplotmenu.h"

#include <QAction>
#include <QActionGroup>
#include <QPixmap>
#include <QSignalMapper>

namespace {

// A path that names no image gives a null pixmap and so an empty icon, with no error reported.
QIcon iconFrom(const char *path)
{
    return QIcon(QPixmap(QString::fromLatin1(path)));
}

// QT_TRANSLATE_NOOP only marks the words; updateLanguage looks them up with tr under the same
// context. Order and length must follow the scatter table in the constructor, as both are read by
// the same index.
const char *const kScatterTexts[] = {QT_TRANSLATE_NOOP("CCustomPlotMenu", "None"),
                                     QT_TRANSLATE_NOOP("CCustomPlotMenu", "Cross"),
                                     QT_TRANSLATE_NOOP("CCustomPlotMenu", "Plus"),
                                     QT_TRANSLATE_NOOP("CCustomPlotMenu", "Circle"),
                                     QT_TRANSLATE_NOOP("CCustomPlotMenu", "Disc"),
                                     QT_TRANSLATE_NOOP("CCustomPlotMenu", "Square"),
                                     QT_TRANSLATE_NOOP("CCustomPlotMenu", "Diamond"),
                                     QT_TRANSLATE_NOOP("CCustomPlotMenu", "Star"),
                                     QT_TRANSLATE_NOOP("CCustomPlotMenu", "Triangle")};
const char *const kLineTexts[] = {QT_TRANSLATE_NOOP("CCustomPlotMenu", "None"),
                                  QT_TRANSLATE_NOOP("CCustomPlotMenu", "Line"),
                                  QT_TRANSLATE_NOOP("CCustomPlotMenu", "Left"),
                                  QT_TRANSLATE_NOOP("CCustomPlotMenu", "Right"),
                                  QT_TRANSLATE_NOOP("CCustomPlotMenu", "Center"),
                                  QT_TRANSLATE_NOOP("CCustomPlotMenu", "Impulse")};

} // namespace

CCustomPlotMenu::CCustomPlotMenu(const QString &title, QWidget *parent)
    : QMyMenu(title, parent)
{
    m_hideMenu = new QMyMenu(QString(), this);
    m_hideMenu->setIcon(iconFrom(":/CCustomPlot/hide"));
    m_gridAction = new QAction(iconFrom(":/CCustomPlot/grid"), QString(), m_hideMenu);
    m_gridAction->setCheckable(true);
    m_subGridAction = new QAction(iconFrom(":/CCustomPlot/grid"), QString(), m_hideMenu);
    m_subGridAction->setCheckable(true);
    // Set before the connections below, so the initial check emits nothing: a receiver has to
    // start with its sub-grid hidden to agree with the menu.
    m_subGridAction->setChecked(true);
    m_hideMenu->addAction(m_gridAction);
    m_hideMenu->addAction(m_subGridAction);
    connect(m_gridAction, &QAction::toggled, this, &CCustomPlotMenu::sendHideGrid);
    connect(m_subGridAction, &QAction::toggled, this, &CCustomPlotMenu::sendHideSubGrid);

    // The numbers are those of the QCPScatterStyle shapes and skip 1, the dot, so from the second
    // entry on the number is the index plus one: Square sits at index 5 and sends 6.
    static const Choice scatter[kScatterActions] = {
        {0, nullptr}, {2, ":/CCustomPlot/cross"}, {3, ":/CCustomPlot/plus"},
        {4, ":/CCustomPlot/circle"}, {5, ":/CCustomPlot/disc"}, {6, ":/CCustomPlot/square"},
        {7, ":/CCustomPlot/diamond"}, {8, ":/CCustomPlot/star"}, {9, ":/CCustomPlot/triangle"}};
    m_scatterMenu = buildChoices(":/CCustomPlot/scatter", scatter, 0, m_scatterActions,
                                 m_scatterMapper, m_scatterGroup);
    connect(m_scatterMapper, &QSignalMapper::mappedInt, this, &CCustomPlotMenu::sendSetScatterPlot);

    // Here number and index agree, so the preset index 1 is Line, which sends 1.
    static const Choice lines[kLineActions] = {
        {0, nullptr}, {1, ":/CCustomPlot/line"}, {2, ":/CCustomPlot/left"},
        {3, ":/CCustomPlot/right"}, {4, ":/CCustomPlot/center"}, {5, ":/CCustomPlot/impulse"}};
    m_lineMenu = buildChoices(":/CCustomPlot/lines", lines, 1, m_lineActions, m_lineMapper, m_lineGroup);
    connect(m_lineMapper, &QSignalMapper::mappedInt, this, &CCustomPlotMenu::sendSetLinePlot);

    addMenu(m_hideMenu);
    addMenu(m_scatterMenu);
    addMenu(m_lineMenu);
}

// The argument checked is an index into choices, not a number to send. N is deduced from both
// arrays, so a table and an action array of different lengths do not compile.
template <size_t N>
QMyMenu *CCustomPlotMenu::buildChoices(const char *menuIcon, const Choice (&choices)[N], int checked,
                                       std::array<QAction *, N> &actions, QSignalMapper *&mapper,
                                       QActionGroup *&group)
{
    auto *menu = new QMyMenu(QString(), this);
    menu->setIcon(iconFrom(menuIcon));
    mapper = new QSignalMapper(this);
    group = new QActionGroup(this);
    group->setExclusive(true);
    for (size_t i = 0; i < N; ++i) {
        QAction *a = choices[i].icon ? new QAction(iconFrom(choices[i].icon), QString(), menu)
                                     : new QAction(QString(), menu);
        a->setCheckable(true);
        a->setChecked(int(i) == checked);
        a->setData(choices[i].data);
        mapper->setMapping(a, choices[i].data);
        // A pick emits triggered but setChecked does not, so the preset choice sends nothing
        // through the mapper.
        connect(a, &QAction::triggered, mapper, QOverload<>::of(&QSignalMapper::map));
        group->addAction(a);
        actions[i] = a;
    }
    menu->addActions(group->actions());
    return menu;
}

void CCustomPlotMenu::setScaleAction(int)
{
}

// Changes texts only, so a later call keeps the checked choices.
void CCustomPlotMenu::updateLanguage()
{
    m_hideMenu->setTitle(tr("Hide") + QStringLiteral(".."));
    m_scatterMenu->setTitle(tr("Scatter") + QStringLiteral(".."));
    m_lineMenu->setTitle(tr("Line") + QStringLiteral(".."));
    m_gridAction->setText(tr("Grid"));
    m_subGridAction->setText(tr("SubGrid"));
    for (int i = 0; i < kScatterActions; ++i)
        m_scatterActions[size_t(i)]->setText(tr(kScatterTexts[i]));
    for (int i = 0; i < kLineActions; ++i)
        m_lineActions[size_t(i)]->setText(tr(kLineTexts[i]));
}
