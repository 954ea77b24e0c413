// Cost of the recorder's save cycle on XLS workbooks: write the whole book,
// release the file, read it back. Also the same cells written by python3-xlwt.
//
//   bench_workbook           one save at 1,000, 10,000 and 65,536 rows
//   bench_workbook --full    also a whole 65,536-row recording, saving every 30 rows

#include "bookmodel.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

constexpr int firstDataRow = 8;

void header(BiffXl::BookModel &book)
{
    book.startBlank(1);
    BiffXl::SheetModel *sheet = book.sheetModelAt(0);
    sheet->addColumnWidth(0, 5000);
    sheet->entryAt(0, 0)->enterText("SETUP");
    sheet->entryAt(3, 0)->enterText("OFFSET");
    sheet->entryAt(6, 0)->enterText("DATA");
    const char16_t *names[] = {u"Bx [µT]", u"By [µT]", u"Bz [µT]", u"T [°C]", u"BTotal [µT]"};
    for (int c = 0; c < 5; ++c)
        sheet->entryAt(7, 4 + c)->enterWideText(names[c]);
}

// One data row as the recorder writes it: time of day, four values and the
// total, rounded to three decimals.
void dataRow(BiffXl::BookModel &book, int r)
{
    BiffXl::SheetModel *sheet = book.sheetModelAt(0);
    const int ms = r * 100;
    sheet->entryAt(r, 0)->enterInt(ms / 3600000 % 24);
    sheet->entryAt(r, 1)->enterInt(ms / 60000 % 60);
    sheet->entryAt(r, 2)->enterInt(ms / 1000 % 60);
    sheet->entryAt(r, 3)->enterInt(ms % 1000);
    for (int c = 0; c < 5; ++c)
        sheet->entryAt(r, 4 + c)->enterDouble(std::round(std::sin(r * 0.01 + c) * 50000.0) / 1000.0);
}

bool saveCycle(BiffXl::BookModel &book, const std::string &path)
{
    const bool written = book.writeToFile(path);
    book.releaseFile();
    return written && book.readFromFile(path);
}

double xlwtMs(int rows, const std::string &path)
{
    const std::string script =
        "import math, time, xlwt\n"
        "t = time.perf_counter()\n"
        "b = xlwt.Workbook(encoding='utf-8')\n"
        "s = b.add_sheet('Sheet1')\n"
        "s.col(0).width = 5000\n"
        "for r in range(8, " + std::to_string(rows) + "):\n"
        "    ms = r * 100\n"
        "    s.write(r, 0, ms // 3600000 % 24); s.write(r, 1, ms // 60000 % 60)\n"
        "    s.write(r, 2, ms // 1000 % 60); s.write(r, 3, ms % 1000)\n"
        "    for c in range(5):\n"
        "        s.write(r, 4 + c, round(math.sin(r * 0.01 + c) * 50000.0) / 1000.0)\n"
        "b.save('" + path + "')\n"
        "print((time.perf_counter() - t) * 1000.0)\n";
    const std::string scriptPath = path + ".py";
    FILE *f = std::fopen(scriptPath.c_str(), "w");
    if (!f)
        return -1;
    std::fputs(script.c_str(), f);
    std::fclose(f);
    FILE *p = popen(("/usr/bin/python3 " + scriptPath).c_str(), "r");
    if (!p)
        return -1;
    double ms = -1;
    if (std::fscanf(p, "%lf", &ms) != 1)
        ms = -1;
    pclose(p);
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    const bool full = argc > 1 && std::strcmp(argv[1], "--full") == 0;
    char folder[] = "/tmp/bench_workbook.XXXXXX";
    if (!mkdtemp(folder)) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string path = std::string(folder) + "/bench.xls";

    std::printf("%-8s %12s %14s %12s %12s\n", "rows", "stream bytes", "save cycle ms", "write ms", "xlwt ms");
    for (int rows : {1000, 10000, 65536}) {
        BiffXl::BookModel book;
        header(book);
        for (int r = firstDataRow; r < rows; ++r)
            dataRow(book, r);
        const int repeats = rows <= 1000 ? 20 : rows <= 10000 ? 7 : 3;
        std::vector<double> cycles, writes;
        for (int i = 0; i < repeats; ++i) {
            Clock::time_point t = Clock::now();
            if (!book.writeToFile(path)) {
                std::fprintf(stderr, "save failed: %s\n", book.lastError().c_str());
                return 1;
            }
            writes.push_back(msSince(t));
            book.releaseFile();
            if (!book.readFromFile(path)) {
                std::fprintf(stderr, "read-back failed: %s\n", book.lastError().c_str());
                return 1;
            }
            cycles.push_back(msSince(t));
        }
        std::sort(cycles.begin(), cycles.end());
        std::sort(writes.begin(), writes.end());
        std::vector<uint8_t> stream;
        book.buildStream(stream);
        std::printf("%-8d %12zu %14.1f %12.1f %12.1f\n", rows, stream.size(), cycles[cycles.size() / 2],
                    writes[writes.size() / 2], xlwtMs(rows, path + ".xlwt.xls"));
    }

    if (full) {
        BiffXl::BookModel book;
        header(book);
        const Clock::time_point t = Clock::now();
        int saves = 0;
        for (int r = firstDataRow; r < 65536; ++r) {
            dataRow(book, r);
            if ((r + 1) % 30 == 0) {
                if (!saveCycle(book, path)) {
                    std::fprintf(stderr, "save failed: %s\n", book.lastError().c_str());
                    return 1;
                }
                ++saves;
            }
        }
        const bool written = book.writeToFile(path);
        book.releaseFile();
        std::printf("full 65536-row recording: %d saves, %.1f s in all (final write %s)\n", saves + 1,
                    msSince(t) / 1000.0, written ? "ok" : "failed");
    }
    std::system((std::string("rm -rf ") + folder).c_str());
    return 0;
}
