// SPDX-License-Identifier: MIT
#pragma once

#include <QLabel>

// The window's prompt: a label in the prompt's own font, which the form file cannot describe
// (it keeps whole points only).
class PromptLine : public QLabel {
    Q_OBJECT

public:
    explicit PromptLine(QWidget *parent = nullptr);
};
