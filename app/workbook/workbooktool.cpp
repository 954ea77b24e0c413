// orvex-workbook: writes, dumps and holds workbook files from the command line.
//
//   orvex-workbook blank FILE          write a blank one-sheet book
//   orvex-workbook write FILE          write cells read from standard input,
//                                      one per line: row TAB column TAB kind TAB value,
//                                      kind i (integer), d (double), s (text),
//                                      w (wide text), e (empty)
//   orvex-workbook dump FILE           print every cell that holds a value:
//                                      sheet TAB row TAB column TAB kind TAB value
//   orvex-workbook hold FILE           hold FILE open until standard input ends
//
// Texts are UTF-8 on both sides; doubles are printed with 17 digits.

#include "bookmodel.h"
#include "textcodec.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

namespace {

int usage()
{
    std::cerr << "usage: orvex-workbook blank|write|dump|hold FILE\n";
    return 2;
}

int fail(const std::string &what, const BiffXl::BookModel &book)
{
    std::cerr << "orvex-workbook: " << what << ": " << book.lastError() << "\n";
    return 1;
}

bool enterCell(BiffXl::SheetModel &sheet, const std::string &line)
{
    std::istringstream in(line);
    std::string row, column, kind;
    if (!std::getline(in, row, '\t') || !std::getline(in, column, '\t') || !std::getline(in, kind, '\t'))
        return false;
    std::string value;
    std::getline(in, value);
    char *end = nullptr;
    const long r = std::strtol(row.c_str(), &end, 10);
    if (*end)
        return false;
    const long c = std::strtol(column.c_str(), &end, 10);
    if (*end)
        return false;
    BiffXl::CellEntry *cell = sheet.entryAt(int(r), int(c));
    if (!cell)
        return false;
    if (kind == "i")
        cell->enterInt(int32_t(std::strtol(value.c_str(), nullptr, 10)));
    else if (kind == "d")
        cell->enterDouble(std::strtod(value.c_str(), nullptr));
    else if (kind == "s")
        cell->enterText(value);
    else if (kind == "w")
        cell->enterWideText(BiffXl::utf8ToUtf16(value));
    else if (kind == "e")
        cell->erase();
    else
        return false;
    return true;
}

void dumpCell(int sheet, int r, int c, const BiffXl::CellEntry &cell)
{
    char number[64];
    switch (cell.type()) {
    case BiffXl::CellEntry::INTEGER:
        std::printf("%d\t%d\t%d\ti\t%d\n", sheet, r, c, cell.intValue());
        break;
    case BiffXl::CellEntry::DOUBLE:
        std::snprintf(number, sizeof number, "%.17g", cell.doubleValue());
        std::printf("%d\t%d\t%d\td\t%s\n", sheet, r, c, number);
        break;
    case BiffXl::CellEntry::STRING:
        std::printf("%d\t%d\t%d\ts\t%s\n", sheet, r, c, cell.text()->c_str());
        break;
    case BiffXl::CellEntry::WSTRING:
        std::printf("%d\t%d\t%d\tw\t%s\n", sheet, r, c, BiffXl::utf16ToUtf8(*cell.wideText()).c_str());
        break;
    case BiffXl::CellEntry::FORMULA:
        std::snprintf(number, sizeof number, "%.17g", cell.doubleValue());
        std::printf("%d\t%d\t%d\tf\t%s\n", sheet, r, c, number);
        break;
    default:
        break;
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3)
        return usage();
    const std::string command = argv[1];
    const std::string path = argv[2];
    BiffXl::BookModel book;

    if (command == "blank" || command == "write") {
        book.startBlank(1);
        if (command == "write") {
            std::string line;
            int number = 0;
            while (std::getline(std::cin, line)) {
                ++number;
                if (line.empty())
                    continue;
                if (!enterCell(*book.sheetModelAt(0), line)) {
                    std::cerr << "orvex-workbook: line " << number << " is not a cell\n";
                    return 1;
                }
            }
        }
        if (!book.writeToFile(path))
            return fail("cannot write " + path, book);
        book.releaseFile();
        return 0;
    }
    if (command == "dump") {
        if (!book.readFromFile(path))
            return fail("cannot open " + path, book);
        for (int s = 0; s < book.sheetCount(); ++s) {
            const BiffXl::SheetModel *sheet = book.sheetModelAt(s);
            for (int r = 0; r < sheet->rowCount(); ++r) {
                for (int c = 0; c < sheet->columnCount(); ++c)
                    dumpCell(s, r, c, *sheet->cellAt(r, c));
            }
        }
        return 0;
    }
    if (command == "hold") {
        if (!book.readFromFile(path))
            return fail("cannot open " + path, book);
        std::printf("held\n");
        std::fflush(stdout);
        std::string ignored;
        while (std::getline(std::cin, ignored)) {
        }
        return 0;
    }
    return usage();
}
