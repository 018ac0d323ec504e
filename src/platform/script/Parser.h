#pragma once
// Builds the syntax tree of a unit or program file; throws script::CompileError at the first fault.

#include "Ast.h"

#include <memory>

namespace script {

std::unique_ptr<Program> parseProgram(const QString& source, const QString& fileName);

} // namespace script
