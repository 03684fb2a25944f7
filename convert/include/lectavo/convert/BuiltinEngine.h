// SPDX-License-Identifier: MIT
#pragma once

#include "lectavo/convert/Automation.h"
#include "lectavo/convert/PresentationApplication.h"

namespace lectavo::automation {

// Registers the built-in presentation engine as convert::kApplicationClass
// (replacing what was registered there). Every created object is a new,
// independent application with no presentation open.
void registerBuiltinEngine(ClassRegistry& registry = ClassRegistry::global());

}  // namespace lectavo::automation
