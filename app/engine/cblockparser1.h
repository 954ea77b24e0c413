#pragma once

#include "csensorparahandler.h"
#include "tsensorpara.h"

#include <QList>
#include <QString>

// The program's reader and writer of sensor-parameter files ("root"
// layout). Reading runs the library's state machine into the list set with
// setSensorList; the list and its records stay with the caller.
class CBlockParser1 : public CSensorParaHandler
{
public:
    CBlockParser1() = default;

    void setSensorList(QList<TSensorPara *> *list) { m_list = list; }

    // Writes every record of the list to path; false when no list is set
    // or the file could not be written (a previous file then stays).
    bool saveConfig(const QString &path) const;

protected:
    QList<TSensorPara *> *targetList() override { return m_list; }

private:
    QList<TSensorPara *> *m_list = nullptr;
};
