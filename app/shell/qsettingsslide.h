#pragma once

#include "qslide.h"

class QGridLayout;
class QPushButton;
class QVBoxLayout;

// Base of the pages that edit a settings file: the page content above a row
// of Default, Save and Discard buttons. The record and file behind the
// operations belong to the derived page.
class QSettingsSlide : public QSlide
{
    Q_OBJECT
public:
    explicit QSettingsSlide(QWidget *parent);

public slots:
    // Going back throws away unsaved edits.
    void backToMain() override;
    virtual void updateGui() = 0;
    void updateLanguage() override;
    // Puts the page content above the button row; hides QSlide::setLayout.
    void setLayout(QLayout *layout, int stretch = 1);
    virtual void loadConfig(bool withEmit = false) = 0;

private slots:
    virtual void prepareConfig() = 0;
    virtual void discardConfig() = 0;
    virtual void saveConfig() = 0;
    virtual void restoreDefaultConfig() = 0;

private:
    QPushButton *m_saveButton;
    QPushButton *m_defaultButton;
    QPushButton *m_discardButton;
    QGridLayout *m_buttonLayout;
    QVBoxLayout *m_contentLayout;
};
