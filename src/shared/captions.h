#pragma once

#include "shared/ui_texts.h"

class QWidget;

namespace vesk {

// Sets the texts of a window's controls from the caption table, finding each control by its object
// name: a button's or label's caption, a tab's text, a grid's column header, a combo box's item.
void ApplyCaptions(QWidget* form, const char* form_name, Language language);

// Gives the controls the texts they are designed with (a grid header without a designed text is
// left empty).
void ApplyDesignedCaptions(QWidget* form, const char* form_name);

}  // namespace vesk
