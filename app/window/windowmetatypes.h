#pragma once

// Registers the records that cross threads or queued connections in the
// window and in every layer below it, once at start-up (the program, its
// tests and benchmarks alike); calling again is harmless.
void registerWindowMetaTypes();
