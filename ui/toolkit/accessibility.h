#pragma once

namespace toolkit {

// Makes our own controls readable through the desktop's accessibility interface: the gauge is
// a progress bar with a value, the pictures are graphics. Call once, after the application object
// exists.
void installAccessibility();

} // namespace toolkit
