// SPDX-License-Identifier: GPL-3.0-or-later
#include "timing/core/DiagramPicture.h"

#include "timing/core/WaveformText.h"

#include <cstdio>

namespace pelmora {

namespace {

// Turns a waveform into a flat list of lines, polygons and texts, with y growing downwards.
// LayOutDiagram works out the size from the number of half T-states and rows, then adds the
// heading, the grid and the rows from top to bottom, so the waves come after the grid and lie over
// it when drawn in order. All rows take their x from HalfX and so share one time axis. Pin and Bus
// join equal neighbouring halves into one shape, and shapes name an ink, not a colour.
constexpr double Margin = 12;
constexpr double NameWidth = 9 * DiagramCharWidth; // "AD7-AD0" and room
constexpr double TWidth = 44;
constexpr double HalfWidth = TWidth / 2;
constexpr double HeadingY = 20;
constexpr double CycleY = 44;
constexpr double TStateY = 62;
constexpr double FirstRow = 72;
constexpr double RowHeight = 30;
constexpr double Swing = 8;     // from a row's middle to its high or low level
constexpr double Slant = 4;     // a bus value's slanted ends
constexpr double HatchStep = 8; // between the strokes of an unspecified bus
constexpr double BarAbove = 10; // an active-low name's bar, over the baseline

// Appends shapes to a picture it only refers to, so the picture must outlive it. The order of the
// calls is the order of drawing.
class Painter {
public:
    explicit Painter(DiagramPicture& picture) : Picture(picture) {}

    void Line(Ink ink, DiagramPoint a, DiagramPoint b, bool dashed = false) {
        DiagramShape s;
        s.Kind = DiagramShape::Form::Line;
        s.Colour = ink;
        s.Points = {a, b};
        s.Dashed = dashed;
        Picture.Shapes.push_back(std::move(s));
    }
    void Polygon(Ink ink, std::vector<DiagramPoint> corners) {
        DiagramShape s;
        s.Kind = DiagramShape::Form::Polygon;
        s.Colour = ink;
        s.Points = std::move(corners);
        Picture.Shapes.push_back(std::move(s));
    }
    void Text(Ink ink, DiagramPoint at, std::string text, Anchor align, bool bold = false) {
        DiagramShape s;
        s.Kind = DiagramShape::Form::Text;
        s.Colour = ink;
        s.Points = {at};
        s.Text = std::move(text);
        s.Align = align;
        s.Bold = bold;
        Picture.Shapes.push_back(std::move(s));
    }

private:
    DiagramPicture& Picture;
};

// Counts bytes at a fixed width each, which holds for ASCII text in a monospaced font.
double TextWidth(const std::string& text) {
    return static_cast<double>(text.size()) * DiagramCharWidth;
}

// The left edge of a half T-state, 22 units each: half 3 starts 66 units after the name column.
// The number of halves itself is a valid argument and gives the right end of the diagram.
double HalfX(std::size_t half) {
    return Margin + NameWidth + static_cast<double>(half) * HalfWidth;
}

// As y grows downwards, High is the smaller value: in a row with its middle at 87, High is at 79,
// Low at 95 and any other level at 87.
double LevelY(double middle, Level level) {
    return level == Level::High ? middle - Swing : level == Level::Low ? middle + Swing : middle;
}

void Name(Painter& p, double middle, SignalLabel label) {
    const std::string name = label.Name;
    const double baseline = middle + 4;
    p.Text(Ink::Text, {Margin, baseline}, name, Anchor::Start);
    // Barred counts characters from the end of the name: with 2 of 5 barred, the bar starts after
    // the third character and runs to the end.
    if (label.Barred > 0) {
        const double from = Margin + TextWidth(name.substr(0, name.size() - label.Barred));
        p.Line(Ink::Text, {from, baseline - BarAbove},
               {Margin + TextWidth(name), baseline - BarAbove});
    }
}

// A pin: a level in each half, a vertical edge where it changes; a floating
// pin is drawn at mid height, dashed.
void Pin(Painter& p, const Waveform& w, Signal signal, double middle) {
    // Each pass takes the longest run of one level. For High, High, Low it draws a line over
    // halves 0 and 1, an edge at the start of half 2, then a line over half 2.
    const std::size_t n = w.Halves.size();
    std::size_t start = 0;
    while (start < n) {
        const Level level = w.Halves[start].At(signal);
        std::size_t end = start + 1;
        while (end < n && w.Halves[end].At(signal) == level)
            ++end;
        const double y = LevelY(middle, level);
        p.Line(Ink::Wave, {HalfX(start), y}, {HalfX(end), y}, level == Level::Float);
        // The last run has no following level and so gets no edge.
        if (end < n)
            p.Line(Ink::Wave, {HalfX(end), y},
                   {HalfX(end), LevelY(middle, w.Halves[end].At(signal))});
        start = end;
    }
}

std::string HexByte(std::uint8_t value) {
    char buf[4];
    std::snprintf(buf, sizeof buf, "%02X", value);
    return buf;
}

// A bus: a floating bus at mid height, a value in the crossed outline of
// Intel's drawings with the value inside, an unspecified one hatched. Every
// cycle puts out its address anew, the same as the last one or not.
void Bus(Painter& p, const Waveform& w, bool high, double middle) {
    const auto at = [&](std::size_t i) { return high ? w.Halves[i].High : w.Halves[i].Low; };
    const std::size_t n = w.Halves.size();
    // Marks the halves at which a cycle begins, two halves to a T-state: a cycle with FirstT 4
    // marks half 8.
    std::vector<bool> starts(n + 1, false);
    for (const WaveCycle& c : w.Cycles)
        starts[static_cast<std::size_t>(c.FirstT) * 2] = true;
    const double top = middle - Swing;
    const double bottom = middle + Swing;
    std::size_t start = 0;
    while (start < n) {
        const BusValue value = at(start);
        std::size_t end = start + 1;
        // A cycle's start ends the run even when the value stays equal, so the same byte in two
        // cycles gets two outlines.
        while (end < n && at(end) == value && !starts[end])
            ++end;
        const double a = HalfX(start);
        const double b = HalfX(end);
        if (value.State == BusState::Float) {
            p.Line(Ink::Wave, {a, middle}, {b, middle});
        } else {
            // The outline comes to a point at mid height on both sides, so two neighbouring values
            // meet in a cross. The shortest run, one half of 22 units, still has 14 between its
            // slants.
            p.Polygon(Ink::Wave, {{a, middle},
                                  {a + Slant, top},
                                  {b - Slant, top},
                                  {b, middle},
                                  {b - Slant, bottom},
                                  {a + Slant, bottom}});
            if (value.State == BusState::Unspecified) {
                // A stroke is drawn only if it fits whole between the slants: a run of 44 units
                // has 36 there and gets four strokes of 8.
                for (double x = a + Slant; x + HatchStep <= b - Slant; x += HatchStep)
                    p.Line(Ink::Hatch, {x, bottom}, {x + HatchStep, top});
            } else {
                p.Text(Ink::Value, {(a + b) / 2, middle + 4}, HexByte(value.Value), Anchor::Middle);
            }
        }
        start = end;
    }
}

// "M2 Memory Read", or as much of it as the cycle's width holds.
std::string CycleLabel(const WaveCycle& c, std::size_t index) {
    // A cycle of 4 T-states has 4 * 44 - 4 = 172 units of room. The labels are tried from long to
    // short: number and name, name alone, and at last the number, which is used without a test.
    const double room = c.Cycle.TStates * TWidth - 4;
    std::string number = "M" + std::to_string(index + 1);
    for (const std::string& label : {number + " " + c.Name, c.Name}) {
        if (TextWidth(label) <= room)
            return label;
    }
    return number;
}

} // namespace

DiagramPicture LayOutDiagram(const Waveform& w) {
    DiagramPicture picture;
    Painter p(picture);
    // One row for each signal, less INTA's when unused, plus two for the buses. This must agree
    // with the rows drawn below, or the grid and the height no longer fit them.
    const int rows = static_cast<int>(SignalCount) - (w.UsesInta ? 0 : 1) + 2;
    const double bottom = FirstRow + rows * RowHeight;
    const double right = HalfX(w.Halves.size());
    picture.Width = right + Margin;
    picture.Height = bottom + Margin;

    p.Text(Ink::Text, {Margin, HeadingY}, WaveformHeading(w), Anchor::Start, true);

    // The grid: T-state boundaries dashed, cycle boundaries solid and
    // taller, under the cycles' names.
    for (int t = 0; t <= w.TStates(); ++t) {
        const double x = HalfX(static_cast<std::size_t>(t) * 2);
        p.Line(Ink::Grid, {x, TStateY - 12}, {x, bottom}, true);
    }
    for (std::size_t i = 0; i < w.Cycles.size(); ++i) {
        const WaveCycle& c = w.Cycles[i];
        const double x = HalfX(static_cast<std::size_t>(c.FirstT) * 2);
        const double end = x + c.Cycle.TStates * TWidth;
        p.Line(Ink::Grid, {x, CycleY - 14}, {x, bottom});
        p.Text(Ink::Text, {(x + end) / 2, CycleY}, CycleLabel(c, i), Anchor::Middle, true);
        // The numbering starts again at T1 in each cycle, each label centred in its T-state.
        for (int t = 0; t < c.Cycle.TStates; ++t)
            p.Text(Ink::Text, {x + t * TWidth + HalfWidth, TStateY}, "T" + std::to_string(t + 1),
                   Anchor::Middle);
    }
    // The loop draws only the left edge of each cycle, so the last one is closed here.
    p.Line(Ink::Grid, {right, CycleY - 14}, {right, bottom});

    // The first row's middle is 72 + 15 = 87; middle then moves on only after a row is drawn, so a
    // skipped INTA leaves no gap.
    double middle = FirstRow + RowHeight / 2;
    for (std::size_t s = 0; s < SignalCount; ++s) {
        const auto signal = static_cast<Signal>(s);
        if (signal == Signal::Inta && !w.UsesInta)
            continue;
        Name(p, middle, LabelOf(signal));
        Pin(p, w, signal, middle);
        middle += RowHeight;
    }
    p.Text(Ink::Text, {Margin, middle + 4}, "A15-A8", Anchor::Start);
    Bus(p, w, true, middle);
    middle += RowHeight;
    p.Text(Ink::Text, {Margin, middle + 4}, "AD7-AD0", Anchor::Start);
    Bus(p, w, false, middle);
    return picture;
}

} // namespace pelmora
