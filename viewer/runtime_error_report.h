#pragma once

#include <string>

class QWidget;

namespace gelmor {

class RuntimeError;

// The one line that names a run-time error, as written on stderr.
std::string RuntimeErrorLine(const RuntimeError& error);

// Whether the program shows its windows to a person: not under the offscreen
// or minimal platforms that tests and scripts use.
bool OnRealDisplay();

// Tells a person who started the program from a desktop menu, and so sees no
// stderr, why it ended.
void ShowRuntimeErrorBox(QWidget* parent, const std::string& line);

} // namespace gelmor
