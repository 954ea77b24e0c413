#pragma once

// Registers the views' records so that they can travel through signals.
void registerViewsMetaTypes();
