#pragma once

#include "qslide.h"

#include <QString>

class QHBoxLayout;
class QLabel;
class QResizeEvent;
class QVBoxLayout;

// The about page: program name, version, the firmware of the device in use,
// a picture, and the logo links and contact blocks of the maker Quenlo and
// the partners Pradix and Tovarn. The main window fills in the texts.
class MAboutGui : public QSlide
{
    Q_OBJECT
public:
    explicit MAboutGui(QWidget *parent);

public slots:
    void setAboutImage(QString imagePathStr);
    void setApplicationName(QString applicationNameStr);
    void setVersionNumber(QString versionNumberStr);
    void setFirmwareVersion(QString firmwareVersionStr);
    void setContactDetails(QString contactDetailsStrQuenlo, QString contactDetailsStrPradix,
                           QString contactDetailsStrTovarn);
    void setCopyright(QString copyright);
    void showAbout();
    void updateLanguage() override;
    void backToMain() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void createWidgets();
    void createLayout();
    void fitContent();

    QWidget *contentWidget = nullptr;
    QVBoxLayout *mainColumn = nullptr;
    QHBoxLayout *logosRow = nullptr;
    QVBoxLayout *makerColumn = nullptr;
    QVBoxLayout *instituteColumn = nullptr;
    QVBoxLayout *firmColumn = nullptr;
    QLabel *makerLogo = nullptr;
    QLabel *firmLogo = nullptr;
    QLabel *instituteLogo = nullptr;
    QVBoxLayout *headerColumn = nullptr;
    QVBoxLayout *titleColumn = nullptr;
    QHBoxLayout *titleRow = nullptr;
    QLabel *pictureLabel = nullptr;
    QLabel *nameLabel = nullptr;
    QLabel *versionLabel = nullptr;
    QLabel *firmwareLabel = nullptr;
    QLabel *makerContact = nullptr;
    QLabel *instituteContact = nullptr;
    QLabel *firmContact = nullptr;
    QLabel *noticeLabel = nullptr;
};
