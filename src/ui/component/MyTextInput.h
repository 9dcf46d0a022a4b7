#pragma once
#include <memory>

#include "platform/controls/TextInput.h"

// The text input the game's framed field keeps as its invisible editing field.
class MyTextInput : public platform::TextInput {
public:
    static std::shared_ptr<MyTextInput> create() { return std::make_shared<MyTextInput>(); }
};
