// SPDX-License-Identifier: GPL-3.0-or-later
#include "timing/core/DiagramSvg.h"

#include <cstdio>

namespace pelmora {

namespace {

// Writes a laid-out picture as SVG text: the root element, title and description, a background
// rectangle, then one element for each shape. SVG paints in document order, so the background has
// to come first and a later shape covers an earlier one. The small helpers turn numbers, colours,
// texts and alignments into the form the markup needs. A line must bring at least two points and a
// text at least one, as they are read by index.
std::string Number(double value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", value);
    std::string text = buf;
    // A whole number loses its decimal: 12.0 is written as 12, while 7.2 stays as it is.
    if (text.size() > 2 && text.ends_with(".0"))
        text.resize(text.size() - 2);
    return text;
}

std::string Colour(Rgb c) {
    // The hash sign, six hex digits and the closing null fill these eight bytes exactly.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.R, c.G, c.B);
    return buf;
}

// Goes through the text once, character by character, so the ampersands it writes are not escaped
// again. Single quotes pass unchanged, so the result fits element text or a double-quoted
// attribute, not a single-quoted one.
std::string Escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

const char* AnchorName(Anchor anchor) {
    switch (anchor) {
    case Anchor::Start:
        break;
    case Anchor::Middle:
        return "middle";
    case Anchor::End:
        return "end";
    }
    return "start";
}

} // namespace

std::string DiagramSvg(const DiagramPicture& picture, const DiagramInks& inks,
                       std::string_view title, std::string_view description) {
    const std::string w = Number(picture.Width);
    const std::string h = Number(picture.Height);
    // The viewBox has the same size as the drawing, so one unit is one pixel and the coordinates
    // go out unscaled. The two white-space settings keep runs of spaces in the texts, which XML
    // viewers would otherwise collapse.
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
                      w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h +
                      "\" xml:space=\"preserve\" style=\"white-space:pre\" "
                      "font-family=\"'Liberation Mono', 'Courier New', monospace\" "
                      "font-size=\"" +
                      Number(DiagramFontSize) + "\">\n";
    svg += "<title>" + Escaped(title) + "</title>\n";
    svg += "<desc>" + Escaped(description) + "</desc>\n";
    svg += "<rect x=\"0\" y=\"0\" width=\"" + w + "\" height=\"" + h + "\" fill=\"" +
           Colour(inks.Background) + "\"/>\n";
    for (const DiagramShape& s : picture.Shapes) {
        const std::string colour = Colour(inks.Of(s.Colour));
        switch (s.Kind) {
        case DiagramShape::Form::Line:
            svg += "<line x1=\"" + Number(s.Points[0].X) + "\" y1=\"" + Number(s.Points[0].Y) +
                   "\" x2=\"" + Number(s.Points[1].X) + "\" y2=\"" + Number(s.Points[1].Y) +
                   "\" stroke=\"" + colour + "\"" + (s.Dashed ? " stroke-dasharray=\"3 3\"" : "") +
                   "/>\n";
            break;
        case DiagramShape::Form::Polygon: {
            std::string points;
            for (const DiagramPoint& p : s.Points) {
                // A space goes between corners but not before the first, as in 0,5 3,0 10,0.
                if (!points.empty())
                    points += ' ';
                points += Number(p.X) + "," + Number(p.Y);
            }
            // SVG joins the last corner to the first by itself. Without a fill, whatever was drawn
            // earlier inside the outline stays visible.
            svg += "<polygon points=\"" + points + "\" fill=\"none\" stroke=\"" + colour + "\"/>\n";
            break;
        }
        case DiagramShape::Form::Text:
            svg += "<text x=\"" + Number(s.Points[0].X) + "\" y=\"" + Number(s.Points[0].Y) +
                   "\" fill=\"" + colour + "\"";
            // Start is SVG's default alignment, so the attribute is left out for it.
            if (s.Align != Anchor::Start)
                svg += std::string(" text-anchor=\"") + AnchorName(s.Align) + "\"";
            if (s.Bold)
                svg += " font-weight=\"bold\"";
            svg += ">" + Escaped(s.Text) + "</text>\n";
            break;
        }
    }
    svg += "</svg>\n";
    return svg;
}

} // namespace pelmora
