#pragma once
#include <memory>

#include "platform/controls/Radio.h"

// The settings popup's radio: its label in the 25 format, aligned to the
// leading side of the language current when it is made.
class MyRadio : public platform::Radio {
public:
    MyRadio();
    static std::shared_ptr<MyRadio> create() { return std::make_shared<MyRadio>(); }
};
