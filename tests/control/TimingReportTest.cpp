/*
 * Checks the sentence that reports a program's running time and the number formatting behind it. A
 * T-state count times a factor gives microseconds, which are rounded to 15 significant digits and
 * written with the decimal separator passed in. The last test repeats this under a C locale with a
 * decimal comma, which it finds or builds, then restores the process locale before judging the
 * text.
 */
#include "control/TimingReport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <stdlib.h>

namespace pelmora {
namespace {

TEST(TimingReportTest, TextNamesMicrosecondsAndTStates) {
    // 12 T-states at 0.325 give 3.9, with a point because no separator is passed.
    EXPECT_EQ((TimingReport{12, kRunMicrosecondsPerTState}.Text()),
              "End of code encountered. The program would take 3.9 microsec on 8085 "
              "(12 T-States)");
    // At the step factor 100 T-states give 33, a whole number, so the comma passed in does not
    // appear.
    EXPECT_EQ((TimingReport{100, kStepMicrosecondsPerTState}.Text(",")),
              "End of code encountered. The program would take 33 microsec on 8085 "
              "(100 T-States)");
    EXPECT_EQ((TimingReport{100, kRunMicrosecondsPerTState}.Text(",")),
              "End of code encountered. The program would take 32,5 microsec on 8085 "
              "(100 T-States)");
}

TEST(TimingReportTest, MicrosecondsRoundToFifteenSignificantDigits) {
    struct Case {
        std::int64_t tstates;
        double factor;
        const char* text;
    };
    const Case cases[] = {
        {0, 0.325, "0"},
        {3, 0.325, "0.975"}, // the product is 0.9750000000000001
        {100, 0.325, "32.5"},
        {100, 0.33, "33"},
        {1, 0.33, "0.33"},
        {7, 0.33, "2.31"}, // 2.3100000000000001
        {123456789012, 0.325, "40123456428.9"},
        {4000000000000000000, 0.325, "1300000000000000000"}, // no exponent
        {9223372036854775807, 0.33, "3043712772162080000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tstates);
        EXPECT_EQ(FormatSignificant15(static_cast<double>(c.tstates) * c.factor), c.text);
    }
    EXPECT_EQ(FormatSignificant15(0.0000001), "0.0000001");
    EXPECT_EQ(FormatSignificant15(0.1 + 0.2), "0.3");
    EXPECT_EQ(FormatSignificant15(-1.5, ","), "-1,5");
    // Digits past the fifteenth become zeros after rounding: 123456789012345|678 rounds up to
    // 123456789012346 and 000 fills the places.
    EXPECT_EQ(FormatSignificant15(123456789012345678.0), "123456789012346000");
}

} // namespace
} // namespace pelmora

namespace pelmora {
namespace {

// A locale with a decimal comma: an installed one, or one compiled into a
// folder of the test's own from the system's locale sources.
bool UseCommaLocale(const std::string& folder) {
    // setlocale returns null for a locale that is not installed. On success the locale stays set,
    // so the caller must restore it.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
        if (std::setlocale(LC_NUMERIC, name))
            return true;
    }
    const std::string compile = "localedef -i de_DE -f UTF-8 '" + folder +
                                "/de_DE.UTF-8' >/dev/null 2>&1";
    if (std::system(compile.c_str()) != 0)
        return false;
    // Must come before setlocale, which searches LOCPATH for the locale just compiled.
    setenv("LOCPATH", folder.c_str(), 1);
    return std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
}

// The GUI runs with the C library set to the user's locale; a comma locale
// must not leak its separator into the digits.
TEST(TimingReportTest, CLibraryLocaleDoesNotChangeTheDigits) {
    // Copied into a string because a later setlocale call may overwrite the buffer it returned.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    // mkdtemp replaces the X characters in place, so this has to be a writable array.
    char folder[] = "/tmp/pelmora-locale-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const bool comma = UseCommaLocale(folder);
    std::string text;
    if (comma)
        text = TimingReport{100, kRunMicrosecondsPerTState}.Text(",");
    // Restoring and deleting come before the skip and the check, because GTEST_SKIP returns from
    // the test at once.
    std::setlocale(LC_NUMERIC, before.c_str());
    std::filesystem::remove_all(folder);
    if (!comma)
        GTEST_SKIP() << "no locale with a decimal comma can be had here";
    EXPECT_EQ(text,
              "End of code encountered. The program would take 32,5 microsec on 8085 (100 T-States)");
}

} // namespace
} // namespace pelmora
