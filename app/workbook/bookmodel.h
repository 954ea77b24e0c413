#pragma once

#include "bookencoding.h"
#include "sheetmodel.h"
#include "storagefile.h"
#include "workbook.h"
#include "worksheet.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace BiffXl {

// A workbook in memory: the held compound file, the globals records, one
// worksheet substream and one sheet model per sheet. Callers work on sheet
// models and cells; saving turns them into records, loading turns records
// back into cells. Narrow names and paths are UTF-8.
class BookModel
{
public:
    static constexpr const char *streamName = "Workbook";

    BookModel();
    explicit BookModel(const std::string &path);
    ~BookModel();
    BookModel(const BookModel &) = delete;
    BookModel &operator=(const BookModel &) = delete;

    void releaseFile();
    int sheetCount() const;
    SheetModel *sheetModelAt(int index) const;
    SheetModel *sheetModelByName(const std::string &name) const;
    SheetModel *sheetModelByName(const std::u16string &name) const;
    std::optional<std::string> sheetName(int index) const;
    std::optional<std::u16string> sheetWideName(int index) const;
    int copySheetName(int index, char *buffer, size_t capacity) const;
    int copySheetWideName(int index, char16_t *buffer, size_t capacity) const;
    int renameSheet(int index, const std::string &name);
    int renameSheet(int index, const std::u16string &name);
    int renameSheet(const std::string &oldName, const std::string &newName);
    int renameSheet(const std::u16string &oldName, const std::u16string &newName);
    int deleteSheet(int index);
    int deleteSheet(const std::string &name);
    int deleteSheet(const std::u16string &name);
    SheetModel *addSheet(const std::string &name, int position);
    SheetModel *addSheet(const std::u16string &name, int position);
    SheetModel *addSheet(int position);

    void startBlank(int sheetCount);
    void buildRecords();
    bool writeStream();
    bool writeToFile(const std::string &path);
    bool writeToFile(const std::u16string &path);
    bool readFromFile(const std::string &path);
    bool readFromFile(const std::u16string &path);
    void buildSheetModels();

    void assignSheetPositions();
    void assignRowBlockOffsets();
    void assignStreamOffsets();
    uint32_t writeWorkbookStream(uint8_t *out);
    // Parses a workbook stream into the globals and appended worksheets.
    uint32_t parse(const uint8_t *bytes, uint32_t length);
    // Replaces the book's records and sheets with those of a workbook stream.
    void loadStream(const uint8_t *bytes, uint32_t length);
    // The whole workbook stream of the book's current cells; false when it
    // would not fit a stream.
    bool buildStream(std::vector<uint8_t> &out);

    // Why the last save or load failed, or what a load left out.
    const std::string &lastError() const { return error_; }
    // The system's error number behind lastError(), 0 when it has none.
    int lastErrorCode() const { return errorCode_; }
    // Whether the bytes are a whole workbook file: a compound file whose
    // workbook stream parses to its end into the globals and a worksheet.
    static bool isWholeWorkbook(const std::vector<uint8_t> &bytes);
    // The files a save's sweep completed from the temporary of a killed
    // save (they replaced an older file of the same name), since the last call.
    std::vector<std::string> takeSalvaged() { return file_.takeSalvaged(); }
    // Sets a worksheet's sheet-wide records (INDEX row range and one slot per
    // row block, DIMENSIONS, column widths, WINDOW2) from sheet model index.
    void setSheetRecords(int index, Worksheet &sheet) const;

    StorageFile file_;
    Workbook globals_;
    std::vector<Worksheet> worksheets_;
    std::vector<std::shared_ptr<SheetModel>> sheetModels_;

private:
    // A sheet name in the form its BOUNDSHEET keeps: Latin-1 texts narrow,
    // all others wide.
    static ShortXLUnicodeString nameRecord(const std::string &utf8);
    static ShortXLUnicodeString nameRecord(const std::u16string &text);
    int findSheet(const ShortXLUnicodeString &name) const;
    SheetModel *addSheet(const ShortXLUnicodeString &name, int position);
    int renameSheet(int index, const ShortXLUnicodeString &name);
    // A sheet model from worksheet index, taking at most allowance cells
    // (less what it takes afterwards).
    std::shared_ptr<SheetModel> buildSheetModel(int index, uint64_t &allowance);
    // Adds to the error of a load what it left out of one sheet.
    void noteLoadProblem(int index, const std::string &what);
    void pairSheetNames();
    // The sheets changed shape: the next save encodes the whole book.
    void forgetEncoding();

    // The file the last save wrote, as it was then.
    struct SavedFile
    {
        std::string path;
        FileIdentity identity;
        bool valid = false;
    };

    BookEncoding encoding_{globals_.sst_};
    SavedFile saved_;
    std::string error_;
    int errorCode_ = 0;
};

} // namespace BiffXl
