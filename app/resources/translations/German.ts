<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en_GB">
<context>
    <name>CData</name>
    <message>
        <location filename="../../engine/cdata.cpp" line="55"/>
        <location filename="../../engine/cdata.cpp" line="56"/>
        <source>Not set</source>
        <translation>Nicht gesetzt</translation>
    </message>
    <message>
        <location filename="../../engine/cdata.cpp" line="166"/>
        <source>*.csv</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../engine/cdata.cpp" line="167"/>
        <source>*.xls</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../engine/cdata.cpp" line="168"/>
        <source>DateTime</source>
        <translation>Datum und Uhrzeit</translation>
    </message>
    <message>
        <location filename="../../engine/cdata.cpp" line="169"/>
        <source>Counter</source>
        <translation>Zähler</translation>
    </message>
    <message>
        <location filename="../../engine/cdata.cpp" line="396"/>
        <source>The measurement file %1 cannot be created: %2</source>
        <translation>Die Messdatei %1 kann nicht angelegt werden: %2</translation>
    </message>
    <message>
        <location filename="../../engine/cdata.cpp" line="416"/>
        <source>h</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../engine/cdata.cpp" line="416"/>
        <source>m</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../engine/cdata.cpp" line="416"/>
        <source>s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../engine/cdata.cpp" line="416"/>
        <source>ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../engine/cdata.cpp" line="458"/>
        <source>Measurements cannot be recorded to this file type.</source>
        <translation>In diesen Dateityp können keine Messungen aufgezeichnet werden.</translation>
    </message>
    <message>
        <location filename="../../engine/cdata.cpp" line="490"/>
        <source>The measurement file %1 is full: a worksheet holds 65536 rows. The recording has ended.</source>
        <translation>Die Messdatei %1 ist voll: ein Tabellenblatt fasst 65536 Zeilen. Die Aufzeichnung wurde beendet.</translation>
    </message>
    <message>
        <location filename="../../engine/cdata.cpp" line="503"/>
        <source>Writing the measurement file %1 failed: %2. The rows written before are kept.</source>
        <translation>Das Schreiben der Messdatei %1 ist fehlgeschlagen: %2. Die zuvor geschriebenen Zeilen bleiben erhalten.</translation>
    </message>
    <message>
        <location filename="../../engine/cdata.cpp" line="517"/>
        <source>The file counter cannot be stored in %1.</source>
        <translation>Der Dateizähler kann nicht in %1 gespeichert werden.</translation>
    </message>
</context>
<context>
    <name>CScan</name>
    <message>
        <location filename="../../engine/cscan.cpp" line="244"/>
        <source>The offset measurement was abandoned: the device delivers no new data.</source>
        <translation>Die Offsetmessung wurde abgebrochen: das Gerät liefert keine neuen Daten.</translation>
    </message>
    <message>
        <location filename="../../engine/cscan.cpp" line="467"/>
        <source>The command is too long (%1 characters).</source>
        <translation>Der Befehl ist zu lang (%1 Zeichen).</translation>
    </message>
    <message>
        <location filename="../../engine/cscan.cpp" line="603"/>
        <source>Reading the module ROM failed (module 1, error %1).</source>
        <translation>Das Lesen des Modul-ROMs ist fehlgeschlagen (Modul 1, Fehler %1).</translation>
    </message>
    <message>
        <location filename="../../engine/cscan.cpp" line="616"/>
        <source>Reading the module ROM failed (module %1, error %2).</source>
        <translation>Das Lesen des Modul-ROMs ist fehlgeschlagen (Modul %1, Fehler %2).</translation>
    </message>
    <message>
        <location filename="../../engine/cscan.cpp" line="637"/>
        <source>Writing the module ROM failed (module %1, error %2).</source>
        <translation>Das Schreiben des Modul-ROMs ist fehlgeschlagen (Modul %1, Fehler %2).</translation>
    </message>
</context>
<context>
    <name>MAboutGui</name>
    <message>
        <location filename="../../shell/maboutgui.cpp" line="188"/>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <location filename="../../shell/maboutgui.cpp" line="192"/>
        <source>Visit the web site of %1: %2</source>
        <translation>Besuchen Sie die Webseite von %1: %2</translation>
    </message>
</context>
<context>
    <name>MAdminHandle</name>
    <message>
        <location filename="../../shell/madminhandle.cpp" line="36"/>
        <source>Insert password</source>
        <translation>Passwort eingeben</translation>
    </message>
    <message>
        <location filename="../../shell/madminhandle.cpp" line="36"/>
        <source>Please insert the password:</source>
        <translation>Bitte geben Sie das Passwort ein:</translation>
    </message>
</context>
<context>
    <name>MLanguageHandler</name>
    <message>
        <location filename="../../shell/mlanguagehandler.cpp" line="82"/>
        <location filename="../../shell/mlanguagehandler.cpp" line="90"/>
        <source>No language folder</source>
        <translation>Kein Sprachordner</translation>
    </message>
    <message>
        <location filename="../../shell/mlanguagehandler.cpp" line="82"/>
        <location filename="../../shell/mlanguagehandler.cpp" line="90"/>
        <source>The application couldn&apos;t find the language folder!</source>
        <translation>Das Programm konnte den Sprachordner nicht finden!</translation>
    </message>
    <message>
        <location filename="../../shell/mlanguagehandler.cpp" line="138"/>
        <source>Language removal</source>
        <translation>Sprache entfernen</translation>
    </message>
    <message>
        <location filename="../../shell/mlanguagehandler.cpp" line="138"/>
        <source>The application couldn&apos;t remove the current language!</source>
        <translation>Das Programm konnte die aktuelle Sprache nicht entfernen!</translation>
    </message>
    <message>
        <location filename="../../shell/mlanguagehandler.cpp" line="151"/>
        <source>Load language</source>
        <translation>Sprache laden</translation>
    </message>
    <message>
        <location filename="../../shell/mlanguagehandler.cpp" line="151"/>
        <source>The application couldn&apos;t load the new language file!</source>
        <translation>Das Programm konnte die neue Sprachdatei nicht laden!</translation>
    </message>
    <message>
        <location filename="../../shell/mlanguagehandler.cpp" line="157"/>
        <source>Install language</source>
        <translation>Sprache einrichten</translation>
    </message>
    <message>
        <location filename="../../shell/mlanguagehandler.cpp" line="157"/>
        <source>The application couldn&apos;t set the new language!</source>
        <translation>Das Programm konnte die neue Sprache nicht einstellen!</translation>
    </message>
</context>
<context>
    <name>MStatusBar</name>
    <message>
        <location filename="../../shell/mstatusbar.cpp" line="98"/>
        <source>Sensors:</source>
        <translation>Sensoren:</translation>
    </message>
    <message>
        <location filename="../../shell/mstatusbar.cpp" line="99"/>
        <source>Channels per Sensor:</source>
        <translation>Kanäle pro Sensor:</translation>
    </message>
    <message>
        <location filename="../../shell/mstatusbar.cpp" line="100"/>
        <source>Temperature per Sensor:</source>
        <translation>Temperatur pro Sensor:</translation>
    </message>
    <message>
        <location filename="../../shell/mstatusbar.cpp" line="101"/>
        <source>Frequency:</source>
        <translation>Frequenz:</translation>
    </message>
</context>
<context>
    <name>MTopBarGui</name>
    <message>
        <location filename="../../shell/mtopbargui.cpp" line="249"/>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <location filename="../../shell/mtopbargui.cpp" line="250"/>
        <source>Search for new connected devices</source>
        <translation>Nach neu angeschlossenen Geräten suchen</translation>
    </message>
    <message>
        <location filename="../../shell/mtopbargui.cpp" line="252"/>
        <source>Select a device to use</source>
        <translation>Ein Gerät zur Verwendung auswählen</translation>
    </message>
    <message>
        <location filename="../../shell/mtopbargui.cpp" line="253"/>
        <location filename="../../shell/mtopbargui.cpp" line="255"/>
        <source>Offset</source>
        <translation>Offset</translation>
    </message>
    <message>
        <location filename="../../shell/mtopbargui.cpp" line="254"/>
        <source>Show offset settings</source>
        <translation>Offset-Einstellungen anzeigen</translation>
    </message>
    <message>
        <location filename="../../shell/mtopbargui.cpp" line="256"/>
        <source>Average a certain amount of values on all channels to reset all following data to zero</source>
        <translation>Eine bestimmte Anzahl von Werten auf allen Kanälen mitteln, um alle folgenden Daten auf null zu setzen</translation>
    </message>
    <message>
        <location filename="../../shell/mtopbargui.cpp" line="258"/>
        <source>Reset Offset</source>
        <translation>Offset zurücksetzen</translation>
    </message>
    <message>
        <location filename="../../shell/mtopbargui.cpp" line="259"/>
        <source>Set the offset on all channels to zero</source>
        <translation>Den Offset auf allen Kanälen auf null setzen</translation>
    </message>
    <message>
        <location filename="../../shell/mtopbargui.cpp" line="260"/>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <location filename="../../shell/mtopbargui.cpp" line="261"/>
        <source>Stop the measurement</source>
        <translation>Die Messung beenden</translation>
    </message>
    <message>
        <location filename="../../shell/mtopbargui.cpp" line="262"/>
        <source>Plot..</source>
        <translation>Diagramm..</translation>
    </message>
    <message>
        <location filename="../../shell/mtopbargui.cpp" line="263"/>
        <source>Show the settings for the plot</source>
        <translation>Die Einstellungen des Diagramms anzeigen</translation>
    </message>
    <message>
        <location filename="../../shell/mtopbargui.cpp" line="264"/>
        <source>Alarm..</source>
        <translation>Alarm..</translation>
    </message>
    <message>
        <location filename="../../shell/mtopbargui.cpp" line="265"/>
        <source>Show the settings for the alarm</source>
        <translation>Die Einstellungen des Alarms anzeigen</translation>
    </message>
    <message>
        <location filename="../../shell/mtopbargui.cpp" line="266"/>
        <source>Save plot</source>
        <translation>Diagramm speichern</translation>
    </message>
    <message>
        <location filename="../../shell/mtopbargui.cpp" line="267"/>
        <source>Save the current plot</source>
        <translation>Das aktuelle Diagramm speichern</translation>
    </message>
    <message>
        <location filename="../../shell/mtopbargui.cpp" line="268"/>
        <location filename="../../shell/mtopbargui.cpp" line="428"/>
        <location filename="../../shell/mtopbargui.cpp" line="429"/>
        <source>Open the save menu</source>
        <translation>Das Speichermenü öffnen</translation>
    </message>
    <message>
        <location filename="../../shell/mtopbargui.cpp" line="269"/>
        <source>Open the settings</source>
        <translation>Die Einstellungen öffnen</translation>
    </message>
    <message>
        <location filename="../../shell/mtopbargui.cpp" line="270"/>
        <source>Open the language settings</source>
        <translation>Die Spracheinstellungen öffnen</translation>
    </message>
    <message>
        <location filename="../../shell/mtopbargui.cpp" line="271"/>
        <source>Change the size of the gui</source>
        <translation>Die Größe der Oberfläche ändern</translation>
    </message>
    <message>
        <location filename="../../shell/mtopbargui.cpp" line="272"/>
        <source>Show information about the application</source>
        <translation>Informationen über das Programm anzeigen</translation>
    </message>
    <message>
        <location filename="../../shell/mtopbargui.cpp" line="273"/>
        <source>Close the application</source>
        <translation>Das Programm beenden</translation>
    </message>
    <message>
        <location filename="../../shell/mtopbargui.cpp" line="274"/>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <location filename="../../shell/mtopbargui.cpp" line="275"/>
        <source>Large</source>
        <translation>Groß</translation>
    </message>
    <message>
        <location filename="../../shell/mtopbargui.cpp" line="276"/>
        <source>Extra Large</source>
        <translation>Sehr groß</translation>
    </message>
    <message>
        <location filename="../../shell/mtopbargui.cpp" line="277"/>
        <source>Sensors..</source>
        <translation>Sensoren..</translation>
    </message>
    <message>
        <location filename="../../shell/mtopbargui.cpp" line="278"/>
        <source>Console..</source>
        <translation>Konsole..</translation>
    </message>
    <message>
        <location filename="../../shell/mtopbargui.cpp" line="280"/>
        <location filename="../../shell/mtopbargui.cpp" line="416"/>
        <location filename="../../shell/mtopbargui.cpp" line="417"/>
        <source>Stop saving</source>
        <translation>Speichern beenden</translation>
    </message>
    <message>
        <location filename="../../shell/mtopbargui.cpp" line="281"/>
        <source>Stop saving after confirmation</source>
        <translation>Speichern nach Bestätigung beenden</translation>
    </message>
    <message>
        <location filename="../../shell/mtopbargui.cpp" line="283"/>
        <source>Save measurement</source>
        <translation>Messung speichern</translation>
    </message>
    <message>
        <location filename="../../shell/mtopbargui.cpp" line="284"/>
        <source>Save the measurement into a file</source>
        <translation>Die Messung in eine Datei speichern</translation>
    </message>
    <message>
        <location filename="../../shell/mtopbargui.cpp" line="286"/>
        <source>Load measurement</source>
        <translation>Messung laden</translation>
    </message>
    <message>
        <location filename="../../shell/mtopbargui.cpp" line="287"/>
        <source>Load a measurement from a file to the plot</source>
        <translation>Eine Messung aus einer Datei in das Diagramm laden</translation>
    </message>
    <message>
        <location filename="../../shell/mtopbargui.cpp" line="293"/>
        <source>Deinitialize</source>
        <translation>Deinitialisieren</translation>
    </message>
    <message>
        <location filename="../../shell/mtopbargui.cpp" line="294"/>
        <source>Deinitialize the device</source>
        <translation>Das Gerät deinitialisieren</translation>
    </message>
    <message>
        <location filename="../../shell/mtopbargui.cpp" line="296"/>
        <source>Initialize</source>
        <translation>Initialisieren</translation>
    </message>
    <message>
        <location filename="../../shell/mtopbargui.cpp" line="297"/>
        <source>Initialize the chosen device</source>
        <translation>Das gewählte Gerät initialisieren</translation>
    </message>
    <message>
        <location filename="../../shell/mtopbargui.cpp" line="304"/>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <location filename="../../shell/mtopbargui.cpp" line="305"/>
        <source>Pause/Continue the measurement</source>
        <translation>Die Messung anhalten/fortsetzen</translation>
    </message>
    <message>
        <location filename="../../shell/mtopbargui.cpp" line="308"/>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <location filename="../../shell/mtopbargui.cpp" line="309"/>
        <source>Begin the measurement</source>
        <translation>Die Messung beginnen</translation>
    </message>
    <message>
        <location filename="../../shell/mtopbargui.cpp" line="495"/>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <location filename="../../shell/mtopbargui.cpp" line="495"/>
        <source>Please stop the current measurement before loading any file!</source>
        <translation>Bitte beenden Sie die laufende Messung, bevor Sie eine Datei laden!</translation>
    </message>
    <message>
        <location filename="../../shell/mtopbargui.cpp" line="500"/>
        <source>Select measurement file</source>
        <translation>Messdatei auswählen</translation>
    </message>
    <message>
        <location filename="../../shell/mtopbargui.cpp" line="501"/>
        <source>Measurement File</source>
        <translation>Messdatei</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <location filename="../../engine/ccsvrecordwriter.cpp" line="102"/>
        <location filename="../../engine/cxlsrecordwriter.cpp" line="85"/>
        <source>SETUP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../engine/ccsvrecordwriter.cpp" line="103"/>
        <location filename="../../engine/cxlsrecordwriter.cpp" line="86"/>
        <source>Data Rate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../engine/ccsvrecordwriter.cpp" line="104"/>
        <location filename="../../engine/cxlsrecordwriter.cpp" line="87"/>
        <source>Average type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../engine/ccsvrecordwriter.cpp" line="105"/>
        <location filename="../../engine/cxlsrecordwriter.cpp" line="88"/>
        <source>Measurement Sampling Rate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../engine/ccsvrecordwriter.cpp" line="106"/>
        <location filename="../../engine/cxlsrecordwriter.cpp" line="89"/>
        <source>Average amount</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../engine/ccsvrecordwriter.cpp" line="107"/>
        <location filename="../../engine/cxlsrecordwriter.cpp" line="90"/>
        <source>Measurement Range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../engine/ccsvrecordwriter.cpp" line="110"/>
        <location filename="../../engine/cxlsrecordwriter.cpp" line="97"/>
        <source>OFFSET</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../engine/ccsvrecordwriter.cpp" line="126"/>
        <location filename="../../engine/cxlsrecordwriter.cpp" line="107"/>
        <source>DATA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../engine/cxlsrecordwriter.cpp" line="128"/>
        <source>the worksheet is full (%1 rows)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QSettingsSlide</name>
    <message>
        <location filename="../../shell/qsettingsslide.cpp" line="46"/>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <location filename="../../shell/qsettingsslide.cpp" line="46"/>
        <source>Save settings persistent</source>
        <translation>Einstellungen dauerhaft speichern</translation>
    </message>
    <message>
        <location filename="../../shell/qsettingsslide.cpp" line="47"/>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <location filename="../../shell/qsettingsslide.cpp" line="47"/>
        <source>Reset the settings to default values</source>
        <translation>Die Einstellungen auf die Standardwerte zurücksetzen</translation>
    </message>
    <message>
        <location filename="../../shell/qsettingsslide.cpp" line="48"/>
        <source>Discard</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <location filename="../../shell/qsettingsslide.cpp" line="48"/>
        <source>Discard any changes</source>
        <translation>Alle Änderungen verwerfen</translation>
    </message>
</context>
</TS>
