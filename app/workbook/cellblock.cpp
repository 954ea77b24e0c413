/*
 * Holds one cell record together with its code and passes reading, writing and sizing on to that
 * record through virtual calls. The code picks the class to create, and reading takes the code
 * from the input itself. An empty holder has type_ -1 and no record, and it answers sizes and
 * positions with 0.
 */
#include "cellblock.h"

#include "bytes.h"


namespace BiffXl {

CellBlock::CellBlock() = default;
CellBlock::~CellBlock() = default;

// Must list the same codes as the switch in setType.
bool CellBlock::isCellCode(uint16_t code)
{
    switch (code) {
    case Formula::code:
    case MulRK::code:
    case MulBlank::code:
    case LabelSST::code:
    case Blank::code:
    case Number::code:
    case BoolErr::code:
    case RK::code:
        return true;
    default:
        return false;
    }
}

bool CellBlock::setType(uint16_t code)
{
    record_.reset();
    type_ = -1;
    switch (code) {
    case Formula::code:
        record_ = std::make_unique<Formula>();
        break;
    case MulRK::code:
        record_ = std::make_unique<MulRK>();
        break;
    case MulBlank::code:
        record_ = std::make_unique<MulBlank>();
        break;
    case LabelSST::code:
        record_ = std::make_unique<LabelSST>();
        break;
    case Blank::code:
        record_ = std::make_unique<Blank>();
        break;
    case Number::code:
        record_ = std::make_unique<Number>();
        break;
    case BoolErr::code:
        record_ = std::make_unique<BoolErr>();
        break;
    case RK::code:
        record_ = std::make_unique<RK>();
        break;
    default:
        return false;
    }
    // Set only once the record exists, because as() relies on type_ for its unchecked cast.
    type_ = code;
    return true;
}

// A matching code keeps the present object and its field values; -1 can't equal a 16-bit code, so
// an empty holder always goes to setType.
bool CellBlock::setTypeIfDifferent(uint16_t code) { return int32_t(code) == type_ || setType(code); }

void CellBlock::reset()
{
    record_.reset();
    type_ = -1;
}

uint32_t CellBlock::read(const uint8_t *p, uint32_t available)
{
    // Input under four bytes leaves the holder untouched, while an unknown code empties it before
    // 0 is returned.
    if (available < 4 || !setTypeIfDifferent(getU16(p)))
        return 0;
    return record_->read(p, available);
}

uint32_t CellBlock::write(uint8_t *out) { return record_ ? record_->write(out) : 0; }

uint32_t CellBlock::dataSize() { return record_ ? record_->dataSize() : 0; }

uint32_t CellBlock::recordSize() { return record_ ? record_->recordSize() : 0; }

uint16_t CellBlock::row() const { return record_ ? record_->row_ : 0; }

uint16_t CellBlock::column() const { return record_ ? record_->column_ : 0; }

} // namespace BiffXl
