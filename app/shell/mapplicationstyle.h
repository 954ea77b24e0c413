#pragma once

#include <QObject>

class MCodeLook;

// Keeps the GUI size, stores it in "ConfigFile.ini" and applies the matching
// application style sheet: the plain look for Normal, the touch-friendly
// tablet look for Large and ExtraLarge.
class MApplicationStyle : public QObject
{
    Q_OBJECT
public:
    // A fixed underlying type, so that any stored number is a valid value.
    enum GuiSizeStates : int { Normal = 0, Large = 30, ExtraLarge = 60 };
    Q_ENUM(GuiSizeStates)

    explicit MApplicationStyle(QObject *parent = nullptr);
    // Stores the size in force when the program ends.
    ~MApplicationStyle() override;

    // The style sheet text for a size state, as setStyle() applies it.
    static QString styleSheetFor(int guiSizeState);

signals:
    void sendGuiSize(MApplicationStyle::GuiSizeStates size);
    void sizeChanged();

public slots:
    void saveSettings();
    void loadSettings();
    void setStyle();
    void setGuiSizeState(int _guiSizeState);
    MApplicationStyle::GuiSizeStates getGuiSizeState();

private:
    // Read before any settings are, so it must start at a defined size.
    GuiSizeStates m_guiSizeState = Normal;
    // Each size starts from what the code gave the widgets, not from the size before.
    MCodeLook *m_codeLook = nullptr;
};
