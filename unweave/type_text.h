// The text of a 16-bit type word, as it follows a typed name: "<int> ",
// "<far ptr><long> ", "<typidx 0181> ".
#pragma once

#include <cstdint>

void write_type_text(std::uint16_t t);
