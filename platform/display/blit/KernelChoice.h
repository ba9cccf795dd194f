/// @file
/// Internal to platform/display/blit: which of the blit kernels every blit uses. ORVEX_BLIT_ISA
/// names them (portable, avx2 or avx512); without it the widest this processor runs is taken.
/// The setting is read as the program starts: an unknown name, or kernels this processor cannot
/// run, end the program there, with one line and exit code 1. Tests and benchmarks may switch
/// among the kernels the processor runs.
#pragma once

#include <string>

#include "platform/display/blit/BlitKernels.h"

namespace orvex::platform::kernels {

// The variant in use: the one ORVEX_BLIT_ISA names, else the widest supported one, unless
// chosen otherwise.
const InstructionSet& activeInstructionSet();
// Use the named variant (empty: the setting's or the widest again). false when this
// processor cannot run it or the name is unknown; the choice is then unchanged.
bool useInstructionSet(const std::string& name);

}  // namespace orvex::platform::kernels
