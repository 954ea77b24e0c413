#!/usr/bin/python3
"""Independent checks of workbook files for the workbook tests.

  xlscheck.py ole FILE      strict compound-file parse: prints "name<TAB>size" per stream
  xlscheck.py cells FILE    xlrd with formatting info; prints "sheet<TAB>row<TAB>col<TAB>kind<TAB>value"
                            per non-empty cell (kind n: number, s: text); fails on any xlrd warning
  xlscheck.py xlwt FILE     writes a fixture workbook with xlwt
"""
import io
import sys


def ole(path):
    import olefile
    f = olefile.OleFileIO(path, raise_defects=olefile.DEFECT_INCORRECT)
    for entry in f.listdir(streams=True, storages=False):
        name = "/".join(entry)
        print("%s\t%d" % (name, f.get_size(name)))
    f.close()


def cells(path):
    import xlrd
    log = io.StringIO()
    book = xlrd.open_workbook(path, formatting_info=True, logfile=log, verbosity=0)
    for s in range(book.nsheets):
        sheet = book.sheet_by_index(s)
        for r in range(sheet.nrows):
            for c, cell in enumerate(sheet.row(r)):
                if cell.ctype == xlrd.XL_CELL_NUMBER:
                    print("%d\t%d\t%d\tn\t%.17g" % (s, r, c, cell.value))
                elif cell.ctype == xlrd.XL_CELL_TEXT:
                    print("%d\t%d\t%d\ts\t%s" % (s, r, c, cell.value))
                elif cell.ctype == xlrd.XL_CELL_BOOLEAN:
                    print("%d\t%d\t%d\tn\t%d" % (s, r, c, cell.value))
    if log.getvalue().strip():
        sys.stderr.write("xlrd warnings:\n" + log.getvalue())
        sys.exit(3)


def write_xlwt(path):
    import xlwt
    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet("Messung")
    sheet.col(0).width = 5000
    sheet.write(0, 0, "SETUP")
    sheet.write(0, 1, "Bx [µT]")
    sheet.write(0, 2, "T [°C]")
    sheet.write(0, 3, "Ωmega")
    for r in range(1, 120):
        sheet.write(r, 0, r)
        sheet.write(r, 1, r * 0.125)
        sheet.write(r, 2, -r * 1.001)
        sheet.write(r, 3, 123456789012.5 if r % 7 == 0 else r * 1000)
        if r % 5 == 0:
            sheet.write(r, 4, "OL")
    sheet.write(125, 0, "x" * 9000)
    sheet.write(126, 0, "ü" * 5000)
    other = book.add_sheet("Zweite")
    other.write(3, 2, 42)
    other.write(0, 0, True)
    book.save(path)


if __name__ == "__main__":
    command, target = sys.argv[1], sys.argv[2]
    {"ole": ole, "cells": cells, "xlwt": write_xlwt}[command](target)
