#pragma once

#include <QAccessible>
#include <QList>
#include <QPair>

class QWidget;

namespace toolkit {

class Edit;
class Form;

// The accessible sides of our own controls, made by the factory in accessibility.cpp.
QAccessibleInterface* accessibleEdit(Edit* edit);
QAccessibleInterface* accessibleForm(Form* form);
QAccessibleInterface* accessibleApplication();

} // namespace toolkit
