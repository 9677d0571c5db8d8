// SPDX-License-Identifier: MIT
#include "main_window/prompt_line.h"

#include "main_window/form_font.h"

// Gives the label its fractional-point font as it is built.
PromptLine::PromptLine(QWidget *parent) : QLabel(parent) {
    setFont(main_window::promptFont());
}
