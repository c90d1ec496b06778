#pragma once
#include <cstddef>

#include "ParamSet.h"

// The version-11 parameter messages: every key in the order sent (ascending byte order), its
// printed kind and the current default.
extern const ParamSpec kServerParamSpecs[];
extern const std::size_t kServerParamCount;
extern const ParamSpec kPlayerParamSpecs[];
extern const std::size_t kPlayerParamCount;
