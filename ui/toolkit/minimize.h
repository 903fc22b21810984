#pragma once

class QWidget;

namespace toolkit {

// Takes every visible window of the program off the screen together; restoring the main window
// from the task list brings the others back as they were.
void minimize(QWidget* mainWindow);

} // namespace toolkit
