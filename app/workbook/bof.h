#pragma once

#include "record.h"

namespace BiffXl {

// BOF (0x0809): opens a substream; its type tells globals from worksheets.
class BOF : public Record
{
public:
    static constexpr uint16_t code = 0x0809;
    static constexpr uint16_t globalsType = 0x0005;
    static constexpr uint16_t worksheetType = 0x0010;

    explicit BOF(uint16_t type = globalsType);
    uint32_t read(const uint8_t *p, uint32_t available) override;
    uint32_t write(uint8_t *out) override;

    uint16_t version_ = 0x0600;
    uint16_t type_;
    uint16_t build_ = 0x19A0;
    uint16_t year_ = 0x07CD;
    uint32_t history_ = 0xC0C9;
    uint32_t lowestVersion_ = 0x0306;
};

} // namespace BiffXl
