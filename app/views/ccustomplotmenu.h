/*
 * Declares a menu that reports picks by signal and never touches a plot itself; the accessors hand
 * out actions and submenus that stay owned by the menu.
 */
#pragma once

#include "qmymenu.h"

#include <array>

class QAction;
class QActionGroup;
class QSignalMapper;

// The live plot's context menu: hide the grid or the sub-grid, choose the
// scatter shape and the line style of all graphs.
class CCustomPlotMenu : public QMyMenu
{
    Q_OBJECT
public:
    static constexpr int kScatterActions = 9;
    static constexpr int kLineActions = 6;

    CCustomPlotMenu(const QString &title, QWidget *parent);

    QAction *gridAction() const { return m_gridAction; }
    QAction *subGridAction() const { return m_subGridAction; }
    // Takes the position in the menu, not the number the entry sends: scatterAction(1) is Cross,
    // which sends 2. An index outside the array, -1 included, makes at() throw std::out_of_range.
    QAction *scatterAction(int index) const { return m_scatterActions.at(size_t(index)); }
    QAction *lineAction(int index) const { return m_lineActions.at(size_t(index)); }
    QMyMenu *hideMenu() const { return m_hideMenu; }
    QMyMenu *scatterMenu() const { return m_scatterMenu; }
    QMyMenu *lineMenu() const { return m_lineMenu; }

signals:
    // True means hide: the entry's checked state goes out unchanged.
    void sendHideGrid(bool);
    void sendHideSubGrid(bool);
    void sendSetScatterPlot(int);
    void sendSetLinePlot(int);
    void sendSetAutoScale(bool);
    void sendSetFixedScale(bool);
    void sendUseFixedScaleUser(bool);
    void sendSetFixedScaleUser();

public slots:
    void setScaleAction(int state);
    void updateLanguage();

private:
    struct Choice
    {
        // Sent by the signal when the entry is picked, and also kept as the action's data.
        int data;
        const char *icon;  // nullptr: no icon
    };
    // Sets mapper and group through the references, so a connection to the mapper must come after
    // the call.
    template <size_t N>
    QMyMenu *buildChoices(const char *menuIcon, const Choice (&choices)[N], int checked,
                          std::array<QAction *, N> &actions, QSignalMapper *&mapper,
                          QActionGroup *&group);

    QMyMenu *m_hideMenu;
    QAction *m_gridAction;
    QAction *m_subGridAction;
    QMyMenu *m_scatterMenu;
    QSignalMapper *m_scatterMapper;
    QActionGroup *m_scatterGroup;
    std::array<QAction *, kScatterActions> m_scatterActions;
    QMyMenu *m_lineMenu;
    QSignalMapper *m_lineMapper;
    QActionGroup *m_lineGroup;
    std::array<QAction *, kLineActions> m_lineActions;
};
