/*
 * Lets the user pick a language in a combo box and announces the choice, without loading anything
 * itself. m_currentLanguage is the language in force, while the combo box holds a selection that
 * may still be dropped. OK copies the selection into m_currentLanguage and signals it; Cancel and
 * backToMain() bring the box back to m_currentLanguage. Both buttons also emit sendBackToMain().
 */
#include "mlanguagegui.h"

#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QListView>
#include <QPushButton>

MLanguageGui::MLanguageGui(QWidget *parent)
    : QSlide(parent)
    , m_descriptionLabel(new QLabel(this))
    , m_languageBox(new QComboBox(this))
    , m_okButton(new QPushButton(QIcon(QStringLiteral(":/Pictures/accept")), QString(), this))
    , m_cancelButton(new QPushButton(QIcon(QStringLiteral(":/Pictures/cancel")), QString(), this))
    , m_layout(new QGridLayout)
{
    m_descriptionLabel->setObjectName(QStringLiteral("descriptionLabel"));
    m_languageBox->setObjectName(QStringLiteral("languageCBox"));
    m_languageBox->setView(new QListView(m_languageBox));
    m_languageBox->setFixedHeight(30);
    m_languageBox->setIconSize(QSize(40, 20));
    m_languageBox->setEditable(false);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->setDefault(true);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));

    m_layout->addWidget(m_descriptionLabel, 0, 0, 1, 2);
    m_layout->addWidget(m_languageBox, 1, 0, 1, 2, Qt::AlignTop);
    m_layout->addWidget(m_okButton, 2, 0, Qt::AlignTop);
    m_layout->addWidget(m_cancelButton, 2, 1, Qt::AlignTop);
    m_layout->setAlignment(Qt::AlignTop);
    setLayout(m_layout, 1);

    setObjectName(QStringLiteral("MLanguageGui"));
    setSlideImage(QStringLiteral(":/Pictures/globe"));
    // Sets the texts of the label and the buttons, so these must exist by now.
    updateLanguage();

    connect(m_okButton, &QPushButton::clicked, this, &MLanguageGui::setNewLanguage);
    connect(m_cancelButton, &QPushButton::clicked, this, &QSlide::sendBackToMain);
    connect(m_cancelButton, &QPushButton::clicked, this, &MLanguageGui::discardSettings);
}

// Has to run again after a change of translator: tr() looks a text up once, at the call, and texts
// already set do not follow.
void MLanguageGui::updateLanguage()
{
    setWindowTitle(tr("Change language"));
    const QString choose = tr("Please choose a language");
    m_descriptionLabel->setText(choose + QStringLiteral(": "));
    m_descriptionLabel->setToolTip(choose);
    m_descriptionLabel->setStatusTip(choose);
    m_okButton->setText(tr("OK"));
    m_okButton->setToolTip(tr("Apply the selected language"));
    m_okButton->setStatusTip(m_okButton->toolTip());
    m_cancelButton->setText(tr("Cancel"));
    m_cancelButton->setToolTip(tr("Close the dialog without changing the language"));
    m_cancelButton->setStatusTip(m_cancelButton->toolTip());
}

// Refilling the box loses the old selection, so setCurrentLanguage() belongs after this call. A
// name without a flag resource is listed with an empty icon.
void MLanguageGui::setLanguages(QStringList languageList)
{
    m_languageBox->clear();
    for (const QString &name : languageList) {
        const QString flag = QStringLiteral(":/m_languagegui/") + name;
        m_languageBox->addItem(QFile::exists(flag) ? QIcon(flag) : QIcon(), name);
    }
}

// The name is kept even if the box does not list it.
void MLanguageGui::setCurrentLanguage(QString newLanguageStr)
{
    m_currentLanguage = newLanguageStr;
    setLanguageToComboBox(newLanguageStr);
}

QString MLanguageGui::getCurrentLanguage()
{
    return m_currentLanguage;
}

void MLanguageGui::backToMain()
{
    discardSettings();
}

void MLanguageGui::languageChanged(QString newLanguageStr)
{
    m_currentLanguage = newLanguageStr;
}

void MLanguageGui::setLanguageToComboBox(QString newLanguageStr)
{
    // The match is exact and case-sensitive: with "Deutsch" in the list, "deutsch" finds nothing
    // and the selection stays.
    const int index = m_languageBox->findText(newLanguageStr, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        m_languageBox->setCurrentIndex(index);
}

void MLanguageGui::setNewLanguage()
{
    m_currentLanguage = m_languageBox->currentText();
    // With no languages in the box the text is empty: nothing is announced, but the page is still
    // left.
    if (!m_currentLanguage.isEmpty())
        emit sendLanguageChanged(m_currentLanguage);
    emit sendBackToMain();
}

void MLanguageGui::discardSettings()
{
    setLanguageToComboBox(m_currentLanguage);
}
