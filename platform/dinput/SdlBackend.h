// The SDL2 backend of the API layer: the one the program uses.
#pragma once

#include "platform/dinput/DInputBackend.h"

/// The process-wide SDL2 backend (created on first use, never destroyed).
DInputBackend& SdlBackendInstance();
