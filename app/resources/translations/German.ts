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
    <name>MChannelWidget</name>
    <message>
        <location filename="../../views/mchannelwidget.cpp" line="182"/>
        <source>Show/Hide graph in plotter
Right-click to assign a color</source>
        <translation>Graph im Plotter zeigen/verbergen
Rechtsklick, um eine Farbe zuzuweisen</translation>
    </message>
    <message>
        <location filename="../../views/mchannelwidget.cpp" line="183"/>
        <source>Offset of the channel</source>
        <translation>Offset des Kanals</translation>
    </message>
    <message>
        <location filename="../../views/mchannelwidget.cpp" line="184"/>
        <source>Peak to peak calculation of the channel in the current visual range</source>
        <translation>Spitze-Spitze-Wert des Kanals im sichtbaren Bereich</translation>
    </message>
    <message>
        <location filename="../../views/mchannelwidget.cpp" line="356"/>
        <source>Channels</source>
        <translation>Kanäle</translation>
    </message>
    <message>
        <location filename="../../views/mchannelwidget.cpp" line="357"/>
        <source>Visibility</source>
        <translation>Sichtbarkeit</translation>
    </message>
    <message>
        <location filename="../../views/mchannelwidget.cpp" line="358"/>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <location filename="../../views/mchannelwidget.cpp" line="359"/>
        <source>Offset</source>
        <translation>Offset</translation>
    </message>
    <message>
        <location filename="../../views/mchannelwidget.cpp" line="360"/>
        <source>Peak-Peak</source>
        <translation>Spitze-Spitze</translation>
    </message>
    <message>
        <location filename="../../views/mchannelwidget.cpp" line="368"/>
        <source>BTotal</source>
        <translation>BTotal</translation>
    </message>
    <message>
        <location filename="../../views/mchannelwidget.cpp" line="368"/>
        <source>Activate/ Deactivate every BTotal channel</source>
        <translation>Alle BTotal-Kanäle ein-/ausschalten</translation>
    </message>
    <message>
        <location filename="../../views/mchannelwidget.cpp" line="369"/>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <location filename="../../views/mchannelwidget.cpp" line="369"/>
        <source>Activate/ Deactivate every channel</source>
        <translation>Alle Kanäle ein-/ausschalten</translation>
    </message>
    <message>
        <location filename="../../views/mchannelwidget.cpp" line="370"/>
        <source> X </source>
        <translation> X </translation>
    </message>
    <message>
        <location filename="../../views/mchannelwidget.cpp" line="370"/>
        <source>Activate/ Deactivate every x channel</source>
        <translation>Alle x-Kanäle ein-/ausschalten</translation>
    </message>
    <message>
        <location filename="../../views/mchannelwidget.cpp" line="371"/>
        <source> Y </source>
        <translation> Y </translation>
    </message>
    <message>
        <location filename="../../views/mchannelwidget.cpp" line="371"/>
        <source>Activate/ Deactivate every y channel</source>
        <translation>Alle y-Kanäle ein-/ausschalten</translation>
    </message>
    <message>
        <location filename="../../views/mchannelwidget.cpp" line="372"/>
        <source> Z </source>
        <translation> Z </translation>
    </message>
    <message>
        <location filename="../../views/mchannelwidget.cpp" line="372"/>
        <source>Activate/ Deactivate every z channel</source>
        <translation>Alle z-Kanäle ein-/ausschalten</translation>
    </message>
</context>
<context>
    <name>MGraphics</name>
    <message>
        <location filename="../../views/mgraphics.cpp" line="158"/>
        <source>Magnetic field orientation</source>
        <translation>Ausrichtung des Magnetfelds</translation>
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
    <name>MNumericGui</name>
    <message>
        <location filename="../../views/mnumericgui.cpp" line="620"/>
        <location filename="../../views/mnumericgui.cpp" line="694"/>
        <source>Channel &apos;%1&apos;</source>
        <translation>Kanal &apos;%1&apos;</translation>
    </message>
    <message>
        <location filename="../../views/mnumericgui.cpp" line="633"/>
        <source>Offset</source>
        <translation>Offset</translation>
    </message>
    <message>
        <location filename="../../views/mnumericgui.cpp" line="634"/>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <location filename="../../views/mnumericgui.cpp" line="635"/>
        <source>Channel</source>
        <translation>Kanal</translation>
    </message>
    <message>
        <location filename="../../views/mnumericgui.cpp" line="636"/>
        <source>Average</source>
        <translation>Mittelung</translation>
    </message>
    <message>
        <location filename="../../views/mnumericgui.cpp" line="637"/>
        <source>Amount</source>
        <translation>Anzahl</translation>
    </message>
    <message>
        <location filename="../../views/mnumericgui.cpp" line="638"/>
        <source>Set the amount of values that gets averaged</source>
        <translation>Anzahl der Werte, die gemittelt werden</translation>
    </message>
    <message>
        <location filename="../../views/mnumericgui.cpp" line="644"/>
        <source>Show the highest value</source>
        <translation>Den höchsten Wert anzeigen</translation>
    </message>
    <message>
        <location filename="../../views/mnumericgui.cpp" line="645"/>
        <source>Show the lowest value</source>
        <translation>Den niedrigsten Wert anzeigen</translation>
    </message>
    <message>
        <location filename="../../views/mnumericgui.cpp" line="646"/>
        <source>Set the alarm active</source>
        <translation>Den Alarm aktivieren</translation>
    </message>
    <message>
        <location filename="../../views/mnumericgui.cpp" line="647"/>
        <source>Set the value at which the alarm gets triggerd</source>
        <translation>Den Wert einstellen, bei dem der Alarm auslöst</translation>
    </message>
    <message>
        <location filename="../../views/mnumericgui.cpp" line="655"/>
        <source>Hold Max/Min</source>
        <translation>Max/Min halten</translation>
    </message>
    <message>
        <location filename="../../views/mnumericgui.cpp" line="656"/>
        <source>Alarm</source>
        <translation>Alarm</translation>
    </message>
    <message>
        <location filename="../../views/mnumericgui.cpp" line="657"/>
        <source>Hold Max</source>
        <translation>Max halten</translation>
    </message>
    <message>
        <location filename="../../views/mnumericgui.cpp" line="658"/>
        <source>Hold Min</source>
        <translation>Min halten</translation>
    </message>
    <message>
        <location filename="../../views/mnumericgui.cpp" line="659"/>
        <location filename="../../views/mnumericgui.cpp" line="671"/>
        <source>Max</source>
        <translation>Max</translation>
    </message>
    <message>
        <location filename="../../views/mnumericgui.cpp" line="660"/>
        <location filename="../../views/mnumericgui.cpp" line="672"/>
        <source>Min</source>
        <translation>Min</translation>
    </message>
    <message>
        <location filename="../../views/mnumericgui.cpp" line="667"/>
        <source>Alarm Max</source>
        <translation>Alarm Max</translation>
    </message>
    <message>
        <location filename="../../views/mnumericgui.cpp" line="668"/>
        <source>Alarm Min</source>
        <translation>Alarm Min</translation>
    </message>
    <message>
        <location filename="../../views/mnumericgui.cpp" line="680"/>
        <source>Arithmetic Mean</source>
        <translation>Arithmetisches Mittel</translation>
    </message>
    <message>
        <location filename="../../views/mnumericgui.cpp" line="681"/>
        <source>Root Mean Square</source>
        <translation>Quadratisches Mittel</translation>
    </message>
    <message>
        <location filename="../../views/mnumericgui.cpp" line="688"/>
        <source>Sensor</source>
        <translation>Sensor</translation>
    </message>
    <message>
        <location filename="../../views/mnumericgui.cpp" line="696"/>
        <source>Choose a channel</source>
        <translation>Einen Kanal wählen</translation>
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
    <message>
        <location filename="../../engine/cxlsrecordwriter.cpp" line="222"/>
        <source>the last save has not ended after %1 s</source>
        <translation>die letzte Speicherung ist nach %1 s nicht beendet</translation>
    </message>
    <message>
        <location filename="../../engine/ccsvrecordwriter.cpp" line="190"/>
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
