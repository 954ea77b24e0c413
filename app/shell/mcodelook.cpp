#include "mcodelook.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QLineEdit>
#include <QStyle>
#include <QVariant>
#include <QWidget>

#include <functional>

namespace {
const char *const kCodeFont = "_orvex_codeFont";
const char *const kCodeMinimum = "_orvex_codeMinimumSize";
const char *const kCodeMaximum = "_orvex_codeMaximumSize";

// The marks QStyleSheetStyle leaves on a widget whose size a sheet sets; it
// resets such a size to Qt's default once no sheet sets it any more.
enum SheetSize { MinWidth = 1, MinHeight = 2, MaxWidth = 4, MaxHeight = 8 };
struct SheetMark
{
    SheetSize size;
    const char *property;
};
const SheetMark kSheetMarks[] = {{MinWidth, "_q_stylesheet_minw"},
                                 {MinHeight, "_q_stylesheet_minh"},
                                 {MaxWidth, "_q_stylesheet_maxw"},
                                 {MaxHeight, "_q_stylesheet_maxh"}};

int sheetSizes(const QWidget *widget)
{
    int sizes = 0;
    for (const SheetMark &mark : kSheetMarks)
        if (widget->property(mark.property).toBool())
            sizes |= mark.size;
    return sizes;
}

bool isEmbedded(const QWidget *widget)
{
    const QWidget *owner = widget->parentWidget();
    if (!owner)
        return false;
    if (qobject_cast<const QLineEdit *>(widget))
        return qobject_cast<const QAbstractSpinBox *>(owner) || qobject_cast<const QComboBox *>(owner);
    const auto *area = qobject_cast<const QAbstractScrollArea *>(owner);
    return area && area->viewport() == widget;
}

bool isRecorded(const QWidget *widget)
{
    return widget->property(kCodeMinimum).isValid();
}

// Parents before their children, so that a font given back is inherited from
// a parent that already has its own back.
void forEachRecorded(QWidget *widget, const std::function<void(QWidget *)> &action)
{
    if (isRecorded(widget))
        action(widget);
    for (QObject *child : widget->children())
        if (child->isWidgetType())
            forEachRecorded(static_cast<QWidget *>(child), action);
}

void forEachRecorded(const std::function<void(QWidget *)> &action)
{
    for (QWidget *top : QApplication::topLevelWidgets())
        forEachRecorded(top, action);
}
} // namespace

MCodeLook::MCodeLook(QObject *parent)
    : QObject(parent)
{
    qApp->installEventFilter(this);
}

// A widget's first polish is where a style sheet first reaches it; the event
// comes to the application's filters before the style sees the widget.
bool MCodeLook::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Polish && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        if (!isRecorded(widget) && sheetSizes(widget) == 0) {
            if (widget->testAttribute(Qt::WA_SetFont))
                widget->setProperty(kCodeFont, widget->font());
            widget->setProperty(kCodeMinimum, widget->minimumSize());
            widget->setProperty(kCodeMaximum, widget->maximumSize());
        }
    }
    return QObject::eventFilter(watched, event);
}

void MCodeLook::beforeSheetChange()
{
    m_sheetSizes.clear();
    forEachRecorded([this](QWidget *widget) {
        const int sizes = sheetSizes(widget);
        m_sheetSizes.insert(widget, sizes);
        // A size no sheet sets is the code's, perhaps changed since.
        QSize minimum = widget->property(kCodeMinimum).toSize();
        QSize maximum = widget->property(kCodeMaximum).toSize();
        if (!(sizes & MinWidth))
            minimum.setWidth(widget->minimumWidth());
        if (!(sizes & MinHeight))
            minimum.setHeight(widget->minimumHeight());
        if (!(sizes & MaxWidth))
            maximum.setWidth(widget->maximumWidth());
        if (!(sizes & MaxHeight))
            maximum.setHeight(widget->maximumHeight());
        widget->setProperty(kCodeMinimum, minimum);
        widget->setProperty(kCodeMaximum, maximum);
    });
}

void MCodeLook::afterSheetChange()
{
    forEachRecorded([this](QWidget *widget) {
        const int dropped = m_sheetSizes.value(widget) & ~sheetSizes(widget);
        const QSize minimum = widget->property(kCodeMinimum).toSize();
        const QSize maximum = widget->property(kCodeMaximum).toSize();
        if (dropped & MinWidth)
            widget->setMinimumWidth(minimum.width());
        if (dropped & MinHeight)
            widget->setMinimumHeight(minimum.height());
        if (dropped & MaxWidth)
            widget->setMaximumWidth(maximum.width());
        if (dropped & MaxHeight)
            widget->setMaximumHeight(maximum.height());
        // The new sheet's font laid over the code's, not over the old sheet's;
        // the parent has its final font already. A spin box's or combo box's
        // editor and a scroll area's viewport take the font of the widget
        // they belong to, as the style draws them with its rule.
        if (isEmbedded(widget)) {
            widget->setFont(widget->parentWidget()->font());
            return;
        }
        const QVariant codeFont = widget->property(kCodeFont);
        widget->setFont(codeFont.isValid() ? codeFont.value<QFont>() : QFont());
        widget->style()->polish(widget);
    });
    m_sheetSizes.clear();
}
