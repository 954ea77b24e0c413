/*
 * Lays out the button row under the page content and ties the buttons to the operations of the
 * derived page. Save and Default call the page's virtual slots directly, while Discard asks to
 * leave and then reloads through loadConfig(false), as backToMain() does. The buttons have no text
 * until updateLanguage() runs.
 */
#include "qsettingsslide.h"

#include <QGridLayout>
#include <QIcon>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
void setButtonTexts(QPushButton *button, const QString &text, const QString &tip)
{
    button->setText(text);
    button->setToolTip(tip);
    button->setStatusTip(tip);
}
} // namespace

QSettingsSlide::QSettingsSlide(QWidget *parent)
    : QSlide(parent)
    , m_saveButton(new QPushButton(QIcon(QStringLiteral(":/Pictures/store")), QString(), this))
    , m_defaultButton(new QPushButton(QIcon(QStringLiteral(":/Pictures/default")), QString(), this))
    , m_discardButton(new QPushButton(QIcon(QStringLiteral(":/Pictures/cancel")), QString(), this))
    , m_buttonLayout(new QGridLayout)
    , m_contentLayout(new QVBoxLayout)
{
    m_buttonLayout->addWidget(m_defaultButton, 20, 0);
    m_buttonLayout->addWidget(m_saveButton, 20, 1);
    m_buttonLayout->addWidget(m_discardButton, 20, 2);
    m_contentLayout->addLayout(m_buttonLayout, 0);
    m_contentLayout->setAlignment(m_buttonLayout, Qt::AlignBottom);
    // Index 1 is the place right after the icon column, which the QSlide constructor has already
    // added.
    outerLayout()->insertLayout(1, m_contentLayout, 1);

    connect(m_saveButton, &QPushButton::clicked, this, &QSettingsSlide::prepareConfig);
    connect(m_defaultButton, &QPushButton::clicked, this, &QSettingsSlide::restoreDefaultConfig);
    // The slide back starts before the page reloads its file.
    connect(m_discardButton, &QPushButton::clicked, this, &QSlide::sendBackToMain);
    // Qt calls the slots of one signal in the order of their connection, so this connection must
    // stay the second.
    connect(m_discardButton, &QPushButton::clicked, this, [this] { loadConfig(false); });
}

void QSettingsSlide::backToMain()
{
    loadConfig(false);
}

void QSettingsSlide::updateLanguage()
{
    setButtonTexts(m_saveButton, tr("Save"), tr("Save settings persistent"));
    setButtonTexts(m_defaultButton, tr("Default"), tr("Reset the settings to default values"));
    setButtonTexts(m_discardButton, tr("Discard"), tr("Discard any changes"));
}

void QSettingsSlide::setLayout(QLayout *layout, int stretch)
{
    // Index 0 keeps the content above the button row that the constructor put in first.
    m_contentLayout->insertLayout(0, layout, stretch);
}
