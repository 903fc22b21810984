#pragma once

#include <QAccessible>
#include <QList>
#include <QPair>

class QWidget;

namespace toolkit {

class FilteredLineEdit;
class FramelessWindow;

// The accessible sides of our own controls, made by the factory in accessibility.cpp.
QAccessibleInterface* accessibleEdit(FilteredLineEdit* edit);
QAccessibleInterface* accessibleForm(FramelessWindow* form);
QAccessibleInterface* accessibleApplication();

} // namespace toolkit
