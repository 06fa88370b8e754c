// SPDX-License-Identifier: GPL-3.0-or-later
#include "timing/core/DiagramInks.h"
#include "timing/core/DiagramPicture.h"
#include "timing/core/DiagramSteps.h"
#include "timing/core/DiagramSvg.h"
#include "timing/core/WaveformText.h"

#include <gtest/gtest.h>

namespace pelmora {
namespace {

// Follows a sample step down the drawing chain: WaveformOf makes the waveform, LayOutDiagram turns
// it into shapes on a page, and DiagramSvg writes those shapes out with a set of inks. The picture
// is judged by its text shapes, which Texts collects in their stored order, and by its points, the
// SVG by pieces of its source, and the inks by their contrast.
std::vector<std::string> Texts(const DiagramPicture& p) {
    std::vector<std::string> out;
    for (const DiagramShape& s : p.Shapes) {
        if (s.Kind == DiagramShape::Form::Text)
            out.push_back(s.Text);
    }
    return out;
}

// Compares whole texts, so "50" has to be a label of its own and is not found inside "CALL 9050".
bool Holds(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// CALL: the longest documented instruction, every cycle named over its
// T-states, the pins and buses named, the values on the buses, and all of
// it inside the picture.
TEST(DiagramPicture, LaysOutCyclesStatesNamesAndValues) {
    const Waveform w = WaveformOf(SampleStep(0xCD, true));
    const DiagramPicture p = LayOutDiagram(w);
    const std::vector<std::string> texts = Texts(p);
    // 03 is the low byte of the return address, 8000h + 3 = 8003h, which CALL pushes last, in M5.
    // EF comes from the stack address.
    for (const char* text : {"M1 Opcode Fetch",
                             "M2 Memory Read",
                             "M3 Memory Read",
                             "M4 Memory Write",
                             "M5 Memory Write",
                             "T1",
                             "T6",
                             "CLK",
                             "ALE",
                             "IO/M",
                             "S1",
                             "S0",
                             "RD",
                             "WR",
                             "A15-A8",
                             "AD7-AD0",
                             "8000h  CALL 9050  18 T-states",
                             "CD",
                             "50",
                             "EF",
                             "03"})
        EXPECT_TRUE(Holds(texts, text)) << text;
    // A plain CALL acknowledges no interrupt, so the picture has no row for that signal.
    EXPECT_FALSE(Holds(texts, "INTA"));
    for (const DiagramShape& s : p.Shapes) {
        // A point right on the border still counts as inside.
        for (const DiagramPoint& pt : s.Points) {
            EXPECT_GE(pt.X, 0);
            EXPECT_LE(pt.X, p.Width);
            EXPECT_GE(pt.Y, 0);
            EXPECT_LE(pt.Y, p.Height);
        }
    }
    // Each T-state as wide as the next: 18 of them, more than HLT's 5.
    const DiagramPicture halt = LayOutDiagram(WaveformOf(SampleStep(0x76, true)));
    // 18 against 5 T-states is 3.6 times as many, but the parts of the page that do not grow with
    // them lower the ratio, so only twice the width is asked.
    EXPECT_GT(p.Width, halt.Width * 2);
    EXPECT_TRUE(Holds(Texts(halt), "Halt"));
}

TEST(DiagramSvg, HoldsThePictureTitleAndDescription) {
    const Waveform w = WaveformOf(SampleStep(0x32, true));
    const std::string svg =
        DiagramSvg(LayOutDiagram(w), LightInks(), "Timing <STA> & more", DescribeWaveform(w));
    EXPECT_TRUE(svg.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg "));
    EXPECT_TRUE(svg.ends_with("</svg>\n"));
    // The title holds all three characters that would break the XML if they were copied as they
    // are.
    EXPECT_NE(svg.find("<title>Timing &lt;STA&gt; &amp; more</title>"), std::string::npos);
    EXPECT_NE(svg.find("<desc>Timing diagram of 8000h  STA 9050"), std::string::npos);
    EXPECT_NE(svg.find("font-weight=\"bold\">M4 Memory Write</text>"), std::string::npos);
    EXPECT_NE(svg.find("fill=\"#ffffff\""), std::string::npos);
    // Neither scripts nor references: the picture must stand on its own.
    EXPECT_EQ(svg.find("<script"), std::string::npos);
    EXPECT_EQ(svg.find("href"), std::string::npos);
}

TEST(DiagramInks, ReadOnTheirBackgrounds) {
    for (const DiagramInks& inks : {LightInks(), DarkInks()}) {
        EXPECT_GE(ContrastRatio(inks.Text, inks.Background), ReadableContrast);
        EXPECT_GE(ContrastRatio(inks.Value, inks.Background), ReadableContrast);
        EXPECT_GE(ContrastRatio(inks.Wave, inks.Background), ReadableContrast);
        // Grid and hatch are not there to be read, so a lower limit does for them than for texts,
        // values and waves.
        EXPECT_GE(ContrastRatio(inks.Grid, inks.Background), 3.0);
        EXPECT_GE(ContrastRatio(inks.Hatch, inks.Background), 3.0);
    }
}

} // namespace
} // namespace pelmora
