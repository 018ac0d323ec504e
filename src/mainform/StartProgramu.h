#pragma once
// The start of the program, step by step, from the configuration to the main window's first state.

namespace StartProgramu {
}
