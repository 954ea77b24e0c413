#pragma once

// Registers the engine's records with Qt's meta-type system so that they can
// cross threads by value. Called once at start-up; calling again is harmless.
void registerEngineMetaTypes();
