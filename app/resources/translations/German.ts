<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en_GB">
<context>
    <name>CCustomPlot</name>
    <message>
        <location filename="../../views/ccustomplot.cpp" line="559"/>
        <location filename="../../views/ccustomplot.cpp" line="738"/>
        <source>h:min:sec.msec</source>
        <translation>h:min:s.ms</translation>
    </message>
    <message>
        <location filename="../../views/ccustomplot.cpp" line="785"/>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <location filename="../../views/ccustomplot.cpp" line="785"/>
        <source>Error parsing the file.</source>
        <translation>Die Datei konnte nicht gelesen werden.</translation>
    </message>
</context>
<context>
    <name>CCustomPlotMenu</name>
    <message>
        <location filename="../../views/ccustomplotmenu.cpp" line="15"/>
        <location filename="../../views/ccustomplotmenu.cpp" line="24"/>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <location filename="../../views/ccustomplotmenu.cpp" line="16"/>
        <source>Cross</source>
        <translation>Kreuz</translation>
    </message>
    <message>
        <location filename="../../views/ccustomplotmenu.cpp" line="17"/>
        <source>Plus</source>
        <translation>Plus</translation>
    </message>
    <message>
        <location filename="../../views/ccustomplotmenu.cpp" line="18"/>
        <source>Circle</source>
        <translation>Kreis</translation>
    </message>
    <message>
        <location filename="../../views/ccustomplotmenu.cpp" line="19"/>
        <source>Disc</source>
        <translation>Scheibe</translation>
    </message>
    <message>
        <location filename="../../views/ccustomplotmenu.cpp" line="20"/>
        <source>Square</source>
        <translation>Quadrat</translation>
    </message>
    <message>
        <location filename="../../views/ccustomplotmenu.cpp" line="21"/>
        <source>Diamond</source>
        <translation>Raute</translation>
    </message>
    <message>
        <location filename="../../views/ccustomplotmenu.cpp" line="22"/>
        <source>Star</source>
        <translation>Stern</translation>
    </message>
    <message>
        <location filename="../../views/ccustomplotmenu.cpp" line="23"/>
        <source>Triangle</source>
        <translation>Dreieck</translation>
    </message>
    <message>
        <location filename="../../views/ccustomplotmenu.cpp" line="25"/>
        <location filename="../../views/ccustomplotmenu.cpp" line="100"/>
        <source>Line</source>
        <translation>Linie</translation>
    </message>
    <message>
        <location filename="../../views/ccustomplotmenu.cpp" line="26"/>
        <source>Left</source>
        <translation>Links</translation>
    </message>
    <message>
        <location filename="../../views/ccustomplotmenu.cpp" line="27"/>
        <source>Right</source>
        <translation>Rechts</translation>
    </message>
    <message>
        <location filename="../../views/ccustomplotmenu.cpp" line="28"/>
        <source>Center</source>
        <translation>Mitte</translation>
    </message>
    <message>
        <location filename="../../views/ccustomplotmenu.cpp" line="29"/>
        <source>Impulse</source>
        <translation>Impuls</translation>
    </message>
    <message>
        <location filename="../../views/ccustomplotmenu.cpp" line="98"/>
        <source>Hide</source>
        <translation>Ausblenden</translation>
    </message>
    <message>
        <location filename="../../views/ccustomplotmenu.cpp" line="99"/>
        <source>Scatter</source>
        <translation>Punkte</translation>
    </message>
    <message>
        <location filename="../../views/ccustomplotmenu.cpp" line="101"/>
        <source>Grid</source>
        <translation>Gitter</translation>
    </message>
    <message>
        <location filename="../../views/ccustomplotmenu.cpp" line="102"/>
        <source>SubGrid</source>
        <translation>Hilfsgitter</translation>
    </message>
</context>
<context>
    <name>CData</name>
    <message>
        <location filename="../../engine/cdata.cpp" line="48"/>
        <location filename="../../engine/cdata.cpp" line="49"/>
        <source>Not set</source>
        <translation>Nicht gesetzt</translation>
    </message>
    <message>
        <location filename="../../engine/cdata.cpp" line="162"/>
        <source>*.csv</source>
        <translation>*.csv</translation>
    </message>
    <message>
        <location filename="../../engine/cdata.cpp" line="163"/>
        <source>*.xls</source>
        <translation>*.xls</translation>
    </message>
    <message>
        <location filename="../../engine/cdata.cpp" line="164"/>
        <source>DateTime</source>
        <translation>Datum und Uhrzeit</translation>
    </message>
    <message>
        <location filename="../../engine/cdata.cpp" line="165"/>
        <source>Counter</source>
        <translation>Zähler</translation>
    </message>
    <message>
        <location filename="../../engine/crecorder.cpp" line="102"/>
        <source>The measurement file %1 cannot be created: %2</source>
        <translation>Die Messdatei %1 kann nicht angelegt werden: %2</translation>
    </message>
    <message>
        <location filename="../../engine/crecorder.cpp" line="110"/>
        <source>Recording %1 ended: %2.</source>
        <translation>Aufzeichnung %1 beendet: %2.</translation>
    </message>
    <message>
        <location filename="../../engine/crecorder.cpp" line="200"/>
        <source>%1: columns %3 to %4 are not recorded; an XLS sheet holds %2.</source>
        <translation>%1: Spalten %3 bis %4 fehlen, ein XLS-Blatt fasst %2 Spalten.</translation>
    </message>
    <message>
        <location filename="../../engine/crecorder.cpp" line="115"/>
        <source>The rows of its last save are kept in %1.</source>
        <translation>Die Zeilen ihrer letzten Sicherung bleiben in %1 erhalten.</translation>
    </message>
    <message>
        <location filename="../../engine/crecorder.cpp" line="115"/>
        <source>The rows written before are kept in %1.</source>
        <translation>Die zuvor geschriebenen Zeilen bleiben in %1 erhalten.</translation>
    </message>
    <message>
        <location filename="../../engine/crecorder.cpp" line="126"/>
        <source>the disk is full</source>
        <translation>der Datenträger ist voll</translation>
    </message>
    <message>
        <location filename="../../engine/crecorder.cpp" line="128"/>
        <source>its folder is gone</source>
        <translation>ihr Ordner ist nicht mehr da</translation>
    </message>
    <message>
        <location filename="../../engine/crecorder.cpp" line="130"/>
        <source>its file was removed</source>
        <translation>ihre Datei wurde entfernt</translation>
    </message>
    <message>
        <location filename="../../engine/crecorder.cpp" line="138"/>
        <source>An XLS save needs about %1 MB free.</source>
        <translation>Eine XLS-Sicherung braucht etwa %1 MB freien Platz.</translation>
    </message>
    <message>
        <location filename="../../engine/crecorder.cpp" line="159"/>
        <source>h</source>
        <translation>h</translation>
    </message>
    <message>
        <location filename="../../engine/crecorder.cpp" line="159"/>
        <source>m</source>
        <translation>m</translation>
    </message>
    <message>
        <location filename="../../engine/crecorder.cpp" line="159"/>
        <source>s</source>
        <translation>s</translation>
    </message>
    <message>
        <location filename="../../engine/crecorder.cpp" line="159"/>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <location filename="../../engine/crecorder.cpp" line="179"/>
        <source>Measurements cannot be recorded to this file type.</source>
        <translation>In diesen Dateityp können keine Messungen aufgezeichnet werden.</translation>
    </message>
    <message>
        <location filename="../../engine/crecorder.cpp" line="236"/>
        <source>The file counter cannot be stored in %1: %2.</source>
        <translation>Der Dateizähler kann nicht in %1 gespeichert werden: %2.</translation>
    </message>
</context>
<context>
    <name>CDeviceMonitor</name>
    <message>
        <location filename="../../engine/cdevicemonitor.cpp" line="75"/>
        <source>no new measurements since %1</source>
        <translation>keine neuen Messwerte seit %1</translation>
    </message>
    <message>
        <location filename="../../engine/cdevicemonitor.cpp" line="76"/>
        <source>%1 delivers no new measurements since %2: its clock stands still.</source>
        <translation>%1 liefert seit %2 keine neuen Messwerte: seine Uhr steht still.</translation>
    </message>
    <message>
        <location filename="../../engine/cdevicemonitor.cpp" line="80"/>
        <location filename="../../engine/cdevicemonitor.cpp" line="100"/>
        <source>not answering since %1</source>
        <translation>antwortet nicht seit %1</translation>
    </message>
    <message>
        <location filename="../../engine/cdevicemonitor.cpp" line="81"/>
        <source>%1 is not answering since %2.</source>
        <translation>%1 antwortet nicht seit %2.</translation>
    </message>
    <message>
        <location filename="../../engine/cdevicemonitor.cpp" line="90"/>
        <source>%1 answers again since %2.</source>
        <translation>%1 antwortet wieder seit %2.</translation>
    </message>
    <message>
        <location filename="../../engine/cdevicemonitor.cpp" line="101"/>
        <source>%1 closed the connection at %2; trying again in the background.</source>
        <translation>%1 hat die Verbindung um %2 beendet; neuer Versuch im Hintergrund.</translation>
    </message>
    <message>
        <location filename="../../engine/cdevicemonitor.cpp" line="130"/>
        <source>%1 answers at its address; to use it, Deinitialize, then Refresh and Initialize.</source>
        <translation>%1 antwortet an seiner Adresse; zum Verwenden Deinitialisieren, dann Aktualisieren und Initialisieren.</translation>
    </message>
    <message>
        <location filename="../../engine/cdevicemonitor.cpp" line="146"/>
        <source>connected again at %1</source>
        <translation>wieder verbunden um %1</translation>
    </message>
    <message>
        <location filename="../../engine/cdevicemonitor.cpp" line="155"/>
        <source>%1 is connected again since %2.</source>
        <translation>%1 ist seit %2 wieder verbunden.</translation>
    </message>
</context>
<context>
    <name>CDeviceSession</name>
    <message>
        <location filename="../../session/cdevicesession.cpp" line="280"/>
        <source>The recording was ended because the unit changed to %1.</source>
        <translation>Die Aufzeichnung wurde beendet, weil die Einheit zu %1 gewechselt hat.</translation>
    </message>
    <message>
        <location filename="../../session/cdevicesession.cpp" line="290"/>
        <source>&quot;dataConfig.ini&quot; could not be written: %1.</source>
        <translation>&quot;dataConfig.ini&quot; konnte nicht geschrieben werden: %1.</translation>
    </message>
</context>
<context>
    <name>CDevices</name>
    <message>
        <location filename="../../engine/cdevices.cpp" line="147"/>
        <source>The network bridge answers, but no device is connected to it.</source>
        <translation>Die Netzwerkbrücke antwortet, aber an ihr ist kein Gerät angeschlossen.</translation>
    </message>
    <message>
        <location filename="../../engine/cdevices.cpp" line="158"/>
        <source>%1 was refused: %2.</source>
        <translation>%1 wurde abgelehnt: %2.</translation>
    </message>
    <message>
        <location filename="../../engine/cdevices.cpp" line="191"/>
        <source>it reports %1 sensors, %2 measurements per block and %3 sensors per temperature</source>
        <translation>es meldet %1 Sensoren, %2 Messwerte pro Block und %3 Sensoren pro Temperatur</translation>
    </message>
    <message>
        <location filename="../../engine/cdevices.cpp" line="207"/>
        <source>its data block of %1 bytes does not fit %2 sensors in %3 measurements</source>
        <translation>sein Datenblock von %1 Bytes passt nicht zu %2 Sensoren in %3 Messwerten</translation>
    </message>
    <message>
        <location filename="../../engine/cdevices.cpp" line="220"/>
        <source>its data block of %1 bytes is larger than the %2 bytes a block may have</source>
        <translation>sein Datenblock von %1 Bytes ist größer als die %2 Bytes, die ein Block haben darf</translation>
    </message>
</context>
<context>
    <name>CFirmwareFlasher</name>
    <message>
        <location filename="../../pages/cfirmwareflasher.cpp" line="322"/>
        <source>Upgrading... </source>
        <translation>Aktualisiere... </translation>
    </message>
    <message>
        <location filename="../../pages/cfirmwareflasher.cpp" line="322"/>
        <source>Step</source>
        <translation>Schritt</translation>
    </message>
    <message>
        <location filename="../../pages/cfirmwareflasher.cpp" line="323"/>
        <source>of</source>
        <translation>von</translation>
    </message>
    <message>
        <location filename="../../pages/cfirmwareflasher.cpp" line="355"/>
        <source>The flashing tool crashed.</source>
        <translation>Das Flash-Werkzeug ist abgestürzt.</translation>
    </message>
    <message>
        <location filename="../../pages/cfirmwareflasher.cpp" line="357"/>
        <source>The flashing tool ended with exit code %1.</source>
        <translation>Das Flash-Werkzeug endete mit dem Rückgabewert %1.</translation>
    </message>
    <message>
        <location filename="../../pages/cfirmwareflasher.cpp" line="359"/>
        <source>The flashing tool ended before the upgrade was complete.</source>
        <translation>Das Flash-Werkzeug endete, bevor die Aktualisierung vollständig war.</translation>
    </message>
    <message>
        <location filename="../../pages/cfirmwareflasher.cpp" line="374"/>
        <source>The flashing tool could not be started: %1</source>
        <translation>Das Flash-Werkzeug konnte nicht gestartet werden: %1</translation>
    </message>
    <message>
        <location filename="../../pages/cfirmwareflasher.cpp" line="379"/>
        <source>The flashing tool did not end after reaching 100%.</source>
        <translation>Das Flash-Werkzeug endete nach 100% nicht.</translation>
    </message>
    <message>
        <location filename="../../pages/cfirmwareflasher.cpp" line="399"/>
        <source>The VaVa-Dididi is not completely upgraded: run the upgrade again.</source>
        <translation>Das VaVa-Dididi ist nicht vollständig aktualisiert: Starten Sie die Aktualisierung erneut.</translation>
    </message>
</context>
<context>
    <name>CRecordingLines</name>
    <message>
        <location filename="../../views/crecordinglines.cpp" line="66"/>
        <source>not a workbook</source>
        <translation>keine Arbeitsmappe</translation>
    </message>
</context>
<context>
    <name>CScan</name>
    <message>
        <location filename="../../engine/cscan.cpp" line="189"/>
        <source>The offset measurement was abandoned: the device delivers no new data.</source>
        <translation>Die Offsetmessung wurde abgebrochen: das Gerät liefert keine neuen Daten.</translation>
    </message>
    <message>
        <location filename="../../engine/cdevicecommands.cpp" line="17"/>
        <source>The command is too long (%1 characters).</source>
        <translation>Der Befehl ist zu lang (%1 Zeichen).</translation>
    </message>
    <message>
        <location filename="../../engine/cmoduleromtransfer.cpp" line="17"/>
        <source>Reading the module ROM failed (module 1, error %1).</source>
        <translation>Das Lesen des Modul-ROMs ist fehlgeschlagen (Modul 1, Fehler %1).</translation>
    </message>
    <message>
        <location filename="../../engine/cmoduleromtransfer.cpp" line="25"/>
        <source>Reading the module ROM failed (module %1, error %2).</source>
        <translation>Das Lesen des Modul-ROMs ist fehlgeschlagen (Modul %1, Fehler %2).</translation>
    </message>
    <message>
        <location filename="../../engine/cmoduleromtransfer.cpp" line="41"/>
        <source>Writing the module ROM failed (module %1, error %2).</source>
        <translation>Das Schreiben des Modul-ROMs ist fehlgeschlagen (Modul %1, Fehler %2).</translation>
    </message>
</context>
<context>
    <name>DeveloperMenu</name>
    <message>
        <location filename="../../pages/developermenu.cpp" line="60"/>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <location filename="../../pages/developermenu.cpp" line="60"/>
        <source>Please stop the current measurement!</source>
        <translation>Bitte die laufende Messung beenden!</translation>
    </message>
    <message>
        <location filename="../../pages/developermenu.cpp" line="64"/>
        <location filename="../../pages/developermenu.cpp" line="85"/>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <location filename="../../pages/developermenu.cpp" line="64"/>
        <source>No device available</source>
        <translation>Kein Gerät verfügbar</translation>
    </message>
    <message>
        <location filename="../../pages/developermenu.cpp" line="86"/>
        <source>This function can only be used when connected with USB</source>
        <translation>Diese Funktion ist nur bei einer USB-Verbindung verfügbar</translation>
    </message>
    <message>
        <location filename="../../pages/developermenu.cpp" line="97"/>
        <location filename="../../pages/developermenu.cpp" line="113"/>
        <source>Send</source>
        <translation>Senden</translation>
    </message>
    <message>
        <location filename="../../pages/developermenu.cpp" line="97"/>
        <source>Received</source>
        <translation>Empfangen</translation>
    </message>
    <message>
        <location filename="../../pages/developermenu.cpp" line="98"/>
        <source>Raw</source>
        <translation>Roh</translation>
    </message>
    <message>
        <location filename="../../pages/developermenu.cpp" line="109"/>
        <source>Developer menu</source>
        <translation>Entwicklermenü</translation>
    </message>
    <message>
        <location filename="../../pages/developermenu.cpp" line="110"/>
        <source>Console</source>
        <translation>Konsole</translation>
    </message>
    <message>
        <location filename="../../pages/developermenu.cpp" line="111"/>
        <source>Put the device into bootloader mode</source>
        <translation>Gerät in den Bootloader-Modus versetzen</translation>
    </message>
    <message>
        <location filename="../../pages/developermenu.cpp" line="112"/>
        <source>Go</source>
        <translation>Los</translation>
    </message>
</context>
<context>
    <name>IniFileStatus</name>
    <message>
        <location filename="../../settings/inifilestatus.cpp" line="47"/>
        <location filename="../../settings/inifilestatus.cpp" line="98"/>
        <source>a folder stands in its place</source>
        <translation>an ihrer Stelle steht ein Ordner</translation>
    </message>
    <message>
        <location filename="../../settings/inifilestatus.cpp" line="49"/>
        <location filename="../../settings/inifilestatus.cpp" line="100"/>
        <source>it is not a regular file</source>
        <translation>sie ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <location filename="../../settings/inifilestatus.cpp" line="67"/>
        <source>it is not a settings file</source>
        <translation>sie ist keine Einstellungsdatei</translation>
    </message>
    <message>
        <location filename="../../settings/inifilestatus.cpp" line="71"/>
        <source>it cannot be read</source>
        <translation>sie kann nicht gelesen werden</translation>
    </message>
    <message>
        <location filename="../../settings/inifilestatus.cpp" line="103"/>
        <source>its folder %1 does not exist</source>
        <translation>ihr Ordner %1 existiert nicht</translation>
    </message>
    <message>
        <location filename="../../settings/inifilestatus.cpp" line="111"/>
        <source>the system refused the write</source>
        <translation>das System hat das Schreiben abgelehnt</translation>
    </message>
</context>
<context>
    <name>MAboutGui</name>
    <message>
        <location filename="../../window/maboutgui.cpp" line="188"/>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <location filename="../../window/maboutgui.cpp" line="192"/>
        <source>Visit the web site of %1: %2</source>
        <translation>Besuchen Sie die Webseite von %1: %2</translation>
    </message>
</context>
<context>
    <name>MAdminHandle</name>
    <message>
        <location filename="../../window/madminhandle.cpp" line="43"/>
        <source>Insert password</source>
        <translation>Passwort eingeben</translation>
    </message>
    <message>
        <location filename="../../window/madminhandle.cpp" line="43"/>
        <source>Please insert the password:</source>
        <translation>Bitte geben Sie das Passwort ein:</translation>
    </message>
</context>
<context>
    <name>MAlarmGui</name>
    <message>
        <location filename="../../pages/malarmgui.cpp" line="77"/>
        <source>Alarm Settings</source>
        <translation>Alarmeinstellungen</translation>
    </message>
</context>
<context>
    <name>MAlarmSoundControls</name>
    <message>
        <location filename="../../pages/malarmsoundcontrols.cpp" line="67"/>
        <source>Standard Beep</source>
        <translation>Standardton</translation>
    </message>
    <message>
        <location filename="../../pages/malarmsoundcontrols.cpp" line="68"/>
        <source>Search sound</source>
        <translation>Ton suchen</translation>
    </message>
    <message>
        <location filename="../../pages/malarmsoundcontrols.cpp" line="69"/>
        <source>Soundfile</source>
        <translation>Tondatei</translation>
    </message>
    <message>
        <location filename="../../pages/malarmsoundcontrols.cpp" line="70"/>
        <source>Interval</source>
        <translation>Intervall</translation>
    </message>
    <message>
        <location filename="../../pages/malarmsoundcontrols.cpp" line="71"/>
        <source> ms</source>
        <translation> ms</translation>
    </message>
</context>
<context>
    <name>MAverageSpinBox</name>
    <message>
        <location filename="../../shell/maveragespinbox.cpp" line="36"/>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <location filename="../../shell/maveragespinbox.cpp" line="36"/>
        <source>values</source>
        <translation>Werte</translation>
    </message>
</context>
<context>
    <name>MChannelWidget</name>
    <message>
        <location filename="../../views/mchannelwidget.cpp" line="177"/>
        <source>Show/Hide graph in plotter
Right-click to assign a color</source>
        <translation>Graph im Plotter zeigen/verbergen
Rechtsklick, um eine Farbe zuzuweisen</translation>
    </message>
    <message>
        <location filename="../../views/mchannelwidget.cpp" line="178"/>
        <source>Offset of the channel</source>
        <translation>Offset des Kanals</translation>
    </message>
    <message>
        <location filename="../../views/mchannelwidget.cpp" line="179"/>
        <source>Peak to peak calculation of the channel in the current visual range</source>
        <translation>Spitze-Spitze-Wert des Kanals im sichtbaren Bereich</translation>
    </message>
    <message>
        <location filename="../../views/mchannelwidget.cpp" line="363"/>
        <source>Channels</source>
        <translation>Kanäle</translation>
    </message>
    <message>
        <location filename="../../views/mchannelwidget.cpp" line="364"/>
        <source>Visibility</source>
        <translation>Sichtbarkeit</translation>
    </message>
    <message>
        <location filename="../../views/mchannelwidget.cpp" line="365"/>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <location filename="../../views/mchannelwidget.cpp" line="366"/>
        <source>Offset</source>
        <translation>Offset</translation>
    </message>
    <message>
        <location filename="../../views/mchannelwidget.cpp" line="367"/>
        <source>Peak-Peak</source>
        <translation>Sp.-Sp.</translation>
    </message>
    <message>
        <location filename="../../views/mchannelwidget.cpp" line="375"/>
        <source>BTotal</source>
        <translation>BTotal</translation>
    </message>
    <message>
        <location filename="../../views/mchannelwidget.cpp" line="375"/>
        <source>Activate/ Deactivate every BTotal channel</source>
        <translation>Alle BTotal-Kanäle ein-/ausschalten</translation>
    </message>
    <message>
        <location filename="../../views/mchannelwidget.cpp" line="376"/>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <location filename="../../views/mchannelwidget.cpp" line="376"/>
        <source>Activate/ Deactivate every channel</source>
        <translation>Alle Kanäle ein-/ausschalten</translation>
    </message>
    <message>
        <location filename="../../views/mchannelwidget.cpp" line="377"/>
        <source> X </source>
        <translation> X </translation>
    </message>
    <message>
        <location filename="../../views/mchannelwidget.cpp" line="377"/>
        <source>Activate/ Deactivate every x channel</source>
        <translation>Alle x-Kanäle ein-/ausschalten</translation>
    </message>
    <message>
        <location filename="../../views/mchannelwidget.cpp" line="378"/>
        <source> Y </source>
        <translation> Y </translation>
    </message>
    <message>
        <location filename="../../views/mchannelwidget.cpp" line="378"/>
        <source>Activate/ Deactivate every y channel</source>
        <translation>Alle y-Kanäle ein-/ausschalten</translation>
    </message>
    <message>
        <location filename="../../views/mchannelwidget.cpp" line="379"/>
        <source> Z </source>
        <translation> Z </translation>
    </message>
    <message>
        <location filename="../../views/mchannelwidget.cpp" line="379"/>
        <source>Activate/ Deactivate every z channel</source>
        <translation>Alle z-Kanäle ein-/ausschalten</translation>
    </message>
</context>
<context>
    <name>MConsoleGui</name>
    <message>
        <location filename="../../pages/mconsolegui.cpp" line="55"/>
        <source>Console</source>
        <translation>Konsole</translation>
    </message>
    <message>
        <location filename="../../pages/mconsolegui.cpp" line="56"/>
        <source>Input:</source>
        <translation>Eingabe:</translation>
    </message>
    <message>
        <location filename="../../pages/mconsolegui.cpp" line="57"/>
        <source>Output:</source>
        <translation>Ausgabe:</translation>
    </message>
    <message>
        <location filename="../../pages/mconsolegui.cpp" line="58"/>
        <source>Send</source>
        <translation>Senden</translation>
    </message>
    <message>
        <location filename="../../pages/mconsolegui.cpp" line="59"/>
        <source>Send the currently entered text to the device</source>
        <translation>Den eingegebenen Text an das Gerät senden</translation>
    </message>
</context>
<context>
    <name>MDataSettingsGui</name>
    <message>
        <location filename="../../pages/mdatasettingsgui.cpp" line="100"/>
        <source>Data Settings</source>
        <translation>Dateneinstellungen</translation>
    </message>
    <message>
        <location filename="../../pages/mdatasettingsgui.cpp" line="101"/>
        <source>Data rate</source>
        <translation>Datenrate</translation>
    </message>
    <message>
        <location filename="../../pages/mdatasettingsgui.cpp" line="102"/>
        <source>Measurement Range</source>
        <translation>Messbereich</translation>
    </message>
    <message>
        <location filename="../../pages/mdatasettingsgui.cpp" line="103"/>
        <source> ms</source>
        <translation> ms</translation>
    </message>
</context>
<context>
    <name>MFirmwareDialog</name>
    <message>
        <location filename="../../pages/mfirmwaredialog.cpp" line="46"/>
        <source>Upgrade the firmware</source>
        <translation>Firmware aktualisieren</translation>
    </message>
    <message>
        <location filename="../../pages/mfirmwaredialog.cpp" line="48"/>
        <source>Don&apos;t disconnect the device while upgrading.
This process can take up to 8 minutes.</source>
        <translation>Trennen Sie das Gerät während der Aktualisierung nicht.
Der Vorgang kann bis zu 8 Minuten dauern.</translation>
    </message>
    <message>
        <location filename="../../pages/mfirmwaredialog.cpp" line="49"/>
        <source>Continue</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <location filename="../../pages/mfirmwaredialog.cpp" line="50"/>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <location filename="../../pages/mfirmwaredialog.cpp" line="98"/>
        <source>Failed.</source>
        <translation>Fehlgeschlagen.</translation>
    </message>
</context>
<context>
    <name>MGraphics</name>
    <message>
        <location filename="../../views/mgraphics.cpp" line="169"/>
        <source>Magnetic field orientation</source>
        <translation>Ausrichtung des Magnetfelds</translation>
    </message>
</context>
<context>
    <name>MLanguageGui</name>
    <message>
        <location filename="../../shell/mlanguagegui.cpp" line="47"/>
        <source>Change language</source>
        <translation>Sprache wechseln</translation>
    </message>
    <message>
        <location filename="../../shell/mlanguagegui.cpp" line="48"/>
        <source>Please choose a language</source>
        <translation>Bitte wählen Sie eine Sprache</translation>
    </message>
    <message>
        <location filename="../../shell/mlanguagegui.cpp" line="52"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../../shell/mlanguagegui.cpp" line="53"/>
        <source>Apply the selected language</source>
        <translation>Die gewählte Sprache übernehmen</translation>
    </message>
    <message>
        <location filename="../../shell/mlanguagegui.cpp" line="55"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <location filename="../../shell/mlanguagegui.cpp" line="56"/>
        <source>Close the dialog without changing the language</source>
        <translation>Den Dialog schließen, ohne die Sprache zu ändern</translation>
    </message>
</context>
<context>
    <name>MLanguageHandler</name>
    <message>
        <location filename="../../shell/mlanguagehandler.cpp" line="84"/>
        <location filename="../../shell/mlanguagehandler.cpp" line="92"/>
        <source>No language folder</source>
        <translation>Kein Sprachordner</translation>
    </message>
    <message>
        <location filename="../../shell/mlanguagehandler.cpp" line="84"/>
        <location filename="../../shell/mlanguagehandler.cpp" line="92"/>
        <source>The application couldn&apos;t find the language folder!</source>
        <translation>Das Programm konnte den Sprachordner nicht finden!</translation>
    </message>
    <message>
        <location filename="../../shell/mlanguagehandler.cpp" line="162"/>
        <source>Load language</source>
        <translation>Sprache laden</translation>
    </message>
    <message>
        <location filename="../../shell/mlanguagehandler.cpp" line="162"/>
        <source>The application couldn&apos;t load the new language file!</source>
        <translation>Das Programm konnte die neue Sprachdatei nicht laden!</translation>
    </message>
    <message>
        <location filename="../../shell/mlanguagehandler.cpp" line="168"/>
        <source>Install language</source>
        <translation>Sprache einrichten</translation>
    </message>
    <message>
        <location filename="../../shell/mlanguagehandler.cpp" line="168"/>
        <source>The application couldn&apos;t set the new language!</source>
        <translation>Das Programm konnte die neue Sprache nicht einstellen!</translation>
    </message>
</context>
<context>
    <name>MNumericGui</name>
    <message>
        <location filename="../../views/mnumericgui.cpp" line="397"/>
        <source>The alarm sound cannot be played: there is no audio output.</source>
        <translation>Der Alarmton kann nicht abgespielt werden: Es gibt keine Audioausgabe.</translation>
    </message>
    <message>
        <location filename="../../views/mnumericgui.cpp" line="426"/>
        <source>The alarm sound %1 cannot be played.</source>
        <translation>Der Alarmton %1 kann nicht abgespielt werden.</translation>
    </message>
    <message>
        <location filename="../../views/mnumericgui.cpp" line="657"/>
        <location filename="../../views/mnumericgui.cpp" line="674"/>
        <source>Channel &apos;%1&apos;</source>
        <translation>Kanal &apos;%1&apos;</translation>
    </message>
    <message>
        <location filename="../../views/mnumericgui.cpp" line="682"/>
        <source>Offset</source>
        <translation>Offset</translation>
    </message>
    <message>
        <location filename="../../views/mnumericgui.cpp" line="683"/>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <location filename="../../views/mnumericgui.cpp" line="684"/>
        <source>Channel</source>
        <translation>Kanal</translation>
    </message>
    <message>
        <location filename="../../views/mnumericgui.cpp" line="685"/>
        <source>Average</source>
        <translation>Mittelung</translation>
    </message>
    <message>
        <location filename="../../views/mnumericgui.cpp" line="686"/>
        <source>Amount</source>
        <translation>Anzahl</translation>
    </message>
    <message>
        <location filename="../../views/mnumericgui.cpp" line="687"/>
        <source>Set the amount of values that gets averaged</source>
        <translation>Anzahl der Werte, die gemittelt werden</translation>
    </message>
    <message>
        <location filename="../../views/mnumericgui.cpp" line="690"/>
        <source>Show the highest value</source>
        <translation>Den höchsten Wert anzeigen</translation>
    </message>
    <message>
        <location filename="../../views/mnumericgui.cpp" line="691"/>
        <source>Show the lowest value</source>
        <translation>Den niedrigsten Wert anzeigen</translation>
    </message>
    <message>
        <location filename="../../views/mnumericgui.cpp" line="692"/>
        <source>Set the alarm active</source>
        <translation>Den Alarm aktivieren</translation>
    </message>
    <message>
        <location filename="../../views/mnumericgui.cpp" line="693"/>
        <source>Set the value at which the alarm gets triggerd</source>
        <translation>Den Wert einstellen, bei dem der Alarm auslöst</translation>
    </message>
    <message>
        <location filename="../../views/mnumericgui.cpp" line="696"/>
        <source>Hold Max/Min</source>
        <translation>Max/Min halten</translation>
    </message>
    <message>
        <location filename="../../views/mnumericgui.cpp" line="697"/>
        <source>Alarm</source>
        <translation>Alarm</translation>
    </message>
    <message>
        <location filename="../../views/mnumericgui.cpp" line="698"/>
        <source>Hold Max</source>
        <translation>Max halten</translation>
    </message>
    <message>
        <location filename="../../views/mnumericgui.cpp" line="699"/>
        <source>Hold Min</source>
        <translation>Min halten</translation>
    </message>
    <message>
        <location filename="../../views/mnumericgui.cpp" line="700"/>
        <location filename="../../views/mnumericgui.cpp" line="707"/>
        <source>Max</source>
        <translation>Max</translation>
    </message>
    <message>
        <location filename="../../views/mnumericgui.cpp" line="701"/>
        <location filename="../../views/mnumericgui.cpp" line="708"/>
        <source>Min</source>
        <translation>Min</translation>
    </message>
    <message>
        <location filename="../../views/mnumericgui.cpp" line="704"/>
        <source>Alarm Max</source>
        <translation>Alarm Max</translation>
    </message>
    <message>
        <location filename="../../views/mnumericgui.cpp" line="705"/>
        <source>Alarm Min</source>
        <translation>Alarm Min</translation>
    </message>
    <message>
        <location filename="../../views/mnumericgui.cpp" line="714"/>
        <source>Arithmetic Mean</source>
        <translation>Arithmetisches Mittel</translation>
    </message>
    <message>
        <location filename="../../views/mnumericgui.cpp" line="715"/>
        <source>Root Mean Square</source>
        <translation>Quadratisches Mittel</translation>
    </message>
    <message>
        <location filename="../../views/mnumericgui.cpp" line="722"/>
        <source>Sensor</source>
        <translation>Sensor</translation>
    </message>
    <message>
        <location filename="../../views/mnumericgui.cpp" line="724"/>
        <source>Choose a channel</source>
        <translation>Einen Kanal wählen</translation>
    </message>
</context>
<context>
    <name>MPlotQuickLaunch</name>
    <message>
        <location filename="../../views/mplotquicklaunch.cpp" line="44"/>
        <source>Quick</source>
        <translation>Schnell</translation>
    </message>
    <message>
        <location filename="../../views/mplotquicklaunch.cpp" line="45"/>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <location filename="../../views/mplotquicklaunch.cpp" line="46"/>
        <source>Switch between fixed x axis and autorange as specified in the settings</source>
        <translation>Zwischen fester x-Achse und automatischem Bereich laut Einstellungen umschalten</translation>
    </message>
    <message>
        <location filename="../../views/mplotquicklaunch.cpp" line="47"/>
        <source>Y</source>
        <translation>Y</translation>
    </message>
    <message>
        <location filename="../../views/mplotquicklaunch.cpp" line="48"/>
        <source>Switch between fixed y axis and autorange</source>
        <translation>Zwischen fester y-Achse und automatischem Bereich umschalten</translation>
    </message>
    <message>
        <location filename="../../views/mplotquicklaunch.cpp" line="49"/>
        <source>Reset the view to fit all data</source>
        <translation>Ansicht auf alle Daten anpassen</translation>
    </message>
    <message>
        <location filename="../../views/mplotquicklaunch.cpp" line="50"/>
        <source>Averaging</source>
        <translation>Mittelung</translation>
    </message>
    <message>
        <location filename="../../views/mplotquicklaunch.cpp" line="51"/>
        <source>Set the amount of values that get averaged on the plot</source>
        <translation>Anzahl der Werte, die im Diagramm gemittelt werden</translation>
    </message>
    <message>
        <location filename="../../views/mplotquicklaunch.cpp" line="52"/>
        <source>value(s)</source>
        <translation>Wert(e)</translation>
    </message>
</context>
<context>
    <name>MPlotSettingsGui</name>
    <message>
        <location filename="../../pages/mplotsettingsgui.cpp" line="122"/>
        <source>Plot Settings</source>
        <translation>Diagrammeinstellungen</translation>
    </message>
    <message>
        <location filename="../../pages/mplotsettingsgui.cpp" line="123"/>
        <source>Replot Interval:</source>
        <translation>Aktualisierungsintervall:</translation>
    </message>
    <message>
        <location filename="../../pages/mplotsettingsgui.cpp" line="124"/>
        <source>y-axis ticksteps:</source>
        <translation>Teilung der y-Achse:</translation>
    </message>
    <message>
        <location filename="../../pages/mplotsettingsgui.cpp" line="125"/>
        <source>x-axis range:</source>
        <translation>Bereich der x-Achse:</translation>
    </message>
    <message>
        <location filename="../../pages/mplotsettingsgui.cpp" line="126"/>
        <source>x-axis ticksteps:</source>
        <translation>Teilung der x-Achse:</translation>
    </message>
    <message>
        <location filename="../../pages/mplotsettingsgui.cpp" line="127"/>
        <source>x-axis subticksteps:</source>
        <translation>Zwischenteilung der x-Achse:</translation>
    </message>
    <message>
        <location filename="../../pages/mplotsettingsgui.cpp" line="128"/>
        <source>y-axis subticksteps:</source>
        <translation>Zwischenteilung der y-Achse:</translation>
    </message>
    <message>
        <location filename="../../pages/mplotsettingsgui.cpp" line="129"/>
        <source> ms</source>
        <translation> ms</translation>
    </message>
    <message>
        <location filename="../../pages/mplotsettingsgui.cpp" line="130"/>
        <source> s</source>
        <translation> s</translation>
    </message>
    <message>
        <location filename="../../pages/mplotsettingsgui.cpp" line="131"/>
        <source>Edit the ticksteps of the y-axis</source>
        <translation>Teilung der y-Achse bearbeiten</translation>
    </message>
    <message>
        <location filename="../../pages/mplotsettingsgui.cpp" line="132"/>
        <source>Edit range of the x-Axis</source>
        <translation>Bereich der x-Achse bearbeiten</translation>
    </message>
    <message>
        <location filename="../../pages/mplotsettingsgui.cpp" line="133"/>
        <source>Edit the ticksteps of the x-axis</source>
        <translation>Teilung der x-Achse bearbeiten</translation>
    </message>
    <message>
        <location filename="../../pages/mplotsettingsgui.cpp" line="134"/>
        <source>Edit the subticksteps of the x-axis</source>
        <translation>Zwischenteilung der x-Achse bearbeiten</translation>
    </message>
    <message>
        <location filename="../../pages/mplotsettingsgui.cpp" line="135"/>
        <source>Edit the subticksteps of the y-axis</source>
        <translation>Zwischenteilung der y-Achse bearbeiten</translation>
    </message>
</context>
<context>
    <name>MProgressGui</name>
    <message>
        <location filename="../../shell/mprogressgui.cpp" line="58"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>MResizePlotAxis</name>
    <message>
        <location filename="../../views/mresizeplotaxis.cpp" line="28"/>
        <source>Range</source>
        <translation>Bereich</translation>
    </message>
    <message>
        <location filename="../../views/mresizeplotaxis.cpp" line="49"/>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../../views/mresizeplotaxis.cpp" line="50"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <location filename="../../views/mresizeplotaxis.cpp" line="51"/>
        <source>Max range:</source>
        <translation>Maximum:</translation>
    </message>
    <message>
        <location filename="../../views/mresizeplotaxis.cpp" line="52"/>
        <source>Min range:</source>
        <translation>Minimum:</translation>
    </message>
</context>
<context>
    <name>MSaveDataGui</name>
    <message>
        <location filename="../../pages/msavedatagui.cpp" line="193"/>
        <source>Not allowed</source>
        <translation>Nicht erlaubt</translation>
    </message>
    <message>
        <location filename="../../pages/msavedatagui.cpp" line="228"/>
        <location filename="../../pages/msavedatagui.cpp" line="429"/>
        <source>Change Directory</source>
        <translation>Ordner wechseln</translation>
    </message>
    <message>
        <location filename="../../pages/msavedatagui.cpp" line="299"/>
        <source>Method</source>
        <translation>Methode</translation>
    </message>
    <message>
        <location filename="../../pages/msavedatagui.cpp" line="333"/>
        <location filename="../../pages/msavedatagui.cpp" line="359"/>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <location filename="../../pages/msavedatagui.cpp" line="334"/>
        <source>The folder %1 does not exist or cannot be written. Choose another one with &quot;%2&quot;. No recording was started.</source>
        <translation>Der Ordner %1 existiert nicht oder ist nicht beschreibbar. Wählen Sie mit „%2“ einen anderen. Es wurde keine Aufzeichnung gestartet.</translation>
    </message>
    <message>
        <location filename="../../pages/msavedatagui.cpp" line="360"/>
        <source>The settings could not be written to %1: %2.</source>
        <translation>Die Einstellungen konnten nicht in %1 geschrieben werden: %2.</translation>
    </message>
    <message>
        <location filename="../../pages/msavedatagui.cpp" line="422"/>
        <source>Save Measurement</source>
        <translation>Messung speichern</translation>
    </message>
    <message>
        <location filename="../../pages/msavedatagui.cpp" line="423"/>
        <source>File Configuration</source>
        <translation>Dateieinstellungen</translation>
    </message>
    <message>
        <location filename="../../pages/msavedatagui.cpp" line="424"/>
        <source>Averaging</source>
        <translation>Mittelung</translation>
    </message>
    <message>
        <location filename="../../pages/msavedatagui.cpp" line="425"/>
        <source>File Prefix + Name + Type:</source>
        <translation>Dateipräfix + Name + Typ:</translation>
    </message>
    <message>
        <location filename="../../pages/msavedatagui.cpp" line="426"/>
        <source>File Counter:</source>
        <translation>Dateizähler:</translation>
    </message>
    <message>
        <location filename="../../pages/msavedatagui.cpp" line="427"/>
        <source>Directory Path:</source>
        <translation>Ordnerpfad:</translation>
    </message>
    <message>
        <location filename="../../pages/msavedatagui.cpp" line="428"/>
        <source>Complete Filepath + Name:</source>
        <translation>Vollständiger Dateipfad + Name:</translation>
    </message>
    <message>
        <location filename="../../pages/msavedatagui.cpp" line="430"/>
        <source>Start saving measurement</source>
        <translation>Messung aufzeichnen</translation>
    </message>
    <message>
        <location filename="../../pages/msavedatagui.cpp" line="431"/>
        <source>Save settings persistent</source>
        <translation>Einstellungen dauerhaft speichern</translation>
    </message>
    <message>
        <location filename="../../pages/msavedatagui.cpp" line="432"/>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <location filename="../../pages/msavedatagui.cpp" line="433"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <location filename="../../pages/msavedatagui.cpp" line="434"/>
        <source>No average</source>
        <translation>Keine Mittelung</translation>
    </message>
    <message>
        <location filename="../../pages/msavedatagui.cpp" line="435"/>
        <source>Average by time</source>
        <translation>Mittelung über Zeit</translation>
    </message>
    <message>
        <location filename="../../pages/msavedatagui.cpp" line="436"/>
        <source>Average by value</source>
        <translation>Mittelung über Anzahl</translation>
    </message>
    <message>
        <location filename="../../pages/msavedatagui.cpp" line="438"/>
        <source>Set the name of the file</source>
        <translation>Dateinamen festlegen</translation>
    </message>
    <message>
        <location filename="../../pages/msavedatagui.cpp" line="439"/>
        <source>Set the file counter</source>
        <translation>Dateizähler festlegen</translation>
    </message>
    <message>
        <location filename="../../pages/msavedatagui.cpp" line="440"/>
        <source>Set the file prefix</source>
        <translation>Dateipräfix festlegen</translation>
    </message>
    <message>
        <location filename="../../pages/msavedatagui.cpp" line="441"/>
        <source>Choose filetype</source>
        <translation>Dateityp wählen</translation>
    </message>
    <message>
        <location filename="../../pages/msavedatagui.cpp" line="442"/>
        <source>Start writing the file with these settings</source>
        <translation>Datei mit diesen Einstellungen schreiben</translation>
    </message>
    <message>
        <location filename="../../pages/msavedatagui.cpp" line="443"/>
        <source>Save settings for next startup</source>
        <translation>Einstellungen für den nächsten Start speichern</translation>
    </message>
    <message>
        <location filename="../../pages/msavedatagui.cpp" line="444"/>
        <source>Close this window</source>
        <translation>Dieses Fenster schließen</translation>
    </message>
    <message>
        <location filename="../../pages/msavedatagui.cpp" line="445"/>
        <source>Choose place to save file</source>
        <translation>Speicherort der Datei wählen</translation>
    </message>
    <message>
        <location filename="../../pages/msavedatagui.cpp" line="446"/>
        <source>Restore default settings</source>
        <translation>Standardeinstellungen wiederherstellen</translation>
    </message>
    <message>
        <location filename="../../pages/msavedatagui.cpp" line="447"/>
        <source>Don&apos;t use averaging</source>
        <translation>Keine Mittelung verwenden</translation>
    </message>
    <message>
        <location filename="../../pages/msavedatagui.cpp" line="448"/>
        <source>Use the set time for averaging</source>
        <translation>Die eingestellte Zeit zur Mittelung verwenden</translation>
    </message>
    <message>
        <location filename="../../pages/msavedatagui.cpp" line="450"/>
        <source>Use the set value for averaging</source>
        <translation>Die eingestellte Anzahl zur Mittelung verwenden</translation>
    </message>
    <message>
        <location filename="../../pages/msavedatagui.cpp" line="451"/>
        <source> in hours</source>
        <translation> in Stunden</translation>
    </message>
    <message>
        <location filename="../../pages/msavedatagui.cpp" line="452"/>
        <source> in minutes</source>
        <translation> in Minuten</translation>
    </message>
    <message>
        <location filename="../../pages/msavedatagui.cpp" line="453"/>
        <source> in seconds</source>
        <translation> in Sekunden</translation>
    </message>
    <message>
        <location filename="../../pages/msavedatagui.cpp" line="454"/>
        <source> in milliseconds</source>
        <translation> in Millisekunden</translation>
    </message>
    <message>
        <location filename="../../pages/msavedatagui.cpp" line="456"/>
        <source>h</source>
        <translation>h</translation>
    </message>
    <message>
        <location filename="../../pages/msavedatagui.cpp" line="457"/>
        <source>m</source>
        <translation>m</translation>
    </message>
    <message>
        <location filename="../../pages/msavedatagui.cpp" line="458"/>
        <source>s</source>
        <translation>s</translation>
    </message>
    <message>
        <location filename="../../pages/msavedatagui.cpp" line="459"/>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <location filename="../../pages/msavedatagui.cpp" line="463"/>
        <source>Date+Time</source>
        <translation>Datum+Uhrzeit</translation>
    </message>
    <message>
        <location filename="../../pages/msavedatagui.cpp" line="463"/>
        <source>Counter</source>
        <translation>Zähler</translation>
    </message>
</context>
<context>
    <name>MSavePlotGui</name>
    <message>
        <location filename="../../views/msaveplotgui.cpp" line="134"/>
        <source>Save path</source>
        <translation>Speicherort</translation>
    </message>
    <message>
        <location filename="../../views/msaveplotgui.cpp" line="135"/>
        <source>Images %1</source>
        <translation>Bilder %1</translation>
    </message>
    <message>
        <location filename="../../views/msaveplotgui.cpp" line="156"/>
        <location filename="../../views/msaveplotgui.cpp" line="174"/>
        <source>Couldn&apos;t save</source>
        <translation>Speichern nicht möglich</translation>
    </message>
    <message>
        <location filename="../../views/msaveplotgui.cpp" line="156"/>
        <source>You haven&apos;t chosen a file path!</source>
        <translation>Es wurde kein Dateipfad gewählt!</translation>
    </message>
    <message>
        <location filename="../../views/msaveplotgui.cpp" line="160"/>
        <source>File exists</source>
        <translation>Datei vorhanden</translation>
    </message>
    <message>
        <location filename="../../views/msaveplotgui.cpp" line="161"/>
        <source>Currently there is still a file with this name!

Do you want to override it?</source>
        <translation>Es gibt bereits eine Datei mit diesem Namen!

Soll sie überschrieben werden?</translation>
    </message>
    <message>
        <location filename="../../views/msaveplotgui.cpp" line="174"/>
        <source>The plot image couldn&apos;t be saved!</source>
        <translation>Das Diagrammbild konnte nicht gespeichert werden!</translation>
    </message>
    <message>
        <location filename="../../views/msaveplotgui.cpp" line="211"/>
        <source>Save Plot</source>
        <translation>Diagramm speichern</translation>
    </message>
    <message>
        <location filename="../../views/msaveplotgui.cpp" line="212"/>
        <source>Select path..</source>
        <translation>Pfad wählen..</translation>
    </message>
    <message>
        <location filename="../../views/msaveplotgui.cpp" line="213"/>
        <source>Open a filedialog to select a path</source>
        <translation>Einen Dateidialog zur Pfadwahl öffnen</translation>
    </message>
    <message>
        <location filename="../../views/msaveplotgui.cpp" line="214"/>
        <source>Plot Type</source>
        <translation>Diagrammart</translation>
    </message>
    <message>
        <location filename="../../views/msaveplotgui.cpp" line="215"/>
        <source>Select a plot type</source>
        <translation>Eine Diagrammart wählen</translation>
    </message>
    <message>
        <location filename="../../views/msaveplotgui.cpp" line="216"/>
        <source>Original size?</source>
        <translation>Originalgröße?</translation>
    </message>
    <message>
        <location filename="../../views/msaveplotgui.cpp" line="217"/>
        <source>Save the plot in the original size</source>
        <translation>Das Diagramm in Originalgröße speichern</translation>
    </message>
    <message>
        <location filename="../../views/msaveplotgui.cpp" line="218"/>
        <source>Width</source>
        <translation>Breite</translation>
    </message>
    <message>
        <location filename="../../views/msaveplotgui.cpp" line="219"/>
        <source>Set width of the plot image</source>
        <translation>Breite des Diagrammbilds</translation>
    </message>
    <message>
        <location filename="../../views/msaveplotgui.cpp" line="220"/>
        <source>Height</source>
        <translation>Höhe</translation>
    </message>
    <message>
        <location filename="../../views/msaveplotgui.cpp" line="221"/>
        <source>Set height of the plot image</source>
        <translation>Höhe des Diagrammbilds</translation>
    </message>
    <message>
        <location filename="../../views/msaveplotgui.cpp" line="222"/>
        <source>Open image?</source>
        <translation>Bild öffnen?</translation>
    </message>
    <message>
        <location filename="../../views/msaveplotgui.cpp" line="223"/>
        <source>Open the plot after saving</source>
        <translation>Das Diagramm nach dem Speichern öffnen</translation>
    </message>
    <message>
        <location filename="../../views/msaveplotgui.cpp" line="224"/>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <location filename="../../views/msaveplotgui.cpp" line="225"/>
        <source>Save the plot with the specified settings</source>
        <translation>Das Diagramm mit diesen Einstellungen speichern</translation>
    </message>
    <message>
        <location filename="../../views/msaveplotgui.cpp" line="226"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <location filename="../../views/msaveplotgui.cpp" line="227"/>
        <source>Close this window</source>
        <translation>Dieses Fenster schließen</translation>
    </message>
</context>
<context>
    <name>MSensorsGui</name>
    <message>
        <location filename="../../pages/msensorsgui.cpp" line="184"/>
        <source>Sensors</source>
        <translation>Sensoren</translation>
    </message>
    <message>
        <location filename="../../pages/msensorsgui.cpp" line="185"/>
        <source>pos x [m]</source>
        <translation>pos x [m]</translation>
    </message>
    <message>
        <location filename="../../pages/msensorsgui.cpp" line="185"/>
        <source>pos y [m]</source>
        <translation>pos y [m]</translation>
    </message>
    <message>
        <location filename="../../pages/msensorsgui.cpp" line="185"/>
        <source>pos z [m]</source>
        <translation>pos z [m]</translation>
    </message>
    <message>
        <location filename="../../pages/msensorsgui.cpp" line="186"/>
        <source>dir x</source>
        <translation>dir x</translation>
    </message>
    <message>
        <location filename="../../pages/msensorsgui.cpp" line="186"/>
        <source>dir y</source>
        <translation>dir y</translation>
    </message>
    <message>
        <location filename="../../pages/msensorsgui.cpp" line="186"/>
        <source>dir z</source>
        <translation>dir z</translation>
    </message>
    <message>
        <location filename="../../pages/msensorsgui.cpp" line="187"/>
        <source>busadresse</source>
        <translation>busadresse</translation>
    </message>
    <message>
        <location filename="../../pages/msensorsgui.cpp" line="187"/>
        <source>snr</source>
        <translation>snr</translation>
    </message>
    <message>
        <location filename="../../pages/msensorsgui.cpp" line="187"/>
        <source>anz sens</source>
        <translation>anz sens</translation>
    </message>
    <message>
        <location filename="../../pages/msensorsgui.cpp" line="187"/>
        <source>anz temp</source>
        <translation>anz temp</translation>
    </message>
    <message>
        <location filename="../../pages/msensorsgui.cpp" line="187"/>
        <source>kaltemp</source>
        <translation>kaltemp</translation>
    </message>
    <message>
        <location filename="../../pages/msensorsgui.cpp" line="188"/>
        <source>kalib dat</source>
        <translation>kalib dat</translation>
    </message>
    <message>
        <location filename="../../pages/msensorsgui.cpp" line="188"/>
        <source>kalib pers</source>
        <translation>kalib pers</translation>
    </message>
    <message>
        <location filename="../../pages/msensorsgui.cpp" line="188"/>
        <source>kalib verf</source>
        <translation>kalib verf</translation>
    </message>
    <message>
        <location filename="../../pages/msensorsgui.cpp" line="194"/>
        <source>empf</source>
        <translation>empf</translation>
    </message>
    <message>
        <location filename="../../pages/msensorsgui.cpp" line="194"/>
        <source>tempempf</source>
        <translation>tempempf</translation>
    </message>
    <message>
        <location filename="../../pages/msensorsgui.cpp" line="194"/>
        <source>Nullp</source>
        <translation>Nullp</translation>
    </message>
    <message>
        <location filename="../../pages/msensorsgui.cpp" line="197"/>
        <source>Load</source>
        <translation>Laden</translation>
    </message>
    <message>
        <location filename="../../pages/msensorsgui.cpp" line="198"/>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <location filename="../../pages/msensorsgui.cpp" line="199"/>
        <source>Read</source>
        <translation>Lesen</translation>
    </message>
    <message>
        <location filename="../../pages/msensorsgui.cpp" line="200"/>
        <source>Write</source>
        <translation>Schreiben</translation>
    </message>
</context>
<context>
    <name>MServiceGroup</name>
    <message>
        <location filename="../../pages/mservicegroup.cpp" line="28"/>
        <source>Select firmware</source>
        <translation>Firmware auswählen</translation>
    </message>
    <message>
        <location filename="../../pages/mservicegroup.cpp" line="95"/>
        <source>Service</source>
        <translation>Service</translation>
    </message>
    <message>
        <location filename="../../pages/mservicegroup.cpp" line="96"/>
        <source>Upgrade the firmware</source>
        <translation>Firmware aktualisieren</translation>
    </message>
    <message>
        <location filename="../../pages/mservicegroup.cpp" line="106"/>
        <source>VaVa-Dididi (v. </source>
        <translation>VaVa-Dididi (v. </translation>
    </message>
    <message>
        <location filename="../../pages/mservicegroup.cpp" line="244"/>
        <source>Not connected</source>
        <translation>Nicht verbunden</translation>
    </message>
    <message>
        <location filename="../../pages/mservicegroup.cpp" line="245"/>
        <source>The VaVa-Dididi is not connected. 
Try again.</source>
        <translation>Das VaVa-Dididi ist nicht verbunden. 
Versuchen Sie es erneut.</translation>
    </message>
    <message>
        <location filename="../../pages/mservicegroup.cpp" line="258"/>
        <source>Error parsing file</source>
        <translation>Fehler beim Lesen der Datei</translation>
    </message>
    <message>
        <location filename="../../pages/mservicegroup.cpp" line="259"/>
        <source>The given file failed to parse.</source>
        <translation>Die gewählte Datei konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <location filename="../../pages/mservicegroup.cpp" line="280"/>
        <source>Invalid</source>
        <translation>Ungültig</translation>
    </message>
    <message>
        <location filename="../../pages/mservicegroup.cpp" line="280"/>
        <source>Invalid file.</source>
        <translation>Ungültige Datei.</translation>
    </message>
    <message>
        <location filename="../../pages/mservicegroup.cpp" line="293"/>
        <source>The flashing tool &quot;%1&quot; was not found: install it, or set its path as &quot;%2&quot; in the group &quot;Firmware&quot; of &quot;ConfigFile.ini&quot;.</source>
        <translation>Das Flash-Werkzeug &quot;%1&quot; wurde nicht gefunden: Installieren Sie es oder tragen Sie seinen Pfad als &quot;%2&quot; in der Gruppe &quot;Firmware&quot; von &quot;ConfigFile.ini&quot; ein.</translation>
    </message>
    <message>
        <location filename="../../pages/mservicegroup.cpp" line="308"/>
        <source>Upgrade stopped</source>
        <translation>Aktualisierung abgebrochen</translation>
    </message>
    <message>
        <location filename="../../pages/mservicegroup.cpp" line="309"/>
        <source>The upgrade was stopped before it finished: the VaVa-Dididi is not completely upgraded. Run the upgrade again.</source>
        <translation>Die Aktualisierung wurde vor ihrem Ende abgebrochen: Das VaVa-Dididi ist nicht vollständig aktualisiert. Starten Sie die Aktualisierung erneut.</translation>
    </message>
    <message>
        <location filename="../../pages/mservicegroup.cpp" line="315"/>
        <source>Done.</source>
        <translation>Fertig.</translation>
    </message>
    <message>
        <location filename="../../pages/mservicegroup.cpp" line="317"/>
        <source>Unplug VaVa-Dididi</source>
        <translation>VaVa-Dididi abstecken</translation>
    </message>
    <message>
        <location filename="../../pages/mservicegroup.cpp" line="318"/>
        <source>Please unplug the VaVa-Dididi now!</source>
        <translation>Bitte stecken Sie das VaVa-Dididi jetzt ab!</translation>
    </message>
</context>
<context>
    <name>MSettingsGui</name>
    <message>
        <location filename="../../pages/msettingsgui.cpp" line="316"/>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <location filename="../../pages/msettingsgui.cpp" line="317"/>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <location filename="../../pages/msettingsgui.cpp" line="319"/>
        <source>Data</source>
        <translation>Daten</translation>
    </message>
    <message>
        <location filename="../../pages/msettingsgui.cpp" line="320"/>
        <source>Data Rate</source>
        <translation>Datenrate</translation>
    </message>
    <message>
        <location filename="../../pages/msettingsgui.cpp" line="322"/>
        <source>Set the rate at which the sensor collects data</source>
        <translation>Rate der Datenerfassung des Sensors festlegen</translation>
    </message>
    <message>
        <location filename="../../pages/msettingsgui.cpp" line="323"/>
        <source>Measurement Range</source>
        <translation>Messbereich</translation>
    </message>
    <message>
        <location filename="../../pages/msettingsgui.cpp" line="324"/>
        <source>Set the measurement range</source>
        <translation>Messbereich festlegen</translation>
    </message>
    <message>
        <location filename="../../pages/msettingsgui.cpp" line="325"/>
        <source>Unit</source>
        <translation>Einheit</translation>
    </message>
    <message>
        <location filename="../../pages/msettingsgui.cpp" line="327"/>
        <source>Plot</source>
        <translation>Diagramm</translation>
    </message>
    <message>
        <location filename="../../pages/msettingsgui.cpp" line="328"/>
        <source>Replot Interval</source>
        <translation>Aktualisierungsintervall</translation>
    </message>
    <message>
        <location filename="../../pages/msettingsgui.cpp" line="330"/>
        <source>Set the rate at which the plot updates</source>
        <translation>Rate der Diagrammaktualisierung festlegen</translation>
    </message>
    <message>
        <location filename="../../pages/msettingsgui.cpp" line="331"/>
        <source>x-Axis Range</source>
        <translation>Bereich der x-Achse</translation>
    </message>
    <message>
        <location filename="../../pages/msettingsgui.cpp" line="332"/>
        <source>s</source>
        <translation>s</translation>
    </message>
    <message>
        <location filename="../../pages/msettingsgui.cpp" line="333"/>
        <source>Set the range of the x Axis</source>
        <translation>Bereich der x-Achse festlegen</translation>
    </message>
    <message>
        <location filename="../../pages/msettingsgui.cpp" line="335"/>
        <source>Alarm</source>
        <translation>Alarm</translation>
    </message>
    <message>
        <location filename="../../pages/msettingsgui.cpp" line="337"/>
        <source>Use the generic system sound</source>
        <translation>Den Systemton verwenden</translation>
    </message>
    <message>
        <location filename="../../pages/msettingsgui.cpp" line="338"/>
        <source>Search for a custom soundfile to use as alarm</source>
        <translation>Eigene Tondatei als Alarm suchen</translation>
    </message>
    <message>
        <location filename="../../pages/msettingsgui.cpp" line="339"/>
        <source>Path to the custom soundfile</source>
        <translation>Pfad zur eigenen Tondatei</translation>
    </message>
    <message>
        <location filename="../../pages/msettingsgui.cpp" line="340"/>
        <source>Set the interval</source>
        <translation>Intervall festlegen</translation>
    </message>
    <message>
        <location filename="../../pages/msettingsgui.cpp" line="342"/>
        <source>Connection</source>
        <translation>Verbindung</translation>
    </message>
    <message>
        <location filename="../../pages/msettingsgui.cpp" line="343"/>
        <source>Default WiFi settings</source>
        <translation>Standard-WLAN-Einstellungen</translation>
    </message>
    <message>
        <location filename="../../pages/msettingsgui.cpp" line="344"/>
        <source>Use the standard WiFi settings</source>
        <translation>Die Standard-WLAN-Einstellungen verwenden</translation>
    </message>
    <message>
        <location filename="../../pages/msettingsgui.cpp" line="345"/>
        <source>Custom IP</source>
        <translation>Eigene IP</translation>
    </message>
    <message>
        <location filename="../../pages/msettingsgui.cpp" line="346"/>
        <source>Set a custom IP</source>
        <translation>Eigene IP festlegen</translation>
    </message>
    <message>
        <location filename="../../pages/msettingsgui.cpp" line="347"/>
        <source>Custom Port</source>
        <translation>Eigener Port</translation>
    </message>
    <message>
        <location filename="../../pages/msettingsgui.cpp" line="348"/>
        <source>Set a custom port</source>
        <translation>Eigenen Port festlegen</translation>
    </message>
</context>
<context>
    <name>MSoundFileChoice</name>
    <message>
        <location filename="../../pages/soundfilechoice.cpp" line="8"/>
        <source>Sounds %1</source>
        <translation>Töne %1</translation>
    </message>
    <message>
        <location filename="../../pages/soundfilechoice.cpp" line="9"/>
        <source>Search sound file</source>
        <translation>Tondatei suchen</translation>
    </message>
</context>
<context>
    <name>MStatusBar</name>
    <message>
        <location filename="../../window/mstatusbar.cpp" line="141"/>
        <source>Sensors:</source>
        <translation>Sensoren:</translation>
    </message>
    <message>
        <location filename="../../window/mstatusbar.cpp" line="142"/>
        <source>Channels per Sensor:</source>
        <translation>Kanäle pro Sensor:</translation>
    </message>
    <message>
        <location filename="../../window/mstatusbar.cpp" line="143"/>
        <source>Temperature per Sensor:</source>
        <translation>Temperatur pro Sensor:</translation>
    </message>
    <message>
        <location filename="../../window/mstatusbar.cpp" line="144"/>
        <source>Frequency:</source>
        <translation>Frequenz:</translation>
    </message>
</context>
<context>
    <name>MTopBarGui</name>
    <message>
        <location filename="../../window/mtopbargui.cpp" line="249"/>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <location filename="../../window/mtopbargui.cpp" line="250"/>
        <source>Search for new connected devices</source>
        <translation>Nach neu angeschlossenen Geräten suchen</translation>
    </message>
    <message>
        <location filename="../../window/mtopbargui.cpp" line="252"/>
        <source>Select a device to use</source>
        <translation>Ein Gerät zur Verwendung auswählen</translation>
    </message>
    <message>
        <location filename="../../window/mtopbargui.cpp" line="253"/>
        <location filename="../../window/mtopbargui.cpp" line="255"/>
        <source>Offset</source>
        <translation>Offset</translation>
    </message>
    <message>
        <location filename="../../window/mtopbargui.cpp" line="254"/>
        <source>Show offset settings</source>
        <translation>Offset-Einstellungen anzeigen</translation>
    </message>
    <message>
        <location filename="../../window/mtopbargui.cpp" line="256"/>
        <source>Average a certain amount of values on all channels to reset all following data to zero</source>
        <translation>Eine bestimmte Anzahl von Werten auf allen Kanälen mitteln, um alle folgenden Daten auf null zu setzen</translation>
    </message>
    <message>
        <location filename="../../window/mtopbargui.cpp" line="258"/>
        <source>Reset Offset</source>
        <translation>Offset zurücksetzen</translation>
    </message>
    <message>
        <location filename="../../window/mtopbargui.cpp" line="259"/>
        <source>Set the offset on all channels to zero</source>
        <translation>Den Offset auf allen Kanälen auf null setzen</translation>
    </message>
    <message>
        <location filename="../../window/mtopbargui.cpp" line="260"/>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <location filename="../../window/mtopbargui.cpp" line="261"/>
        <source>Stop the measurement</source>
        <translation>Die Messung beenden</translation>
    </message>
    <message>
        <location filename="../../window/mtopbargui.cpp" line="262"/>
        <source>Plot..</source>
        <translation>Diagramm..</translation>
    </message>
    <message>
        <location filename="../../window/mtopbargui.cpp" line="263"/>
        <source>Show the settings for the plot</source>
        <translation>Die Einstellungen des Diagramms anzeigen</translation>
    </message>
    <message>
        <location filename="../../window/mtopbargui.cpp" line="264"/>
        <source>Alarm..</source>
        <translation>Alarm..</translation>
    </message>
    <message>
        <location filename="../../window/mtopbargui.cpp" line="265"/>
        <source>Show the settings for the alarm</source>
        <translation>Die Einstellungen des Alarms anzeigen</translation>
    </message>
    <message>
        <location filename="../../window/mtopbargui.cpp" line="266"/>
        <source>Save plot</source>
        <translation>Diagramm speichern</translation>
    </message>
    <message>
        <location filename="../../window/mtopbargui.cpp" line="267"/>
        <source>Save the current plot</source>
        <translation>Das aktuelle Diagramm speichern</translation>
    </message>
    <message>
        <location filename="../../window/mtopbargui.cpp" line="268"/>
        <location filename="../../window/mtopbargui.cpp" line="443"/>
        <location filename="../../window/mtopbargui.cpp" line="444"/>
        <source>Open the save menu</source>
        <translation>Das Speichermenü öffnen</translation>
    </message>
    <message>
        <location filename="../../window/mtopbargui.cpp" line="269"/>
        <source>Open the settings</source>
        <translation>Die Einstellungen öffnen</translation>
    </message>
    <message>
        <location filename="../../window/mtopbargui.cpp" line="270"/>
        <source>Open the language settings</source>
        <translation>Die Spracheinstellungen öffnen</translation>
    </message>
    <message>
        <location filename="../../window/mtopbargui.cpp" line="271"/>
        <source>Change the size of the gui</source>
        <translation>Die Größe der Oberfläche ändern</translation>
    </message>
    <message>
        <location filename="../../window/mtopbargui.cpp" line="272"/>
        <source>Show information about the application</source>
        <translation>Informationen über das Programm anzeigen</translation>
    </message>
    <message>
        <location filename="../../window/mtopbargui.cpp" line="273"/>
        <source>Close the application</source>
        <translation>Das Programm beenden</translation>
    </message>
    <message>
        <location filename="../../window/mtopbargui.cpp" line="274"/>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <location filename="../../window/mtopbargui.cpp" line="275"/>
        <source>Large</source>
        <translation>Groß</translation>
    </message>
    <message>
        <location filename="../../window/mtopbargui.cpp" line="276"/>
        <source>Extra Large</source>
        <translation>Sehr groß</translation>
    </message>
    <message>
        <location filename="../../window/mtopbargui.cpp" line="277"/>
        <source>Sensors..</source>
        <translation>Sensoren..</translation>
    </message>
    <message>
        <location filename="../../window/mtopbargui.cpp" line="278"/>
        <source>Console..</source>
        <translation>Konsole..</translation>
    </message>
    <message>
        <location filename="../../window/mtopbargui.cpp" line="280"/>
        <location filename="../../window/mtopbargui.cpp" line="431"/>
        <location filename="../../window/mtopbargui.cpp" line="432"/>
        <source>Stop saving</source>
        <translation>Speichern beenden</translation>
    </message>
    <message>
        <location filename="../../window/mtopbargui.cpp" line="281"/>
        <source>Stop saving after confirmation</source>
        <translation>Speichern nach Bestätigung beenden</translation>
    </message>
    <message>
        <location filename="../../window/mtopbargui.cpp" line="283"/>
        <source>Save measurement</source>
        <translation>Messung speichern</translation>
    </message>
    <message>
        <location filename="../../window/mtopbargui.cpp" line="284"/>
        <source>Save the measurement into a file</source>
        <translation>Die Messung in eine Datei speichern</translation>
    </message>
    <message>
        <location filename="../../window/mtopbargui.cpp" line="286"/>
        <source>Load measurement</source>
        <translation>Messung laden</translation>
    </message>
    <message>
        <location filename="../../window/mtopbargui.cpp" line="287"/>
        <source>Load a measurement from a file to the plot</source>
        <translation>Eine Messung aus einer Datei in das Diagramm laden</translation>
    </message>
    <message>
        <location filename="../../window/mtopbargui.cpp" line="293"/>
        <source>Deinitialize</source>
        <translation>Deinitialisieren</translation>
    </message>
    <message>
        <location filename="../../window/mtopbargui.cpp" line="294"/>
        <source>Deinitialize the device</source>
        <translation>Das Gerät deinitialisieren</translation>
    </message>
    <message>
        <location filename="../../window/mtopbargui.cpp" line="296"/>
        <source>Initialize</source>
        <translation>Initialisieren</translation>
    </message>
    <message>
        <location filename="../../window/mtopbargui.cpp" line="297"/>
        <source>Initialize the chosen device</source>
        <translation>Das gewählte Gerät initialisieren</translation>
    </message>
    <message>
        <location filename="../../window/mtopbargui.cpp" line="304"/>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <location filename="../../window/mtopbargui.cpp" line="305"/>
        <source>Pause/Continue the measurement</source>
        <translation>Die Messung anhalten/fortsetzen</translation>
    </message>
    <message>
        <location filename="../../window/mtopbargui.cpp" line="308"/>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <location filename="../../window/mtopbargui.cpp" line="309"/>
        <source>Begin the measurement</source>
        <translation>Die Messung beginnen</translation>
    </message>
    <message>
        <location filename="../../window/mtopbargui.cpp" line="510"/>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <location filename="../../window/mtopbargui.cpp" line="510"/>
        <source>Please stop the current measurement before loading any file!</source>
        <translation>Bitte beenden Sie die laufende Messung, bevor Sie eine Datei laden!</translation>
    </message>
    <message>
        <location filename="../../window/mtopbargui.cpp" line="515"/>
        <source>Select measurement file</source>
        <translation>Messdatei auswählen</translation>
    </message>
    <message>
        <location filename="../../window/mtopbargui.cpp" line="516"/>
        <source>Measurement File</source>
        <translation>Messdatei</translation>
    </message>
</context>
<context>
    <name>Orvex</name>
    <message>
        <location filename="../../window/orvex.cpp" line="186"/>
        <source>Control</source>
        <translation>Steuerung</translation>
    </message>
    <message>
        <location filename="../../window/orvex.cpp" line="230"/>
        <source>© Quenlo Messtechnik. All rights reserved.</source>
        <translation>© Quenlo Messtechnik. Alle Rechte vorbehalten.</translation>
    </message>
    <message>
        <location filename="../../window/orvex.cpp" line="231"/>
        <source>Phone: </source>
        <translation>Telefon: </translation>
    </message>
    <message>
        <location filename="../../window/orvex.cpp" line="231"/>
        <source>Fax: </source>
        <translation>Fax: </translation>
    </message>
    <message>
        <location filename="../../window/orvex.cpp" line="232"/>
        <source>e-Mail: </source>
        <translation>E-Mail: </translation>
    </message>
    <message>
        <location filename="../../window/orvex.cpp" line="333"/>
        <location filename="../../window/orvex.cpp" line="837"/>
        <source>Sensors</source>
        <translation>Sensoren</translation>
    </message>
    <message>
        <location filename="../../window/orvex.cpp" line="632"/>
        <source>Stop Scan?</source>
        <translation>Messung beenden?</translation>
    </message>
    <message>
        <location filename="../../window/orvex.cpp" line="105"/>
        <source>Scan still getting saved. Stoping the scan will also end the saving.
Really stop scan?</source>
        <translation>Die Messung wird noch gespeichert. Das Beenden der Messung beendet auch das Speichern.
Messung wirklich beenden?</translation>
    </message>
    <message>
        <location filename="../../window/orvex.cpp" line="659"/>
        <source>Exit Application</source>
        <translation>Programm beenden</translation>
    </message>
    <message>
        <location filename="../../window/orvex.cpp" line="659"/>
        <source>Really exit application?</source>
        <translation>Programm wirklich beenden?</translation>
    </message>
    <message>
        <location filename="../../window/orvex.cpp" line="686"/>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <location filename="../../window/orvex.cpp" line="712"/>
        <source>Device isn&apos;t available anymore.</source>
        <translation>Das Gerät ist nicht mehr verfügbar.</translation>
    </message>
    <message>
        <location filename="../../window/orvex.cpp" line="693"/>
        <source>Scan still getting saved. Deinitialize will end saving the Scan.
Really deinitialize device?</source>
        <translation>Die Messung wird noch gespeichert. Das Deinitialisieren beendet das Speichern.
Gerät wirklich deinitialisieren?</translation>
    </message>
    <message>
        <location filename="../../window/orvex.cpp" line="557"/>
        <source>Settings that cannot be read, their defaults are used: %1</source>
        <translation>Einstellungen, die nicht gelesen werden können, ihre Vorgaben werden verwendet: %1</translation>
    </message>
    <message>
        <location filename="../../window/orvex.cpp" line="709"/>
        <source>Device already in use.</source>
        <translation>Das Gerät wird bereits verwendet.</translation>
    </message>
    <message>
        <location filename="../../window/orvex.cpp" line="716"/>
        <source>No device selected.</source>
        <translation>Kein Gerät ausgewählt.</translation>
    </message>
    <message>
        <location filename="../../window/orvex.cpp" line="749"/>
        <source>Device unplugged. Plug it in again, then Refresh and Initialize.</source>
        <translation>Gerät abgezogen. Wieder einstecken, dann Aktualisieren und Initialisieren.</translation>
    </message>
    <message>
        <location filename="../../window/orvex.cpp" line="750"/>
        <source>Device unplugged; the recording ended, its file is complete: %1</source>
        <translation>Gerät abgezogen; die Aufzeichnung wurde beendet, ihre Datei ist vollständig: %1</translation>
    </message>
    <message>
        <location filename="../../window/orvex.cpp" line="829"/>
        <source>Plots</source>
        <translation>Diagramme</translation>
    </message>
    <message>
        <location filename="../../window/orvex.cpp" line="830"/>
        <source>Show the plot</source>
        <translation>Diagramm anzeigen</translation>
    </message>
    <message>
        <location filename="../../window/orvex.cpp" line="831"/>
        <source>Values</source>
        <translation>Werte</translation>
    </message>
    <message>
        <location filename="../../window/orvex.cpp" line="832"/>
        <source>Show the values</source>
        <translation>Werte anzeigen</translation>
    </message>
    <message>
        <location filename="../../window/orvex.cpp" line="833"/>
        <source>Graphics</source>
        <translation>Grafik</translation>
    </message>
    <message>
        <location filename="../../window/orvex.cpp" line="834"/>
        <source>Show the graphics</source>
        <translation>Grafik anzeigen</translation>
    </message>
    <message>
        <location filename="../../window/orvex.cpp" line="838"/>
        <source>Return to main page</source>
        <translation>Zurück zur Hauptseite</translation>
    </message>
    <message>
        <location filename="../../window/orvex.cpp" line="858"/>
        <source>sensorparameter (*.xml);;Modulanordnung (*.xml)</source>
        <translation>Sensorparameter (*.xml);;Modulanordnung (*.xml)</translation>
    </message>
    <message>
        <location filename="../../window/orvex.cpp" line="859"/>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <location filename="../../window/orvex.cpp" line="859"/>
        <source>Load</source>
        <translation>Laden</translation>
    </message>
    <message>
        <location filename="../../window/orvex.cpp" line="904"/>
        <source>Save to file</source>
        <translation>In Datei speichern</translation>
    </message>
    <message>
        <location filename="../../window/orvex.cpp" line="904"/>
        <source>Do you want to overwrite the file?</source>
        <translation>Soll die Datei überschrieben werden?</translation>
    </message>
    <message>
        <location filename="../../window/orvex.cpp" line="906"/>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <location filename="../../window/orvex.cpp" line="907"/>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <location filename="../../window/orvex.cpp" line="877"/>
        <source>The file could not be read: %1</source>
        <translation>Die Datei konnte nicht gelesen werden: %1</translation>
    </message>
    <message>
        <location filename="../../window/orvex.cpp" line="926"/>
        <source>The file could not be written.</source>
        <translation>Die Datei konnte nicht geschrieben werden.</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <location filename="../../engine/crecordsheet.cpp" line="46"/>
        <source>SETUP</source>
        <translation>SETUP</translation>
    </message>
    <message>
        <location filename="../../engine/crecordsheet.cpp" line="47"/>
        <source>Data Rate</source>
        <translation>Datenrate</translation>
    </message>
    <message>
        <location filename="../../engine/crecordsheet.cpp" line="48"/>
        <source>Average type</source>
        <translation>Mittelungsart</translation>
    </message>
    <message>
        <location filename="../../engine/crecordsheet.cpp" line="49"/>
        <source>Measurement Sampling Rate</source>
        <translation>Messabtastrate</translation>
    </message>
    <message>
        <location filename="../../engine/crecordsheet.cpp" line="50"/>
        <source>Average amount</source>
        <translation>Mittelungsanzahl</translation>
    </message>
    <message>
        <location filename="../../engine/crecordsheet.cpp" line="51"/>
        <source>Measurement Range</source>
        <translation>Messbereich</translation>
    </message>
    <message>
        <location filename="../../engine/crecordsheet.cpp" line="54"/>
        <source>OFFSET</source>
        <translation>OFFSET</translation>
    </message>
    <message>
        <location filename="../../engine/crecordsheet.cpp" line="68"/>
        <source>DATA</source>
        <translation>DATA</translation>
    </message>
    <message>
        <location filename="../../engine/cxlsrecordwriter.cpp" line="173"/>
        <source>its worksheet is full (%1 rows)</source>
        <translation>ihr Tabellenblatt ist voll (%1 Zeilen)</translation>
    </message>
    <message>
        <location filename="../../engine/cxlsrecordwriter.cpp" line="288"/>
        <source>the last save has not ended after %1 s</source>
        <translation>die letzte Speicherung ist nach %1 s nicht beendet</translation>
    </message>
    <message>
        <location filename="../../engine/ccsvrecordwriter.cpp" line="184"/>
        <source>the file was removed</source>
        <translation>die Datei wurde entfernt</translation>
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
