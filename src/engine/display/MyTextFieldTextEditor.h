#pragma once
#include "platform/controls/TextEditor.h"

// The text editor every text input of the game gets from the theme. It is
// made fully transparent when it initialises: the typed text, the caret and
// any composition are never drawn by the editor itself; the custom text
// input draws the text in labels of its own.
class MyTextFieldTextEditor : public platform::TextEditor {
public:
    void initialize() override;
};
