#pragma once
// The picture type and its readers live in platform/pictures.h, below every
// folder that paints; this name stays for files that still include it here.
#include "platform/pictures.h"  // IWYU pragma: export
