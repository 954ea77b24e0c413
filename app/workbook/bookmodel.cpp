/*
 * Manages the list of sheets: looking them up, naming, adding and deleting them. A sheet is one
 * entry at the same index in globals_.boundSheets_, worksheets_ and sheetModels_, so adding and
 * deleting change all three together and renumber the models that moved. The narrow and wide
 * overloads turn their text into a name record with nameRecord() and then share one code path, in
 * which findSheet() decides whether a name is taken.
 */
#include "bookmodel.h"

#include "textcodec.h"

#include <algorithm>
#include <cstdio>

namespace BiffXl {

BookModel::BookModel() { file_.setSalvageCheck(&BookModel::isWholeWorkbook); }

// Delegating first sets the salvage check before a file is touched. A constructor cannot return
// the outcome of the read, so lastError() has to be asked for it.
BookModel::BookModel(const std::string &path) : BookModel() { readFromFile(path); }

BookModel::~BookModel() { releaseFile(); }

void BookModel::releaseFile() { file_.close(); }

int BookModel::sheetCount() const { return int(worksheets_.size()); }

// Gives null for an index out of range. That includes the -1 of findSheet(), so the lookups by
// name need no check of their own.
SheetModel *BookModel::sheetModelAt(int index) const
{
    if (index < 0 || index >= int(sheetModels_.size()))
        return nullptr;
    return sheetModels_[size_t(index)].get();
}

// The form depends on the text alone, which findSheet() relies on: an "é", two bytes in UTF-8,
// becomes one Latin-1 byte, while text with a character outside Latin-1 becomes UTF-16.
ShortXLUnicodeString BookModel::nameRecord(const std::string &utf8)
{
    ShortXLUnicodeString s;
    if (isLatin1(utf8))
        s = utf8ToLatin1(utf8);
    else
        s = utf8ToUtf16(utf8);
    return s;
}

ShortXLUnicodeString BookModel::nameRecord(const std::u16string &text)
{
    ShortXLUnicodeString s;
    s = text;
    return s;
}

// Names match exactly, so those differing only in letter case are different sheets. A narrow name
// and a wide one never match, whatever their text. Returns -1 when there is no match.
int BookModel::findSheet(const ShortXLUnicodeString &name) const
{
    for (size_t i = 0; i < globals_.boundSheets_.size(); ++i) {
        const ShortXLUnicodeString &n = globals_.boundSheets_[i].name_;
        if (n.isWide() != name.isWide())
            continue;
        if (n.isWide() ? n.wide_ == name.wide_ : n.narrow_ == name.narrow_)
            return int(i);
    }
    return -1;
}

SheetModel *BookModel::sheetModelByName(const std::string &name) const
{
    return sheetModelAt(findSheet(nameRecord(name)));
}

SheetModel *BookModel::sheetModelByName(const std::u16string &name) const
{
    return sheetModelAt(findSheet(nameRecord(name)));
}

// For a valid index either this or sheetWideName() gives the name and the other gives nothing,
// depending on the form the record keeps.
std::optional<std::string> BookModel::sheetName(int index) const
{
    if (index < 0 || index >= int(globals_.boundSheets_.size()))
        return std::nullopt;
    const ShortXLUnicodeString &n = globals_.boundSheets_[size_t(index)].name_;
    if (n.isWide())
        return std::nullopt;
    return latin1ToUtf8(n.narrow_);
}

std::optional<std::u16string> BookModel::sheetWideName(int index) const
{
    if (index < 0 || index >= int(globals_.boundSheets_.size()))
        return std::nullopt;
    const ShortXLUnicodeString &n = globals_.boundSheets_[size_t(index)].name_;
    if (!n.isWide())
        return std::nullopt;
    return n.wide_;
}

// The capacity includes the closing zero: "Sheet1" needs 7. When it does not fit, the buffer is
// left as it was and 0 is returned.
int BookModel::copySheetName(int index, char *buffer, size_t capacity) const
{
    const std::optional<std::string> name = sheetName(index);
    if (!name || capacity < name->size() + 1)
        return 0;
    std::copy(name->begin(), name->end(), buffer);
    buffer[name->size()] = 0;
    return 1;
}

int BookModel::copySheetWideName(int index, char16_t *buffer, size_t capacity) const
{
    const std::optional<std::u16string> name = sheetWideName(index);
    if (!name || capacity < name->size() + 1)
        return 0;
    std::copy(name->begin(), name->end(), buffer);
    buffer[name->size()] = 0;
    return 1;
}

// Fails when the new name is already in use, even by this very sheet. The encoding need not be
// forgotten, as the name is in the globals, which each save writes anew.
int BookModel::renameSheet(int index, const ShortXLUnicodeString &name)
{
    if (index < 0 || index >= sheetCount() || findSheet(name) >= 0)
        return 0;
    globals_.boundSheets_[size_t(index)].name_ = name;
    return 1;
}

int BookModel::renameSheet(int index, const std::string &name) { return renameSheet(index, nameRecord(name)); }

int BookModel::renameSheet(int index, const std::u16string &name) { return renameSheet(index, nameRecord(name)); }

int BookModel::renameSheet(const std::string &oldName, const std::string &newName)
{
    const int index = findSheet(nameRecord(oldName));
    return index < 0 ? 0 : renameSheet(index, nameRecord(newName));
}

int BookModel::renameSheet(const std::u16string &oldName, const std::u16string &newName)
{
    const int index = findSheet(nameRecord(oldName));
    return index < 0 ? 0 : renameSheet(index, nameRecord(newName));
}

int BookModel::deleteSheet(int index)
{
    if (index < 0 || index >= int(globals_.boundSheets_.size()))
        return 0;
    // The encoding is kept by sheet index and otherwise notices only a different number of sheets.
    // Deleting one sheet and adding another would leave the count equal and reuse the wrong
    // blocks.
    forgetEncoding();
    globals_.boundSheets_.erase(globals_.boundSheets_.begin() + index);
    worksheets_.erase(worksheets_.begin() + index);
    sheetModels_.erase(sheetModels_.begin() + index);
    for (size_t i = size_t(index); i < sheetModels_.size(); ++i)
        sheetModels_[i]->sheetIndex_ = int(i);
    return 1;
}

int BookModel::deleteSheet(const std::string &name) { return deleteSheet(findSheet(nameRecord(name))); }

int BookModel::deleteSheet(const std::u16string &name) { return deleteSheet(findSheet(nameRecord(name))); }

SheetModel *BookModel::addSheet(const ShortXLUnicodeString &name, int position)
{
    if (findSheet(name) >= 0 || position < -1 || position > sheetCount())
        return nullptr;
    const size_t at = position == -1 ? worksheets_.size() : size_t(position);
    forgetEncoding();
    globals_.boundSheets_.insert(globals_.boundSheets_.begin() + long(at), Workbook::BoundSheet());
    worksheets_.insert(worksheets_.begin() + long(at), Worksheet());
    // The new worksheet has no cells, so buildSheetModel() returns before it uses this allowance.
    // The worksheet must already be inserted, because the model is built from it by index.
    uint64_t cells = 1;
    sheetModels_.insert(sheetModels_.begin() + long(at), buildSheetModel(int(at), cells));
    for (size_t i = at + 1; i < sheetModels_.size(); ++i)
        sheetModels_[i]->sheetIndex_ = int(i);
    globals_.boundSheets_[at].name_ = name;
    // Without this the added sheet could be marked as selected next to the first one.
    worksheets_[at].window2_.options_ &= uint16_t(~Worksheet::Window2::selected);
    return sheetModels_[at].get();
}

SheetModel *BookModel::addSheet(const std::string &name, int position) { return addSheet(nameRecord(name), position); }

SheetModel *BookModel::addSheet(const std::u16string &name, int position)
{
    return addSheet(nameRecord(name), position);
}

SheetModel *BookModel::addSheet(int position)
{
    // The position is checked before the loop because addSheet() gives null for a bad position as
    // well as for a taken name, and the loop would then never end.
    if (position < -1 || position > sheetCount())
        return nullptr;
    // Numbering starts after the sheet count and skips names in use: a book with "Sheet1" and
    // "Sheet3" tries "Sheet3", then adds "Sheet4".
    for (int n = sheetCount() + 1;; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "Sheet%d", n);
        if (SheetModel *model = addSheet(std::string(name), position))
            return model;
    }
}

void BookModel::pairSheetNames()
{
    // Files written elsewhere may name more or fewer sheets than they hold.
    std::vector<Workbook::BoundSheet> &names = globals_.boundSheets_;
    if (names.size() > worksheets_.size())
        names.resize(worksheets_.size());
    // The number goes up even when a name is taken. With "Sheet3" as the one name for three
    // worksheets, this adds "Sheet2", skips "Sheet3" and adds "Sheet4".
    for (int n = int(names.size()) + 1; names.size() < worksheets_.size(); ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "Sheet%d", n);
        const ShortXLUnicodeString record = nameRecord(std::string(name));
        if (findSheet(record) >= 0)
            continue;
        names.emplace_back();
        names.back().name_ = record;
    }
}

} // namespace BiffXl
