// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Emscripten 3.1.6's libc++ has <charconv> for integers only. The core's
// floating-point uses (scientific to_chars with a precision, plain
// from_chars of a double) get a fallback over snprintf and strtod, which
// match it there: wasm has no locale but "C". Force-included into the wasm
// build only.

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace std {

inline to_chars_result to_chars(char* first, char* last, double value, chars_format format,
                                int precision) {
    const char* pattern = format == chars_format::scientific ? "%.*e"
                          : format == chars_format::fixed    ? "%.*f"
                                                             : "%.*g";
    const auto room = static_cast<std::size_t>(last - first);
    const int n = std::snprintf(nullptr, 0, pattern, precision, value);
    if (n < 0 || static_cast<std::size_t>(n) > room) {
        return {last, errc::value_too_large};
    }
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(text.data(), text.size(), pattern, precision, value);
    text.copy(first, static_cast<std::size_t>(n));
    return {first + n, errc()};
}

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
    // What from_chars reads: an optional minus, digits, a point, an exponent;
    // strtod would also take spaces, a plus and hexadecimal.
    const char* end = first;
    if (end != last && *end == '-') {
        ++end;
    }
    while (end != last && ((*end >= '0' && *end <= '9') || *end == '.' || *end == 'e' ||
                           *end == 'E' || *end == '+' || *end == '-')) {
        ++end;
    }
    const std::string text(first, end);
    if (text.empty() || text == "-") {
        return {first, errc::invalid_argument};
    }
    char* parsed = nullptr;
    errno = 0;
    const double result = std::strtod(text.c_str(), &parsed);
    if (parsed == text.c_str()) {
        return {first, errc::invalid_argument};
    }
    const char* stop = first + (parsed - text.c_str());
    if (errno == ERANGE) {
        return {stop, errc::result_out_of_range};
    }
    value = result;
    return {stop, errc()};
}

} // namespace std
