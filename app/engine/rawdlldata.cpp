/*
 * Owns the two equally long arrays of a sample: copying allocates and duplicates them, moving
 * swaps pointers, and resize starts afresh.
 */
#include "rawdlldata.h"

#include <algorithm>
#include <utility>

RawDllData::RawDllData()
{
    allocate(0);
}

RawDllData::RawDllData(const RawDllData &other)
    : time(other.time)
{
    allocate(other.count);
    std::copy_n(other.values, count, values);
    std::copy_n(other.status, count, status);
}

// The source is left a valid empty record: both arrays must always exist.
RawDllData::RawDllData(RawDllData &&other)
    : RawDllData()
{
    *this = std::move(other);
}

RawDllData &RawDllData::operator=(const RawDllData &other)
{
    if (this != &other) {
        // The copy is made before anything here changes, so a failed allocation leaves this record
        // as it was.
        RawDllData copy(other);
        *this = std::move(copy);
    }
    return *this;
}

RawDllData &RawDllData::operator=(RawDllData &&other) noexcept
{
    if (this != &other) {
        // The source receives the old arrays and frees them in its own destructor.
        std::swap(count, other.count);
        std::swap(values, other.values);
        std::swap(time, other.time);
        std::swap(status, other.status);
    }
    return *this;
}

RawDllData::~RawDllData()
{
    release();
}

void RawDllData::resize(int n)
{
    release();
    allocate(n);
}

void RawDllData::allocate(int n)
{
    count = std::max(0, n);
    // The parentheses zero the entries, so each status starts as NegativeOverload, not Valid.
    values = new float[count]();
    status = new qint16[count]();
}

void RawDllData::release() noexcept
{
    delete[] values;
    delete[] status;
    values = nullptr;
    status = nullptr;
    count = 0;
}
