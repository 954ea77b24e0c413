// Cost of the recorder's save cycle on XLS workbooks (write the whole file,
// release it, read it back), against the goals for recording at constant
// cost:
//   - one save at 65,536 rows after 30 new rows: within 60 ms, and within 3x
//     the floor of writing the same bytes with fsync and rename;
//   - at least 25x faster than python3-xlwt writing the same cells;
//   - (--full) a whole 65,536-row recording's saving below 5 % of one core at
//     500 rows/s (processor time; the wall time, fsync waits included, and the
//     floor of writing the same files are shown beside it).
// Also the allocations one save makes, and a first save that encodes the
// whole book.
//
//   bench_workbook           the goals above but the full recording
//   bench_workbook --full    also a whole 65,536-row recording, saving every 30 rows

#include "bookmodel.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <malloc.h>
#include <ctime>
#include <new>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// These two only grow; a save's share is the difference between readings before and after it. The
// bytes are those asked for, not what malloc rounds them up to.
std::atomic<uint64_t> allocations{0};
std::atomic<uint64_t> allocatedBytes{0};
// Heap held through new, and its highest value since the last reset.
std::atomic<int64_t> liveBytes{0};
// The replaced operator new raises this mark. Storing the current live figure in it starts a new
// measurement.
std::atomic<int64_t> peakBytes{0};

// Both forms of operator delete end here. The usable size must be read before the block is freed,
// and null is left out of the count.
void release(void *p)
{
    if (p)
        liveBytes.fetch_sub(int64_t(malloc_usable_size(p)), std::memory_order_relaxed);
    std::free(p);
}

} // namespace

// Replaces the global operator new for the whole program, so allocations inside the workbook code
// are counted without changes there. Everything it touches must work without new itself, hence the
// plain atomics and malloc.
void *operator new(size_t size)
{
    // malloc(0) may return null, which would look like a failed allocation; one byte is asked for
    // instead.
    void *p = std::malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    allocations.fetch_add(1, std::memory_order_relaxed);
    allocatedBytes.fetch_add(size, std::memory_order_relaxed);
    // The usable size is added here and subtracted in release(), so a block leaves the live figure
    // exactly as it entered. fetch_add returns the value before the addition, so the size is added
    // once more to get the new total.
    const int64_t live = liveBytes.fetch_add(int64_t(malloc_usable_size(p)), std::memory_order_relaxed)
                         + int64_t(malloc_usable_size(p));
    int64_t peak = peakBytes.load(std::memory_order_relaxed);
    // A failed exchange loads the present peak into the variable, so the loop ends either when
    // this value is stored or when another thread has set one at least as high.
    while (live > peak && !peakBytes.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
    }
    return p;
}

void operator delete(void *p) noexcept { release(p); }
void operator delete(void *p, size_t) noexcept { release(p); }

namespace {

using Clock = std::chrono::steady_clock;

// The steady clock does not jump when the system time is set, so differences stay valid.
double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Processor time of this thread: what a save costs one core, waits left out.
double cpuMs()
{
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1e6;
}

// Takes a copy, so the caller's order is kept. With nine values the result is the fifth smallest;
// with an even number it is the upper of the middle two, and an empty list gives 0.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// Rows count from 0: 0 to 7 belong to the header, and data fills 8 to 65535, the last row an XLS
// sheet can hold.
constexpr int firstDataRow = 8;
constexpr int sheetRows = 65536;
constexpr int saveEvery = 30;

// Starts the book with one sheet and fills the header rows. It must run before dataRow(), which
// expects sheet 0 to exist.
void header(BiffXl::BookModel &book)
{
    book.startBlank(1);
    BiffXl::SheetModel *sheet = book.sheetModelAt(0);
    sheet->addColumnWidth(0, 5000);
    sheet->entryAt(0, 0)->enterText("SETUP");
    sheet->entryAt(3, 0)->enterText("OFFSET");
    sheet->entryAt(6, 0)->enterText("DATA");
    // The names hold characters outside ASCII and are therefore entered as UTF-16. They stand in
    // row 7, columns 4 to 8, right above the values dataRow() writes.
    const char16_t *names[] = {u"Bx [µT]", u"By [µT]", u"Bz [µT]", u"T [°C]", u"BTotal [µT]"};
    for (int c = 0; c < 5; ++c)
        sheet->entryAt(7, 4 + c)->enterWideText(names[c]);
}

// One data row as the recorder writes it: time of day, four values and the
// total, rounded to three decimals.
void dataRow(BiffXl::BookModel &book, int r)
{
    BiffXl::SheetModel *sheet = book.sheetModelAt(0);
    // Rows lie 100 ms apart. The last one, 65535, gives 6553500 ms, which is split into 1 h, 49
    // min, 13 s and 500 ms.
    const int ms = r * 100;
    sheet->entryAt(r, 0)->enterInt(ms / 3600000 % 24);
    sheet->entryAt(r, 1)->enterInt(ms / 60000 % 60);
    sheet->entryAt(r, 2)->enterInt(ms / 1000 % 60);
    sheet->entryAt(r, 3)->enterInt(ms % 1000);
    // All five values come from the sine, shifted by the column. Rounding the thousandths to a
    // whole number before dividing leaves three decimals.
    for (int c = 0; c < 5; ++c)
        sheet->entryAt(r, 4 + c)->enterDouble(std::round(std::sin(r * 0.01 + c) * 50000.0) / 1000.0);
}

// The file is released whether or not the write succeeded, but it is read back only after a good
// write. Rows entered later go into the book as it was read back, so each cycle builds on the one
// before.
bool saveCycle(BiffXl::BookModel &book, const std::string &path)
{
    const bool written = book.writeToFile(path);
    book.releaseFile();
    return written && book.readFromFile(path);
}

// Gives the whole file, or an empty vector when it cannot be opened.
std::vector<char> readFile(const std::string &path)
{
    std::vector<char> bytes;
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f)
        return bytes;
    char buffer[1 << 16];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
    return bytes;
}

// The floor: the same bytes written once into a sibling, fsync, rename.
double floorMs(const std::vector<char> &bytes, const std::string &path)
{
    // The sibling lies in the same folder, so the rename stays within one file system and copies
    // nothing.
    const std::string tmp = path + ".floor";
    const Clock::time_point t = Clock::now();
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return -1;
    size_t done = 0;
    // write() may take fewer bytes than offered, so the rest is offered again until all are
    // written.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            ::close(fd);
            return -1;
        }
        done += size_t(n);
    }
    // The data is forced to disk before the file gets its final name. That name is not the
    // workbook's own, so the book's file stays as the save left it.
    if (::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(tmp.c_str(), (path + ".floorcopy").c_str()) != 0)
        return -1;
    return msSince(t);
}

// Returns the milliseconds the script reports for itself, or -1 when it could not be written,
// started or read. A -1 fails the comparison in main, so a missing xlwt shows as a missed goal.
double xlwtMs(int rows, const std::string &path)
{
    // The script starts its clock after the imports, so the start of the interpreter and the
    // loading of xlwt are left out. Its cell formulas repeat those of dataRow().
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

const char *verdict(bool met) { return met ? "met" : "MISSED"; }

} // namespace

int main(int argc, char **argv)
{
    const bool full = argc > 1 && std::strcmp(argv[1], "--full") == 0;
    // mkdtemp() writes the chosen name over the X characters, so this must be a writable array.
    char folder[] = "/tmp/bench_workbook.XXXXXX";
    if (!mkdtemp(folder)) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string path = std::string(folder) + "/bench.xls";

    // A first save encodes every row of a book just filled.
    std::printf("first save of a filled book (every row encoded)\n");
    std::printf("%-8s %12s %14s\n", "rows", "file bytes", "save cycle ms");
    // Each size gets a new book, so no rows encoded by an earlier save can be reused.
    for (int rows : {1000, 10000, sheetRows}) {
        BiffXl::BookModel book;
        header(book);
        for (int r = firstDataRow; r < rows; ++r)
            dataRow(book, r);
        const Clock::time_point t = Clock::now();
        if (!saveCycle(book, path)) {
            std::fprintf(stderr, "save failed: %s\n", book.lastError().c_str());
            return 1;
        }
        std::printf("%-8d %12zu %14.1f\n", rows, readFile(path).size(), msSince(t));
    }

    // The recorder's save at the end of a full sheet: 30 new rows each time.
    constexpr int measured = 9;
    BiffXl::BookModel book;
    header(book);
    int row = firstDataRow;
    // Stops 9 * 30 = 270 rows short, at row 65266, so that the nine measured saves end exactly at
    // a full sheet.
    for (; row < sheetRows - measured * saveEvery; ++row)
        dataRow(book, row);
    // This save is not measured. It takes the cost of encoding the filled book, so the saves below
    // meet only 30 new rows each.
    if (!saveCycle(book, path)) {
        std::fprintf(stderr, "save failed: %s\n", book.lastError().c_str());
        return 1;
    }
    std::vector<double> cycles, floors;
    uint64_t cycleAllocations = 0, cycleBytes = 0;
    int64_t cycleHeapGrowth = 0;
    for (int i = 0; i < measured; ++i) {
        for (int k = 0; k < saveEvery; ++k)
            dataRow(book, row++);
        // The counters are read after the new rows are entered, so the cost of entering them is
        // left out.
        const uint64_t a0 = allocations.load(), b0 = allocatedBytes.load();
        const int64_t live0 = liveBytes.load();
        // Starting the peak at the present live size makes the later difference the extra heap
        // this cycle needed at its highest point.
        peakBytes.store(live0);
        const Clock::time_point t = Clock::now();
        if (!saveCycle(book, path)) {
            std::fprintf(stderr, "save failed: %s\n", book.lastError().c_str());
            return 1;
        }
        cycles.push_back(msSince(t));
        // These are overwritten on each pass, so the last cycle's figures are the ones printed.
        cycleAllocations = allocations.load() - a0;
        cycleBytes = allocatedBytes.load() - b0;
        cycleHeapGrowth = peakBytes.load() - live0;
        // The file is read before floorMs() starts its clock, and the floor follows each save, so
        // both meet similar conditions on the disk.
        floors.push_back(floorMs(readFile(path), path));
    }
    book.releaseFile();
    // The median keeps a single slow fsync from deciding the result.
    const double cycle = median(cycles);
    const double floor = median(floors);
    const double xlwt = xlwtMs(sheetRows, path + ".xlwt.xls");
    std::printf("\none save at %d rows after %d new rows (median of %d)\n", sheetRows, saveEvery, measured);
    std::printf("  save cycle (write, release, read back)   %8.2f ms   goal <= 60 ms: %s\n", cycle,
                verdict(cycle <= 60.0));
    std::printf("  floor (same bytes, write+fsync+rename)   %8.2f ms   ratio %.2fx, goal <= 3x: %s\n", floor,
                cycle / floor, verdict(cycle <= 3.0 * floor));
    std::printf("  python3-xlwt writing the same cells      %8.1f ms   ratio %.1fx faster, goal >= 25x: %s\n", xlwt,
                xlwt / cycle, verdict(xlwt >= 25.0 * cycle));
    std::printf("  allocations of the last save cycle       %8llu      (%llu bytes; heap peak %.2f MB above the book's"
                " %.1f MB)\n",
                static_cast<unsigned long long>(cycleAllocations), static_cast<unsigned long long>(cycleBytes),
                double(cycleHeapGrowth) / 1e6, double(liveBytes.load()) / 1e6);

    if (full) {
        BiffXl::BookModel recording;
        header(recording);
        double savingMs = 0, savingCpuMs = 0, floorTotalMs = 0, floorCpuMs = 0;
        double worstMs = 0;
        int saves = 0;
        // Times one save and then the floor for the file it made. With reload it is the recorder's
        // full cycle; without, the book is written and released but not read back. The caller must
        // check the result, because the times are added even when the save failed.
        const auto timedSave = [&](bool reload) {
            const Clock::time_point t = Clock::now();
            const double c = cpuMs();
            const bool ok = reload ? saveCycle(recording, path) : recording.writeToFile(path);
            if (!reload)
                recording.releaseFile();
            const double ms = msSince(t);
            savingMs += ms;
            savingCpuMs += cpuMs() - c;
            worstMs = std::max(worstMs, ms);
            // The file is read between the two measurements, so this cost falls into neither.
            const std::vector<char> bytes = readFile(path);
            const double fc = cpuMs();
            floorTotalMs += floorMs(bytes, path);
            floorCpuMs += cpuMs() - fc;
            ++saves;
            return ok;
        };
        for (int r = firstDataRow; r < sheetRows; ++r) {
            dataRow(recording, r);
            // Rows count from 0, so r + 1 is the number of rows filled, header included. The first
            // save comes at row 29 and the last at row 65519, 2184 in all.
            if ((r + 1) % saveEvery == 0 && !timedSave(true)) {
                std::fprintf(stderr, "save failed: %s\n", recording.lastError().c_str());
                return 1;
            }
        }
        // Writes the 16 rows left after the last full group of 30, which makes 2185 saves.
        const bool written = timedSave(false);
        // The 65528 data rows at 500 rows/s last 131.056 s. The goal of 5 % of one core thus
        // allows about 6.5 s of processor time for all saves together.
        const double recordingMs = double(sheetRows - firstDataRow) / 500.0 * 1000.0;
        const double share = 100.0 * savingCpuMs / recordingMs;
        std::printf("\nfull %d-row recording at 500 rows/s (%.0f s): %d saves (worst %.1f ms, final write %s)\n",
                    sheetRows, recordingMs / 1000.0, saves, worstMs, written ? "ok" : "failed");
        std::printf("  saving, processor time                   %8.2f s    %.2f %% of one core, goal < 5 %%: %s\n",
                    savingCpuMs / 1000.0, share, verdict(share < 5.0));
        std::printf("  saving, wall time                        %8.2f s    %.2f %% of the recording\n",
                    savingMs / 1000.0, 100.0 * savingMs / recordingMs);
        std::printf("  floor of the same files, processor time  %8.2f s    %.2f %%; wall %.2f s (%.2f %%)\n",
                    floorCpuMs / 1000.0, 100.0 * floorCpuMs / recordingMs, floorTotalMs / 1000.0,
                    100.0 * floorTotalMs / recordingMs);
    }
    // Removes the folder with the workbook, the floor's copy and the script with its output.
    std::system((std::string("rm -rf ") + folder).c_str());
    return 0;
}
