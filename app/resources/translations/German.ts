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
