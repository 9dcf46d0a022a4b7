/*
 * Makes both the editor and its inner text field fully transparent.
 */
#include "engine/display/MyTextFieldTextEditor.h"

void MyTextFieldTextEditor::initialize() {
    setAlpha(0);
    textField()->setAlpha(0);
}
