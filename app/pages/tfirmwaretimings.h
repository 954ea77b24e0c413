#pragma once

// Intervals of bridge detection and of the flashing run in milliseconds.
// Tests shorten them; the program uses the defaults.
struct TFirmwareTimings
{
    int portMs = 1000;        // port opened -> version query
    int recoveryMs = 30000;   // query sent -> recovery state without a reply
    int serviceMs = 10000;    // "Upgrade the firmware" -> "Not connected"
    int bootTouchMs = 1000;   // 1200-baud open -> close
    int bootSettleMs = 2000;  // close -> first boot-loader probe
    int probeRepeatMs = 5000; // probe -> next probe
    int espMs = 2000;         // ESP port retry and "KELAFla" repeat
    int toolFinishMs = 30000; // a tool at 100% -> it must have ended
};
