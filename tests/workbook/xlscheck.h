#pragma once

#include "bookmodel.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <vector>

// Independent readers of workbook files for the tests: xlscheck.py (olefile,
// xlrd, xlwt through Debian's python3), gsf and LibreOffice as processes.
namespace XlsCheck {

struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Run run(const QString &program, const QStringList &arguments, int timeoutMs = 120000);
// xlscheck.py with a command ("ole", "cells", "xlwt") on a file.
Run check(const QString &command, const QString &file);

// Cells by "sheet:row:column": numbers as 17-digit text, texts as they are.
using Cells = QMap<QString, QString>;
Cells parseXlrd(const QByteArray &text);
Cells cellsOf(const BiffXl::BookModel &book);

// The kind of book the recorder writes, with texts of every width.
void fillRecording(BiffXl::BookModel &book, int rows);
// Data rows of such a book, as the recorder adds them between saves.
void appendRecordingRows(BiffXl::BookModel &book, int first, int count);

// The file the whole book gives when every record is built anew, and its
// workbook stream in stream when asked for; empty when the book cannot be
// built.
QByteArray rebuiltFile(BiffXl::BookModel &book, std::vector<uint8_t> *stream = nullptr);

} // namespace XlsCheck
