#pragma once
#include <string>

// A short message on the overlay: length 0 keeps it 2 s, 1 keeps it 3.5 s,
// any other value 10 s.
void toast(const std::string& text = "ungiven", int length = 1);
