// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/core/ColourScheme.h"

#include <gtest/gtest.h>

namespace pelmora {
namespace {

TEST(ColourSchemeTest, ContrastRatioKnownValues) {
    // Black and white give the largest ratio, 21, in either order of the arguments; equal colours
    // give the smallest, 1.
    EXPECT_DOUBLE_EQ(ContrastRatio({0, 0, 0}, {255, 255, 255}), 21.0);
    EXPECT_DOUBLE_EQ(ContrastRatio({255, 255, 255}, {0, 0, 0}), 21.0);
    EXPECT_DOUBLE_EQ(ContrastRatio({90, 90, 90}, {90, 90, 90}), 1.0);
    // Mid grey on white, the guidelines' own example, just misses 4.5.
    EXPECT_NEAR(ContrastRatio({119, 119, 119}, {255, 255, 255}), 4.48, 0.01);
    // The dark theme the editor looked like before: black text on dark grey.
    EXPECT_LT(ContrastRatio({0, 0, 0}, {53, 53, 53}), 2.0);
}

TEST(ColourSchemeTest, DarknessOfAPalette) {
    // Both colours count: a dark grey paired with white is a dark palette, a light grey paired
    // with black is not.
    EXPECT_TRUE(IsDarkPalette({53, 53, 53}, {255, 255, 255}));
    EXPECT_FALSE(IsDarkPalette({239, 239, 239}, {0, 0, 0}));
}

TEST(ColourSchemeTest, LightSchemeIsTheClassicLook) {
    const ColourScheme s = LightScheme();
    EXPECT_FALSE(s.Dark);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(s.EditorBackground, (Rgb{255, 255, 255}));
    EXPECT_EQ(s.EditorText, (Rgb{0, 0, 0}));
    EXPECT_EQ(s.Mnemonic, (Rgb{0, 0, 255}));
    EXPECT_EQ(s.Comment, (Rgb{125, 0, 0}));
    EXPECT_EQ(s.AddressBackground, (Rgb{228, 255, 204}));
    EXPECT_EQ(s.DataBackground, (Rgb{253, 255, 199}));
    EXPECT_EQ(s.BoxBackground, (Rgb{224, 224, 224}));
    // The desktop's own selection.
    EXPECT_FALSE(s.SelectionBackground);
    // One role stands for the whole scheme here, to show that false selects the light one.
    EXPECT_EQ(SchemeFor(false).Mnemonic, s.Mnemonic);
}

TEST(ColourSchemeTest, EveryRoleReadsWellInBothSchemes) {
    for (const bool dark : {false, true}) {
        const ColourScheme s = SchemeFor(dark);
        EXPECT_EQ(s.Dark, dark);
        const auto pairs = SchemePairs(s);
        // The dark scheme has one pair more. The count is checked because a pair missing from the
        // list would otherwise go untested without any failure.
        EXPECT_EQ(pairs.size(), dark ? 11u : 10u);
        // EXPECT rather than ASSERT, so one run reports each role that reads badly, in both
        // schemes.
        for (const ColourPair& pair : pairs)
            EXPECT_GE(ContrastRatio(pair.Text, pair.Background), ReadableContrast)
                << pair.Role << (dark ? " dark" : " light");
    }
}

} // namespace
} // namespace pelmora
