/*
 * Shows the program's name, versions, picture, notice and the linked logos of three firms on one
 * page. The constructor first makes the widgets, then nests them in layouts, then sets the
 * translated tips; the setters fill in the remaining texts later. Everything sits on
 * contentWidget, which fitContent() keeps at the size of the page. Texts given from outside go to
 * plain-text labels, and only the logo links, built from the constants here, are rich text.
 */
#include "maboutgui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {
// The firms' web sites; reserved example domains until real ones are given.
struct Firm
{
    const char *name;
    const char *url;
    // A path into Qt's compiled-in resources, used as the image source of the link.
    const char *logo;
};
const Firm kMaker{"Quenlo", "https://quenlo.example/", ":/logos/quenlo"};
const Firm kInstitute{"Pradix", "https://pradix.example/", ":/logos/pradix"};
const Firm kPartnerFirm{"Tovarn", "https://tovarn.example/", ":/logos/tovarn"};

const QString kNameStyle = QStringLiteral("QLabel { font-family: Lucida Sans; font: bold 26px; color: red; }");
const QString kTitleStyle = QStringLiteral("QLabel { font-family: Lucida Sans; font: bold 22px; color: black; }");
const QString kSmallStyle = QStringLiteral("QLabel { font-family: Lucida Sans; font: bold 12px; color: black; }");

// The image is wrapped in a link, and the label opens that link itself, so no slot is needed for
// the click. The attributes are quoted with apostrophes, so neither the address nor the logo path
// may contain one.
QLabel *logoLink(const Firm &firm, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("companyLogo"));
    label->setCursor(Qt::PointingHandCursor);
    label->setOpenExternalLinks(true);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    label->setTextFormat(Qt::RichText);
    // Both values go in with one arg() call, so a percent sign in the address is not taken for a
    // place marker.
    label->setText(QStringLiteral("<a href='%1'><img src='%2'></a>")
                       .arg(QLatin1String(firm.url), QLatin1String(firm.logo)));
    return label;
}

// Names and versions may come from files and devices: never rich text.
QLabel *textLabel(const QString &style, Qt::Alignment alignment, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(style);
    label->setAlignment(alignment);
    return label;
}
} // namespace

MAboutGui::MAboutGui(QWidget *parent)
    : QSlide(parent)
{
    // createLayout() and updateLanguage() use the pointers set by createWidgets(), so it must run
    // first.
    createWidgets();
    createLayout();
    updateLanguage();
}

void MAboutGui::createWidgets()
{
    contentWidget = new QWidget(this);
    // Given contentWidget as its parent, this layout installs itself there. The other rows and
    // columns have no parent until createLayout() adds them, directly or through another layout,
    // to this one.
    mainColumn = new QVBoxLayout(contentWidget);
    logosRow = new QHBoxLayout();
    makerColumn = new QVBoxLayout();
    instituteColumn = new QVBoxLayout();
    firmColumn = new QVBoxLayout();
    makerLogo = logoLink(kMaker, contentWidget);
    firmLogo = logoLink(kPartnerFirm, contentWidget);
    instituteLogo = logoLink(kInstitute, contentWidget);
    headerColumn = new QVBoxLayout();
    titleColumn = new QVBoxLayout();
    titleRow = new QHBoxLayout();
    pictureLabel = new QLabel(contentWidget);
    pictureLabel->setObjectName(QStringLiteral("aboutPicture"));
    // The picture is stretched to fill this square without keeping its proportions: one of 240 by
    // 120 pixels is squeezed to 120 by 120.
    pictureLabel->setFixedSize(120, 120);
    pictureLabel->setScaledContents(true);
    const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignVCenter;
    nameLabel = textLabel(kNameStyle, centred, contentWidget);
    nameLabel->setObjectName(QStringLiteral("applicationName"));
    versionLabel = textLabel(kTitleStyle, centred, contentWidget);
    versionLabel->setObjectName(QStringLiteral("versionNumber"));
    firmwareLabel = textLabel(kTitleStyle, centred, contentWidget);
    firmwareLabel->setObjectName(QStringLiteral("firmwareVersion"));
    makerContact = textLabel(kSmallStyle, Qt::AlignBottom, contentWidget);
    makerContact->setObjectName(QStringLiteral("contactQuenlo"));
    instituteContact = textLabel(kSmallStyle, Qt::AlignBottom, contentWidget);
    instituteContact->setObjectName(QStringLiteral("contactPradix"));
    firmContact = textLabel(kSmallStyle, Qt::AlignBottom, contentWidget);
    firmContact->setObjectName(QStringLiteral("contactTovarn"));
    noticeLabel = textLabel(kSmallStyle, Qt::AlignHCenter | Qt::AlignJustify, contentWidget);
    noticeLabel->setObjectName(QStringLiteral("notice"));
    setSlideImage(QStringLiteral(":/Pictures/about"));
}

void MAboutGui::createLayout()
{
    titleColumn->addWidget(nameLabel);
    titleColumn->addSpacing(-60);
    titleColumn->addWidget(versionLabel);
    titleColumn->addSpacing(-60);
    titleColumn->addWidget(firmwareLabel);

    // Puts the three stacked title lines on the left and the picture 20 pixels to their right; the
    // notice goes below this row.
    titleRow->addLayout(titleColumn);
    titleRow->addSpacing(20);
    titleRow->addWidget(pictureLabel, 0, Qt::AlignLeft);

    headerColumn->setAlignment(Qt::AlignHCenter | Qt::AlignTop | Qt::AlignVCenter);
    headerColumn->addSpacing(50);
    headerColumn->addLayout(titleRow);
    headerColumn->addSpacing(30);
    headerColumn->addWidget(noticeLabel);

    // One row for each firm, so that the loop builds the three columns alike. Only the gap between
    // logo and contact differs: the maker's column has 32, 71 and 32, which is 135 pixels of added
    // spacing. Only pointers are copied, so the widgets and columns must exist by now.
    const struct {
        QVBoxLayout *column;
        QLabel *logo;
        int gap;
        QLabel *contact;
    } columns[] = {{instituteColumn, instituteLogo, 32, instituteContact},
                   {makerColumn, makerLogo, 71, makerContact},
                   {firmColumn, firmLogo, 81, firmContact}};
    for (const auto &c : columns) {
        c.column->setAlignment(Qt::AlignTop);
        c.column->addSpacing(32);
        c.column->addWidget(c.logo);
        c.column->addSpacing(c.gap);
        c.column->addWidget(c.contact);
        c.column->addSpacing(32);
    }

    // The order on screen is set here and not by the table above: institute, maker, partner firm,
    // with gaps of 50 and 80 pixels.
    logosRow->setAlignment(Qt::AlignHCenter | Qt::AlignBottom | Qt::AlignVCenter);
    logosRow->addLayout(instituteColumn);
    logosRow->addSpacing(50);
    logosRow->addLayout(makerColumn);
    logosRow->addSpacing(80);
    logosRow->addLayout(firmColumn);

    // This hands the two remaining branches to contentWidget's layout, after which the whole tree
    // belongs to it.
    mainColumn->addLayout(headerColumn);
    mainColumn->addSpacing(50);
    mainColumn->addLayout(logosRow);
}

// No layout made here places contentWidget in the page, so its size is set by hand: a page of 800
// by 600 gives content of 800 by 600. The fixed size binds the child alone; the page can still
// grow and shrink, and each resize fixes the size anew.
void MAboutGui::fitContent()
{
    contentWidget->setFixedSize(width(), height());
}

// A path that cannot be loaded gives a null pixmap, and the label then shows no picture.
void MAboutGui::setAboutImage(QString imagePathStr)
{
    pictureLabel->setPixmap(QPixmap(imagePathStr));
    pictureLabel->setAlignment(Qt::AlignCenter);
    fitContent();
}

void MAboutGui::setApplicationName(QString applicationNameStr)
{
    nameLabel->setText(applicationNameStr);
}

void MAboutGui::setVersionNumber(QString versionNumberStr)
{
    // The prefix is not translated, so updateLanguage() has no need to rebuild this text or know
    // the number.
    versionLabel->setText(QStringLiteral("Version: ") + versionNumberStr);
}

void MAboutGui::setFirmwareVersion(QString firmwareVersionStr)
{
    // Removes each "fw" wherever it stands, in lower case only: "fw1.2" becomes "Firmware: 1.2",
    // while "FW1.2" keeps its letters. The parameter is a copy, so the caller's string is
    // unchanged.
    firmwareLabel->setText(QStringLiteral("Firmware: ") + firmwareVersionStr.remove(QStringLiteral("fw")));
}

// The arguments come in the order maker, institute, partner firm, which is not the order on
// screen. All three are strings, so the compiler does not notice a swap.
void MAboutGui::setContactDetails(QString contactDetailsStrQuenlo, QString contactDetailsStrPradix,
                                  QString contactDetailsStrTovarn)
{
    makerContact->setText(contactDetailsStrQuenlo);
    instituteContact->setText(contactDetailsStrPradix);
    firmContact->setText(contactDetailsStrTovarn);
}

void MAboutGui::setCopyright(QString copyright)
{
    // Word wrap is not turned on for this label, so line breaks must be in the text itself.
    noticeLabel->setText(copyright);
}

void MAboutGui::showAbout()
{
    // Fitted before showing, so the content already has the page's size when it appears.
    fitContent();
    show();
}

// Only the window title and the logo tips depend on the language; the texts given through the
// setters stay as they are.
void MAboutGui::updateLanguage()
{
    setWindowTitle(tr("About"));
    const std::pair<QLabel *, const Firm *> logos[] = {
        {makerLogo, &kMaker}, {instituteLogo, &kInstitute}, {firmLogo, &kPartnerFirm}};
    for (const auto &logo : logos) {
        // Name and address are separate place markers, so a translation may put them in another
        // order.
        const QString tip = tr("Visit the web site of %1: %2")
                                .arg(QLatin1String(logo.second->name), QLatin1String(logo.second->url));
        logo.first->setStatusTip(tip);
        logo.first->setToolTip(tip);
    }
}

void MAboutGui::backToMain()
{
}

void MAboutGui::resizeEvent(QResizeEvent *event)
{
    // The page already has its new size when this event arrives, so width() and height() are
    // current. Resizing the child does not resize the page, so this cannot loop.
    fitContent();
    QWidget::resizeEvent(event);
}
