#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace BiffXl {

// What a formula cell keeps of a FORMULA record and its companions, so that
// a loaded formula is written again as it was read.
struct FormulaData
{
    uint32_t followingCode = 0xFFFF;
    std::vector<uint8_t> expression;
    uint8_t result[8] = {};
    std::u16string stringResult;
    // Narrow (UTF-8) form of the string result.
    std::string narrowStringResult;
    // Shared formula (following code 0x04BC): its range, use count and bytes.
    uint16_t sharedFirstRow = 0;
    uint16_t sharedLastRow = 0;
    uint8_t sharedFirstColumn = 0;
    uint8_t sharedLastColumn = 0;
    uint16_t sharedUseCount = 0;
    std::vector<uint8_t> sharedFormula;
};

} // namespace BiffXl
