// The pieces of colour syntax: splitting a value into tokens and reading its numbers. Numbers
// are read strictly (the whole token must be a finite decimal number in the C locale), so that a
// malformed colour is recognised as such and written back unchanged instead of being guessed at.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace xpsblack {

// The tokens of text between any of the separator characters; empty tokens are dropped.
std::vector<std::u16string_view> SplitTokens(std::u16string_view text, std::u16string_view separators);

// The token as a finite number (optional sign, digits, decimal point, exponent); false otherwise.
bool ReadNumber(std::u16string_view token, double* value);

// Two hex digits as 0..255; false when either is not a hex digit.
bool ReadHexPair(char16_t high, char16_t low, int* value);

// ASCII lower-casing (A-Z only), as the framework's texts are compared.
std::u16string LowerAscii(std::u16string_view text);

// The number with the framework's six decimals ("%.6f").
std::u16string SixDecimals(double value);

}  // namespace xpsblack
