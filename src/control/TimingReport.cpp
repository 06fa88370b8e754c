/*
 * Turns a count of T-states into the sentence shown when a program ends, with the time written as
 * a plain decimal number. Text multiplies the count by the report's factor and hands the product
 * to FormatSignificant15. That function has the value rounded in scientific form, then takes the
 * digits and the exponent apart and puts the decimal separator in by hand. Nothing is stored
 * between calls, and the locale enters only through the separator passed in.
 */
#include "control/TimingReport.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace pelmora {

std::string FormatSignificant15(double value, std::string_view decimalSeparator) {
    if (!std::isfinite(value)) {
        // NaN is the only value that differs from itself.
        return value != value ? "NaN" : (value < 0 ? "-Infinity" : "Infinity");
    }
    // Scientific with 14 decimals rounds to exactly 15 significant digits:
    // d.dddddddddddddde±XX. to_chars ignores the C locale, which Qt sets to
    // the user's (a German one would write "3,25e+01").
    char buf[40];
    const auto written = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    std::string_view s(buf, static_cast<std::size_t>(written.ptr - buf));

    std::string out;
    // The sign is taken off here and put back once zero is ruled out, so that the digits can be
    // handled alone.
    if (s.front() == '-') {
        s.remove_prefix(1);
    }
    const auto e = s.find('e');
    std::string digits;
    for (char c : s.substr(0, e)) {
        if (c != '.') {
            digits += c;
        }
    }
    const int exponent = std::atoi(std::string(s.substr(e + 1)).c_str());
    // One digit always stays, so zero ends as "0" and not as an empty text.
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    if (digits == "0") {
        return "0"; // also for -0.0
    }
    if (value < 0) {
        out += '-';
    }

    if (exponent >= 0) {
        const auto intDigits = static_cast<std::size_t>(exponent) + 1;
        // No fraction is left, so zeros fill up to the units: 1200 has digits 12 and exponent 3,
        // hence 4 places and two zeros. 32.5 has digits 325 and exponent 1, and is split after two
        // digits.
        if (digits.size() <= intDigits) {
            out += digits;
            out.append(intDigits - digits.size(), '0');
        } else {
            out += digits.substr(0, intDigits);
            out += decimalSeparator;
            out += digits.substr(intDigits);
        }
    } else {
        out += '0';
        out += decimalSeparator;
        // The exponent counts the place of the first digit: 0.00975 has digits 975 and exponent
        // -3, so two zeros follow the separator.
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
    }
    return out;
}

std::string TimingReport::Text(std::string_view decimalSeparator) const {
    std::string text = "End of code encountered. The program would take ";
    text += FormatSignificant15(Microseconds(), decimalSeparator);
    text += " microsec on 8085 (";
    text += std::to_string(TStates);
    text += " T-States)";
    return text;
}

} // namespace pelmora
