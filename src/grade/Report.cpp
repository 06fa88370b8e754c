// SPDX-License-Identifier: GPL-3.0-or-later
#include "grade/Report.h"

#include "cli/ShownText.h"

#include <algorithm>

namespace pelmora::grade {

namespace {

// Turns finished grades into three texts in memory: a CSV file, an HTML page and a table for the
// terminal. Each function walks the grades in the order given and escapes text for its own medium,
// with CsvCell, HtmlText or cli::TerminalText. The total passed along is the number of cases, and
// each score is shown against it. With no cases at all, no submission counts as having passed
// every case.
std::string CsvCell(std::string text) {
    // A leading =, +, -, @, tab or CR makes a spreadsheet run the cell.
    if (!text.empty() && std::string_view("=+-@\t\r").find(text[0]) != std::string_view::npos) {
        // Done before the test for quoting, so a cell may get both: =A1,B1 first becomes '=A1,B1
        // and then "'=A1,B1".
        text.insert(0, 1, '\'');
    }
    // Only a comma, a quote or a line break forces quotes around a cell; other text goes out as it
    // is.
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c;
        // A quote inside a quoted cell is doubled: say "hi" becomes "say ""hi""".
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

// The selectors here must match the ids and classes that ReportHtml writes, such as grades,
// histogram, score, full and none. The pass and fail classes arrive through the second argument of
// Cell.
const char* const Style = R"(
body { font-family: sans-serif; margin: 1.5em; color: #222; background: #fff; }
h1 { font-size: 1.4em; } h2 { font-size: 1.15em; margin-top: 1.6em; }
table { border-collapse: collapse; margin: 0.6em 0; }
th, td { border: 1px solid #bbb; padding: 0.25em 0.6em; text-align: left; vertical-align: top; }
th { background: #eee; }
#grades th { cursor: pointer; user-select: none; }
#grades th::after { content: " \2195"; color: #888; }
td.num { text-align: right; font-variant-numeric: tabular-nums; }
tr.full td.score { background: #d8f0d8; } tr.none td.score { background: #f6d6d6; }
.pass { color: #176317; font-weight: bold; } .fail { color: #a01818; font-weight: bold; }
.histogram { display: flex; align-items: flex-end; gap: 4px; height: 160px;
             border-bottom: 1px solid #888; padding-top: 1.2em; }
.histogram div { width: 2.4em; background: #5a7fb5; position: relative; min-height: 1px; }
.histogram span { position: absolute; top: -1.2em; width: 100%; text-align: center;
                  font-size: 0.8em; }
.axis { display: flex; gap: 4px; } .axis div { width: 2.4em; text-align: center; font-size: 0.8em; }
code { background: #f3f3f3; padding: 0 0.2em; }
)";

// Sorts the summary by the column clicked: numbers as numbers, a second
// click the other way round.
const char* const Script = R"(
document.querySelectorAll('#grades th').forEach(function (th, column) {
  th.addEventListener('click', function () {
    var body = document.querySelector('#grades tbody');
    var rows = Array.prototype.slice.call(body.rows);
    var down = th.getAttribute('data-order') !== 'up';
    th.setAttribute('data-order', down ? 'up' : 'down');
    rows.sort(function (a, b) {
      var x = a.cells[column].getAttribute('data-key') || a.cells[column].textContent;
      var y = b.cells[column].getAttribute('data-key') || b.cells[column].textContent;
      var nx = parseFloat(x), ny = parseFloat(y);
      var c = (!isNaN(nx) && !isNaN(ny)) ? nx - ny : x.localeCompare(y);
      return down ? c : -c;
    });
    rows.forEach(function (r) { body.appendChild(r); });
  });
});
)";

// Escapes text but puts cls into the tag as it stands, so cls must be a fixed class name. With a
// null cls the attribute is left out.
std::string Cell(const std::string& text, const char* cls = nullptr) {
    std::string html = "<td";
    if (cls != nullptr) {
        html += " class=\"";
        html += cls;
        html += "\"";
    }
    return html + ">" + HtmlText(text) + "</td>";
}

// Digits and a minus sign need no escaping, so this goes around HtmlText. The num class aligns the
// column to the right.
std::string Number(std::int64_t n) {
    return "<td class=\"num\">" + std::to_string(n) + "</td>";
}

// "1 submission", "2 submissions", "0 cases".
std::string Counted(std::size_t n, const char* thing) {
    return std::to_string(n) + " " + thing + (n == 1 ? "" : "s");
}

} // namespace

// Goes through the text once, character by character, so the & of an entity just added is not
// escaped again: a<b becomes a&lt;b. With both kinds of quote replaced, the result also fits
// inside a quoted attribute. Other bytes pass unchanged, which keeps UTF-8 text whole.
std::string HtmlText(std::string_view text) {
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
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string GradesCsv(const std::vector<Grade>& grades, std::size_t total) {
    std::string csv = "student,file,passed,total,first failure,T-states,instructions,bytes\r\n";
    for (const Grade& g : grades) {
        // The order of the cells must follow the heading line above. Text cells go through
        // CsvCell, while the counts are plain digits. Rows end in CR LF like the heading.
        csv += CsvCell(g.From.Student) + "," + CsvCell(g.From.File) + "," +
               std::to_string(g.Passed) + "," + std::to_string(total) + "," +
               CsvCell(g.FirstFailure) + "," + std::to_string(g.TStates) + "," +
               std::to_string(g.Instructions) + "," + std::to_string(g.CodeBytes) + "\r\n";
    }
    return csv;
}

std::string ReportHtml(const std::vector<Grade>& grades, const std::vector<cli::TestCase>& cases,
                       const std::string& title) {
    const std::size_t total = cases.size();
    std::string h = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                    "<title>" +
                    HtmlText(title) + "</title>\n<style>" + Style + "</style>\n</head>\n<body>\n";
    h += "<h1>" + HtmlText(title) + "</h1>\n";
    std::size_t full = 0;
    for (const Grade& g : grades) {
        // Without the test on total, a run with no cases would count each submission as full,
        // since 0 equals 0.
        full += total > 0 && g.Passed == total ? 1 : 0;
    }
    h += "<p>" + Counted(grades.size(), "submission") + ", " + Counted(total, "case") + "; " +
         std::to_string(full) + " passed every case.</p>\n";

    // The histogram: how many submissions passed 0, 1, ... total cases.
    std::vector<std::size_t> counts(total + 1, 0);
    for (const Grade& g : grades) {
        // The vector has total + 1 slots, for 0 up to total passed, and min keeps the index inside
        // it.
        ++counts[std::min(g.Passed, total)];
    }
    // At least 1, because it is the divisor for the bar heights and all the counts are 0 when
    // there are no submissions. The vector has at least one slot, so max_element has something to
    // point to.
    const std::size_t most =
        std::max<std::size_t>(1, *std::max_element(counts.begin(), counts.end()));
    h += "<h2>Scores</h2>\n<div class=\"histogram\" role=\"img\" aria-label=\"Submissions by "
         "cases passed\">";
    for (std::size_t k = 0; k <= total; ++k) {
        // Heights are whole percentages of the tallest bar: counts of 3, 0 and 6 give 50%, 0% and
        // 100%. The min-height in Style leaves a thin line for an empty score.
        h += "<div style=\"height:" + std::to_string(counts[k] * 100 / most) + "%\" title=\"" +
             std::to_string(counts[k]) + " passed " + std::to_string(k) + "\"><span>" +
             std::to_string(counts[k]) + "</span></div>";
    }
    h += "</div>\n<div class=\"axis\">";
    for (std::size_t k = 0; k <= total; ++k) {
        h += "<div>" + std::to_string(k) + "</div>";
    }
    h += "</div>\n<p>Cases passed (of " + std::to_string(total) + ").</p>\n";

    h += "<h2>Grades</h2>\n<table id=\"grades\">\n<thead><tr><th>Student</th><th>File</th>"
         "<th>Passed</th><th>First failure</th><th>T-states</th><th>Instructions</th>"
         "<th>Bytes</th></tr></thead>\n<tbody>\n";
    for (std::size_t i = 0; i < grades.size(); ++i) {
        const Grade& g = grades[i];
        // Tested in this order, a run with no cases gives "none" and not "full". "part" has no
        // rule in Style, so such a score keeps the plain background.
        const char* cls = g.Passed == total && total > 0 ? "full" : g.Passed == 0 ? "none" : "part";
        // The link uses the position in the list and must match the section id written further
        // down. A position is unique even when two students share a name, and it needs no
        // escaping. The cells have to keep the order of the headings, because Script sorts by
        // column number. It reads data-key before the visible text, so the score sorts by the
        // number passed.
        h += "<tr class=\"" + std::string(cls) + "\">" + Cell(g.From.Student) + "<td><a href=\"#s" +
             std::to_string(i) + "\">" + HtmlText(g.From.File) + "</a></td>" +
             "<td class=\"num score\" data-key=\"" + std::to_string(g.Passed) + "\">" +
             std::to_string(g.Passed) + " / " + std::to_string(total) + "</td>" +
             Cell(g.FirstFailure) + Number(g.TStates) + Number(g.Instructions) +
             Number(static_cast<std::int64_t>(g.CodeBytes)) + "</tr>\n";
    }
    h += "</tbody>\n</table>\n";

    h += "<h2>Cases of each submission</h2>\n";
    for (std::size_t i = 0; i < grades.size(); ++i) {
        const Grade& g = grades[i];
        h += "<section id=\"s" + std::to_string(i) + "\">\n<h3>" + HtmlText(g.From.Student) +
             " &#8212; <code>" + HtmlText(g.From.File) + "</code></h3>\n";
        // GradeOne leaves Results empty for a refused submission and for one that does not
        // assemble, so the reason takes the place of the table.
        if (g.Results.empty()) {
            h += "<p class=\"fail\">" + HtmlText(g.FirstFailure) + "</p>\n</section>\n";
            continue;
        }
        h += "<table class=\"cases\">\n<thead><tr><th>Case</th><th>Result</th><th>Item</th>"
             "<th>Expected</th><th>Actual</th><th>End</th><th>T-states</th></tr></thead>\n"
             "<tbody>\n";
        // GradeOne adds results in the order of the cases, so index k means the same case in both
        // lists.
        for (std::size_t k = 0; k < g.Results.size() && k < cases.size(); ++k) {
            const cli::CaseResult& r = g.Results[k];
            const bool pass = r.Outcome == cli::CaseResult::Status::Pass;
            h += "<tr>" + Cell(cli::CaseTitle(cases[k], k)) +
                 Cell(pass ? "pass" : "fail", pass ? "pass" : "fail");
            // Each branch fills the same three columns, Item, Expected and Actual, so End and
            // T-states stay under their headings. An error has no difference to show and spans all
            // three.
            if (r.First) {
                h += Cell(r.First->Item) + Cell(r.First->Expected) + Cell(r.First->Actual);
            } else if (!r.Error.empty()) {
                h += "<td colspan=\"3\">" + HtmlText(r.Error) + "</td>";
            } else {
                h += "<td></td><td></td><td></td>";
            }
            h += Cell(r.End) + Number(r.TStates) + "</tr>\n";
        }
        h += "</tbody>\n</table>\n</section>\n";
    }
    // The script stands after the tables because it looks up the headings as soon as it runs; in
    // the head it would find none.
    h += "<script>" + std::string(Script) + "</script>\n</body>\n</html>\n";
    return h;
}

std::string SummaryText(const std::vector<Grade>& grades, std::size_t total) {
    // The starting widths are the lengths of the headings "Student" and "File", so the columns are
    // never narrower than those. The loop measures the text after TerminalText, as that is what
    // gets printed.
    std::size_t studentWidth = 7, fileWidth = 4;
    for (const Grade& g : grades) {
        studentWidth = std::max(studentWidth, cli::TerminalText(g.From.Student).size());
        fileWidth = std::max(fileWidth, cli::TerminalText(g.From.File).size());
    }
    // Caps the padding so that one long name does not widen each row. A longer name is not cut; it
    // only pushes the rest of its own row to the right.
    studentWidth = std::min<std::size_t>(studentWidth, 24);
    fileWidth = std::min<std::size_t>(fileWidth, 32);
    auto line = [&](const std::string& student, const std::string& file, const std::string& score,
                    const std::string& failure) {
        auto pad = [](const std::string& text, std::size_t width) {
            return text.size() < width ? text + std::string(width - text.size(), ' ') : text;
        };
        // Aligns the score to the right in 7 places: "3/10" gets three spaces in front, and the
        // heading "Passed" gets one. The failure comes last and needs no padding.
        const std::string right =
            score.size() < 7 ? std::string(7 - score.size(), ' ') + score : score;
        return pad(student, studentWidth) + "  " + pad(file, fileWidth) + "  " + right + "  " +
               failure + "\n";
    };
    std::string text = line("Student", "File", "Passed", "First failure");
    std::size_t full = 0;
    for (const Grade& g : grades) {
        full += total > 0 && g.Passed == total ? 1 : 0;
        text += line(cli::TerminalText(g.From.Student), cli::TerminalText(g.From.File),
                     std::to_string(g.Passed) + "/" + std::to_string(total),
                     cli::TerminalText(g.FirstFailure));
    }
    text +=
        Counted(grades.size(), "submission") + ", " + std::to_string(full) + " passed every case\n";
    return text;
}

} // namespace pelmora::grade
