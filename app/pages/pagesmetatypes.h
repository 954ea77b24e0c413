#pragma once

// Registers the settings records so that they can pass queued connections.
void registerPagesMetaTypes();
