/*
 * Bridges C++ callers to a number picker written in QML. The constructor loads the component and
 * keeps its root object, and call() reaches the functions there by name with QVariant arguments
 * and results. In the other direction the component's change signal leads to handleValueChanged(),
 * which reads the value back and emits it.
 */
#include "mtumbler.h"

#include "shelllog.h"

#include <QHBoxLayout>
#include <QQmlError>
#include <QQuickItem>
#include <QQuickWidget>

#include <cstdlib>

MTumbler::MTumbler(QWidget *parent)
    : QWidget(parent)
    , m_quickWidget(new QQuickWidget(this))
    , m_layout(new QHBoxLayout)
{
    m_quickWidget->setResizeMode(QQuickWidget::SizeViewToRootObject);
    m_quickWidget->setSource(QUrl(QStringLiteral("qrc:/QML/NumberPicker")));
    m_quickWidget->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    m_layout->addWidget(m_quickWidget);
    QWidget::setLayout(m_layout);

    // A qrc source loads synchronously, so the root object or the errors are available here. The
    // quick widget owns the object.
    m_rootObject = m_quickWidget->rootObject();
    if (!m_rootObject) {
        // A missing QML module at run time: the picker stays an empty widget.
        for (const QQmlError &error : m_quickWidget->errors())
            qCWarning(lcShell).noquote() << "Number picker:" << error.toString();
        qCWarning(lcShell) << "The number picker could not be loaded; values are picked in the fields only";
        return;
    }
    // The signal is declared in QML and unknown to the C++ compiler, so the connection is made by
    // name at run time.
    connect(m_rootObject, SIGNAL(sendValueChanged()), this, SLOT(handleValueChanged()));
}

QVariant MTumbler::call(const char *function, const QVariant &argument)
{
    if (!m_rootObject)
        return QVariant();
    QVariant result;
    // An invalid argument selects the call without parameters. The direct connection runs the
    // function at once, which is needed to get its result.
    const bool done = argument.isValid()
        ? QMetaObject::invokeMethod(m_rootObject, function, Qt::DirectConnection, Q_RETURN_ARG(QVariant, result),
                                    Q_ARG(QVariant, argument))
        : QMetaObject::invokeMethod(m_rootObject, function, Qt::DirectConnection, Q_RETURN_ARG(QVariant, result));
    if (!done)
        qCWarning(lcShell) << "Number picker has no function" << function;
    return result;
}

void MTumbler::setValue(int _value)
{
    call("setValue", _value);
}

void MTumbler::setValue(double _value)
{
    call("setValue", _value);
}

void MTumbler::setIndex(int _index)
{
    call("setIndex", _index);
}

double MTumbler::value()
{
    return call("value").toDouble();
}

int MTumbler::index()
{
    return call("index").toInt();
}

void MTumbler::setDecimalVisible(bool visible)
{
    call("setDecimalVisible", visible);
}

void MTumbler::fillModel(int from, int to, int increment)
{
    // A range symmetric around 0 gets the sign wheel and starts at 0.
    if (from < 0 && from + std::abs(to) == 0) {
        call("showSignColumn");
        from = 0;
    } else {
        call("hideSignColumn");
    }
    // call() takes one argument at most, so this three-argument call needs its own null check.
    if (!m_rootObject)
        return;
    QVariant ignored;
    QMetaObject::invokeMethod(m_rootObject, "fillModel", Qt::DirectConnection, Q_RETURN_ARG(QVariant, ignored),
                              Q_ARG(QVariant, from), Q_ARG(QVariant, to), Q_ARG(QVariant, increment));
}

void MTumbler::setModel(QVector<QVariant> model)
{
    call("hideSignColumn");
    call("setModel", QVariant::fromValue(model));
}

bool MTumbler::wheelTurned()
{
    return call("wheelTurned").toBool();
}

void MTumbler::handleValueChanged()
{
    // The QML signal carries no value, so it is fetched here.
    emit valueChanged(value());
}
