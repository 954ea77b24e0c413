#pragma once

#include <QtGlobal>

// "offset.bin" in the working folder: S signed 32-bit offsets, then T
// signed 32-bit module temperatures, little-endian, no header.
namespace OffsetFile {

// Reads up to s offsets and then up to t temperatures; entries the file
// does not hold are left as they are. False when the file does not open.
bool load(qint32 *offsets, int s, qint32 *temperatures, int t);
// Replaces the file; false (and the file untouched) when it cannot be written.
bool save(const qint32 *offsets, int s, const qint32 *temperatures, int t);

} // namespace OffsetFile
